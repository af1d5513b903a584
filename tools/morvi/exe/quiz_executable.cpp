#include "exe/quiz_executable.h"

#include <cstring>

#include "common/resource_ids.h"
#include "exe/quiz_resources.h"
#include "exe/templates.h"
#include "images/picture_bytes.h"
#include "media/picture_fitting.h"
#include "messages/messages.h"
#include "pack/package_reader.h"
#include "package/quiz_package.h"
#include "pe_image.h"

namespace {

constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kMachineAmd64 = 0x8664;

const Resource* FindResource(const PeImage& pe, const ResourceName& type, int id) {
  for (const Resource& resource : pe.resources) {
    if (resource.type == type && resource.name == ResourceName::Id(static_cast<uint16_t>(id)))
      return &resource;
  }
  return nullptr;
}

// The .ico file of icon group 1 when its images are not the template's.
std::vector<uint8_t> CustomIcon(const PeImage& pe, const std::vector<uint8_t>& templateFile) {
  PeImage player;
  std::string unused;
  const Resource* group = FindResource(pe, ResourceName::Id(kRtGroupIcon), MORVI_PROGRAM_ICON);
  if (group == nullptr || group->bytes.size() < 6) return {};
  std::vector<const Resource*> images;
  const uint8_t* g = group->bytes.data();
  const int count = g[4] | g[5] << 8;
  if (group->bytes.size() < 6 + 14u * count) return {};
  for (int i = 0; i < count; ++i) {
    const uint8_t* entry = g + 6 + 14 * i;
    const Resource* image = FindResource(pe, ResourceName::Id(kRtIcon), entry[12] | entry[13] << 8);
    if (image == nullptr) return {};
    images.push_back(image);
  }
  if (!templateFile.empty() && ReadPeImage(templateFile, &player, &unused)) {
    const Resource* own = FindResource(player, ResourceName::Id(kRtGroupIcon), MORVI_PROGRAM_ICON);
    bool same = own != nullptr && own->bytes == group->bytes;
    for (size_t i = 0; same && i < images.size(); ++i) {
      const uint8_t* entry = g + 6 + 14 * i;
      const Resource* ownImage = FindResource(player, ResourceName::Id(kRtIcon), entry[12] | entry[13] << 8);
      same = ownImage != nullptr && ownImage->bytes == images[i]->bytes;
    }
    if (same) return {};
  }
  // ICONDIR, then each ICONDIRENTRY with the offset of its image in place
  // of the group's resource id, then the images.
  std::vector<uint8_t> ico(g, g + 6);
  uint32_t offset = 6 + 16 * count;
  for (int i = 0; i < count; ++i) {
    const uint8_t* entry = g + 6 + 14 * i;
    ico.insert(ico.end(), entry, entry + 12);
    for (int b = 0; b < 4; ++b) ico.push_back(static_cast<uint8_t>(offset >> (8 * b)));
    offset += static_cast<uint32_t>(images[i]->bytes.size());
  }
  for (const Resource* image : images) ico.insert(ico.end(), image->bytes.begin(), image->bytes.end());
  return ico;
}

}  // namespace

bool ReadQuizExecutable(const std::vector<uint8_t>& exe, MadeQuiz* result, std::string* error) {
  PeImage pe;
  if (!ReadPeImage(exe, &pe, error)) {
    *error = Say(Msg::kNotWindowsProgram, {{"value", *error}});
    return false;
  }
  result->arch = pe.machine == kMachineI386 ? "i686" : pe.machine == kMachineAmd64 ? "x86_64" : "";
  PackedQuiz packed;
  if (!ReadSection(exe, pe, MORVI_QUIZ_BLOCK0_SECTION, &packed.blocks[0], error) ||
      packed.blocks[0].size() < kLinkBlockSize) {
    *error = Say(Msg::kNotMorviQuiz, {{"file", MORVI_QUIZ_BLOCK0_SECTION}});
    return false;
  }
  packed.blocks[0].resize(kLinkBlockSize);
  const ResourceName patch = QuizBlockType();
  for (int index = 1; index < kQuizBlockCount; ++index) {
    const Resource* block = FindResource(pe, patch, index == 1 ? MORVI_QUIZ_BLOCK1 : MORVI_QUIZ_BLOCK2);
    if (block == nullptr) {
      *error = Say(Msg::kNoQuizPackage);
      return false;
    }
    packed.blocks[index] = block->bytes;
  }
  if (!ReadMadePackage(packed, &result->quiz, &result->source, error)) return false;
  const QuizSource& source = result->source;
  result->media.clear();
  const ResourceName scrambled = ScrambledType();
  for (int q = 1; q <= static_cast<int>(source.questions.size()); ++q) {
    for (bool reveal : {false, true}) {
      MediaResource media;
      media.question = q;
      media.reveal = reveal;
      const int id = MediaResourceId(media);
      if (const Resource* found = FindResource(pe, scrambled, id)) {
        media.bytes.resize(found->bytes.size());
        RotateNibbles(found->bytes.data(), media.bytes.data(), media.bytes.size());
      } else if (const Resource* png = FindResource(pe, ResourceName::Id(kRtRcData), id)) {
        media.scrambled = false;
        media.bytes = png->bytes;
      } else {
        continue;
      }
      result->media.push_back(std::move(media));
    }
  }
  const TemplateBytes player = QuizTemplate(result->arch);
  result->icon = CustomIcon(pe, std::vector<uint8_t>(player.bytes, player.bytes + player.size));
  return true;
}
