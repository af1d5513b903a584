#include "exe/quiz_builder.h"

#include "base/cp1252.h"
#include "base/files.h"
#include "common/resource_ids.h"
#include "exe/quiz_resources.h"
#include "exe/templates.h"
#include "icon_group.h"
#include "images/picture_bytes.h"
#include "media/quiz_media.h"
#include "messages/messages.h"
#include "pack/packer.h"
#include "package/quiz_package.h"
#include "pe_writer.h"
#include "version_info.h"

namespace {

// Resources the quiz adds carry no language: the player finds them
// whatever the system's.
constexpr uint16_t kNeutralLanguage = 0;
constexpr uint16_t kQuizVersion[4] = {1, 0, 0, 0};

Resource MakeResource(ResourceName type, int id, std::vector<uint8_t> bytes) {
  Resource resource;
  resource.type = std::move(type);
  resource.name = ResourceName::Id(static_cast<uint16_t>(id));
  resource.language = kNeutralLanguage;
  resource.bytes = std::move(bytes);
  return resource;
}

// The template's own version information, rewritten for the quiz: its title
// as product name and description, its author as company.
bool PutVersionInfo(const QuizSource& quiz, std::vector<Resource>* resources, std::string* error) {
  const std::string title = quiz.title.empty() ? "morvi" : Cp1252ToUtf8(quiz.title);
  const VersionInfo info =
      QuizVersionInfo(title, title, Cp1252ToUtf8(quiz.author), kQuizVersion, {kFrenchWindows1252});
  std::vector<uint8_t> bytes;
  if (!BuildVersionInfo(info, &bytes, error)) return false;
  bool replaced = false;
  for (Resource& resource : *resources) {
    if (resource.type == ResourceName::Id(kRtVersion)) {
      resource.bytes = bytes;
      replaced = true;
    }
  }
  if (!replaced) PutResource(resources, MakeResource(ResourceName::Id(kRtVersion), 1, std::move(bytes)));
  return true;
}

}  // namespace

bool BuildQuizExecutable(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* exe,
                         std::string* error) {
  const TemplateBytes carried = QuizTemplate(options.arch);
  if (carried.size == 0) {
    *error = Say(Msg::kNoTemplate, {{"value", options.arch}});
    return false;
  }
  std::vector<uint8_t> image(carried.bytes, carried.bytes + carried.size);
  PeImage pe;
  if (!ReadPeImage(image, &pe, error)) {
    *error = Say(Msg::kTemplateDamaged, {{"value", options.arch}, {"message", *error}});
    return false;
  }
  const PeSection* block0 = nullptr;
  int sections = 0;
  for (const PeSection& section : pe.sections) {
    if (section.name != MORVI_QUIZ_BLOCK0_SECTION) continue;
    ++sections;
    block0 = &section;
  }
  if (sections != 1 || SectionLoadedSize(*block0) < kLinkBlockSize) {
    *error = Say(Msg::kTemplateNoPlace, {{"value", options.arch}, {"file", MORVI_QUIZ_BLOCK0_SECTION}});
    return false;
  }

  PackedQuiz packed;
  if (!PackQuiz(quiz, false, &packed, error)) return false;
  std::vector<MediaResource> media;
  const PictureHandling handling = options.keepPictures ? PictureHandling::kKept : PictureHandling::kFitted;
  if (!PrepareMedia(quiz, handling, &media, error, ClipPlayer::kProgram, options.pictureCache)) return false;
  if (!OverwriteSectionBytes(&image, block0->pointerToRawData, packed.blocks[0], error)) return false;

  std::vector<Resource> resources = pe.resources;
  const ResourceName patch = QuizBlockType();
  PutResource(&resources, MakeResource(patch, MORVI_QUIZ_BLOCK1, packed.blocks[1]));
  PutResource(&resources, MakeResource(patch, MORVI_QUIZ_BLOCK2, packed.blocks[2]));
  const ResourceName scrambledType = ScrambledType();
  for (MediaResource& item : media) {
    const int id = MediaResourceId(item);
    if (item.scrambled) {
      std::vector<uint8_t> stored(item.bytes.size());
      RotateNibbles(item.bytes.data(), stored.data(), stored.size());
      PutResource(&resources, MakeResource(scrambledType, id, std::move(stored)));
    } else {
      PutResource(&resources, MakeResource(ResourceName::Id(kRtRcData), id, item.bytes));
    }
  }
  if (!PutVersionInfo(quiz, &resources, error)) return false;
  if (!quiz.icon.empty()) {
    std::vector<uint8_t> ico;
    if (!ReadWholeFile(quiz.icon, &ico, error)) {
      *error = Say(Msg::kIcon, {{"message", *error}});
      return false;
    }
    std::string why;
    if (!ReplaceIconGroup(&resources, ResourceName::Id(MORVI_PROGRAM_ICON), ico, &why)) {
      *error =
          Say(Msg::kIconSays, {{"file", quiz.icon}, {"message", Say(Msg::kIconUnusable, {{"value", why}})}});
      return false;
    }
  }
  return WritePeResources(image, resources, exe, error);
}
