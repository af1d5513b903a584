#include "media/media_files.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "base/files.h"

namespace {

constexpr const char* kPictureExtensions[] = {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"};
constexpr const char* kSoundExtensions[] = {".wav", ".mp3", ".mid",  ".midi", ".wma",
                                            ".ogg", ".oga", ".opus", ".m4a"};
constexpr const char* kVideoExtensions[] = {".avi", ".mpg", ".mpeg", ".wmv", ".asf", ".mp4", ".m4v", ".webm"};

template <size_t N>
bool OneOf(const std::string& extension, const char* const (&list)[N]) {
  return std::find(std::begin(list), std::end(list), extension) != std::end(list);
}

}  // namespace

bool IsPictureFileName(const std::string& fileName) {
  return OneOf(LowerCaseExtension(fileName), kPictureExtensions);
}

bool IsClipFileName(const std::string& fileName, bool* video) {
  const std::string extension = LowerCaseExtension(fileName);
  *video = OneOf(extension, kVideoExtensions);
  return *video || OneOf(extension, kSoundExtensions);
}

bool QuestionsFromFolder(const std::string& folder, const std::filesystem::path& dir, bool modeGiven,
                         QuizMode* mode, std::vector<NewQuestion>* questions, std::string* error) {
  std::error_code failed;
  std::vector<std::filesystem::path> pictures, sounds, videos;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    bool video = false;
    if (IsPictureFileName(name)) {
      pictures.push_back(entry.path());
    } else if (IsClipFileName(name, &video)) {
      (video ? videos : sounds).push_back(entry.path());
    }
  }
  if (failed) {
    *error = folder + ": cannot be read";
    return false;
  }
  if (!modeGiven) {
    *mode = !pictures.empty() ? QuizMode::kPicture : !videos.empty() ? QuizMode::kVideo : QuizMode::kAudio;
  }
  std::vector<std::filesystem::path> files = *mode == QuizMode::kPicture ? pictures
                                             : *mode == QuizMode::kVideo ? videos
                                             : *mode == QuizMode::kAudio
                                                 ? sounds
                                                 : std::vector<std::filesystem::path>{};
  if (files.empty()) {
    *error = folder +
             ": no picture (.jpg, .png, .gif, .bmp, .webp) or clip (.wav, .mp3, .ogg, .mid, .mp4, .webm, "
             ".avi, .mpg, .wmv) for "
             "this mode";
    return false;
  }
  if (files.size() > kSourceMaxQuestions) {
    *error = folder + ": " + std::to_string(files.size()) + " files, and a quiz holds at most " +
             std::to_string(kSourceMaxQuestions) + " questions";
    return false;
  }
  // Name order as a file manager shows it: capitals and small letters alike.
  std::sort(files.begin(), files.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    std::string x = a.filename().string(), y = b.filename().string();
    for (std::string* s : {&x, &y}) {
      for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return x != y ? x < y : a < b;
  });
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    const std::filesystem::path relative =
        std::filesystem::relative(absolute, std::filesystem::absolute(dir), failed);
    questions->push_back({(failed || relative.empty() ? absolute : relative).generic_string(),
                          AnswerFromFileName(file.string())});
  }
  return true;
}
