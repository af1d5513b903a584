#include "exe/quiz_builder.h"

#include "base/cp1252.h"
#include "base/files.h"
#include "common/resource_ids.h"
#include "exe/templates.h"
#include "icon_group.h"
#include "images/picture_bytes.h"
#include "media/clips.h"
#include "media/picture_fitting.h"
#include "pack/packer.h"
#include "package/quiz_package.h"
#include "pe_writer.h"
#include "version_info.h"

namespace {

// Resources the quiz adds carry no language: the player finds them
// whatever the system's.
constexpr uint16_t kNeutralLanguage = 0;
constexpr uint16_t kQuizVersion[4] = {1, 0, 0, 0};

std::string QuestionWhere(int question, const char* key, const std::string& file) {
  return "question " + std::to_string(question) + ": " + key + " " + file;
}

// A picture file fitted into its box, as it is to be stored.
bool PreparePicture(const std::string& file, int question, const char* key, int boxWidth, int boxHeight,
                    const BuildOptions& options, MediaResource* resource, FittedSize* shown,
                    std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadWholeFile(file, &bytes, &why)) {
    *error = QuestionWhere(question, key, file) + ": cannot be read";
    return false;
  }
  StoredPicture stored;
  if (!FitPictureFile(bytes, boxWidth, boxHeight, options.keepPictures, &stored, &why)) {
    *error = QuestionWhere(question, key, file) + ": " + why;
    return false;
  }
  resource->question = question;
  resource->bytes = std::move(stored.bytes);
  // The player's own decoder reads PNG from RT_RCDATA; the system's
  // picture loader everything else, scrambled.
  resource->scrambled = stored.format != PictureFormat::kPng;
  *shown = FitToBox(stored.width, stored.height, boxWidth, boxHeight);
  return true;
}

Resource MakeResource(ResourceName type, int id, std::vector<uint8_t> bytes) {
  Resource resource;
  resource.type = std::move(type);
  resource.name = ResourceName::Id(static_cast<uint16_t>(id));
  resource.language = kNeutralLanguage;
  resource.bytes = std::move(bytes);
  return resource;
}

std::u16string Ascii16(const char* text) {
  std::u16string out;
  for (const char* p = text; *p != '\0'; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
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

bool PrepareMedia(const QuizSource& quiz, const BuildOptions& options, std::vector<MediaResource>* media,
                  std::string* error) {
  media->clear();
  if (IsMediaMode(quiz.mode)) {
    // Clips go as they are, checked as "morvi pack" checks them.
    std::vector<PictureResource> clips;
    if (!CollectPictures(quiz, &clips, error)) return false;
    for (PictureResource& clip : clips) {
      MediaResource resource;
      resource.question = clip.id - PictureResourceId(0);
      resource.bytes.resize(clip.bytes.size());
      RotateNibbles(clip.bytes.data(), resource.bytes.data(), resource.bytes.size());
      media->push_back(std::move(resource));
    }
    return true;
  }
  if (quiz.mode != QuizMode::kPicture) return true;
  const int count = static_cast<int>(quiz.questions.size());
  // Question pictures first: each picture row is as high as its tallest
  // picture, and a reveal picture fits the width of a question picture
  // and the height of its row.
  int rowHeights[kMaxPictureRows] = {};
  for (int q = 1; q <= count; ++q) {
    const std::string& file = quiz.questions[q - 1].picture;
    if (file.empty()) continue;
    MediaResource resource;
    FittedSize shown;
    if (!PreparePicture(file, q, "picture", kPictureBox, kPictureBox, options, &resource, &shown, error)) {
      return false;
    }
    int& row = rowHeights[(q - 1) / kPictureRowSize];
    if (shown.height > row) row = shown.height;
    media->push_back(std::move(resource));
  }
  for (int q = 1; q <= count; ++q) {
    const std::string& file = quiz.questions[q - 1].revealPicture;
    if (file.empty()) continue;
    MediaResource resource;
    FittedSize shown;
    if (!PreparePicture(file, q, "reveal_picture", kPictureBox, rowHeights[(q - 1) / kPictureRowSize],
                        options, &resource, &shown, error)) {
      return false;
    }
    resource.reveal = true;
    media->push_back(std::move(resource));
  }
  return true;
}

bool BuildQuizExecutable(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* exe,
                         std::string* error) {
  const TemplateBytes carried = QuizTemplate(options.arch);
  if (carried.size == 0) {
    *error = "this morvi carries no " + options.arch + " player to make the executable from";
    return false;
  }
  std::vector<uint8_t> image(carried.bytes, carried.bytes + carried.size);
  PeImage pe;
  if (!ReadPeImage(image, &pe, error)) {
    *error = "the " + options.arch + " player template is damaged: " + *error;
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
    *error = "the " + options.arch + " player template has no single place for the quiz (section " +
             MORVI_QUIZ_BLOCK0_SECTION + ")";
    return false;
  }

  PackedQuiz packed;
  if (!PackQuiz(quiz, false, &packed, error)) return false;
  std::vector<MediaResource> media;
  if (!PrepareMedia(quiz, options, &media, error)) return false;
  if (!OverwriteSectionBytes(&image, block0->pointerToRawData, packed.blocks[0], error)) return false;

  std::vector<Resource> resources = pe.resources;
  const ResourceName patch = ResourceName::Name(Ascii16(kQuizBlockType));
  PutResource(&resources, MakeResource(patch, MORVI_QUIZ_BLOCK1, packed.blocks[1]));
  PutResource(&resources, MakeResource(patch, MORVI_QUIZ_BLOCK2, packed.blocks[2]));
  const ResourceName scrambledType = ResourceName::Name(Ascii16(kScrambledType));
  for (MediaResource& item : media) {
    const int id = item.reveal ? RevealPictureResourceId(item.question) : PictureResourceId(item.question);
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
      *error = "icon " + *error;
      return false;
    }
    std::string why;
    if (!ReplaceIconGroup(&resources, ResourceName::Id(MORVI_PROGRAM_ICON), ico, &why)) {
      *error = "icon " + quiz.icon + ": " + why;
      return false;
    }
  }
  return WritePeResources(image, resources, exe, error);
}
