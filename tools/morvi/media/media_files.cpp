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

constexpr const char* kHeicExtensions[] = {".heic", ".heif"};
constexpr const char kKnownFiles[] =
    "picture (.jpg, .png, .gif, .bmp, .webp) or clip (.wav, .mp3, .ogg, .mid, .mp4, .webm, .avi, .mpg, .wmv)";

template <size_t N>
bool OneOf(const std::string& extension, const char* const (&list)[N]) {
  return std::find(std::begin(list), std::end(list), extension) != std::end(list);
}

// What an entry of a folder given to "new --from" is.
enum class FileKind { kPicture, kSound, kVideo, kFolder, kHeic, kOther };
constexpr int kFileKinds = static_cast<int>(FileKind::kOther) + 1;

FileKind KindOf(const std::filesystem::path& entry) {
  std::error_code failed;
  if (std::filesystem::is_directory(entry, failed)) return FileKind::kFolder;
  const std::string name = Utf8Of(entry.filename());
  bool video = false;
  if (IsPictureFileName(name)) return FileKind::kPicture;
  if (IsClipFileName(name, &video)) return video ? FileKind::kVideo : FileKind::kSound;
  if (OneOf(LowerCaseExtension(name), kHeicExtensions)) return FileKind::kHeic;
  return FileKind::kOther;
}

std::string WhySkipped(FileKind kind, QuizMode mode) {
  const char* quiz = mode == QuizMode::kPicture ? "a picture quiz"
                     : mode == QuizMode::kVideo ? "a video quiz"
                     : mode == QuizMode::kAudio ? "an audio quiz"
                                                : "a text quiz";
  switch (kind) {
    case FileKind::kPicture: return std::string("a picture, and this is ") + quiz;
    case FileKind::kSound: return std::string("a sound, and this is ") + quiz;
    case FileKind::kVideo: return std::string("a video, and this is ") + quiz;
    case FileKind::kFolder: return "a folder: the files in it are not read";
    case FileKind::kHeic:
      return "an HEIC photo (iPhone), which morvi does not read: convert it to JPEG (on Windows, open it "
             "in Photos and choose \"Save as\" with the type JPEG; on the iPhone, Settings > Camera > "
             "Formats > \"Most Compatible\" takes JPEG photos from then on)";
    case FileKind::kOther: break;
  }
  return std::string("not a ") + kKnownFiles + " morvi reads";
}

// Name order as a file manager shows it: capitals and small letters alike.
bool ByName(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::string x = Utf8Of(a.filename()), y = Utf8Of(b.filename());
  for (std::string* s : {&x, &y}) {
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return x != y ? x < y : a < b;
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
                         QuizMode* mode, std::vector<NewQuestion>* questions, std::string* error,
                         std::vector<SkippedFile>* skipped) {
  const std::filesystem::path from = PathOf(folder);
  std::error_code failed;
  if (!std::filesystem::is_directory(from, failed)) {
    *error = folder + (std::filesystem::exists(from, failed)
                           ? ": a file, not a folder: --from names a folder of pictures or clips"
                           : ": there is no such folder");
    return false;
  }
  std::vector<std::filesystem::path> entries;
  for (std::filesystem::directory_iterator it(from, failed), end; !failed && it != end;
       it.increment(failed)) {
    entries.push_back(it->path());
  }
  if (failed) {
    *error = folder + ": cannot be read";
    return false;
  }
  std::sort(entries.begin(), entries.end(), ByName);
  std::vector<FileKind> kinds;
  bool have[kFileKinds] = {};
  for (const std::filesystem::path& entry : entries) {
    kinds.push_back(KindOf(entry));
    have[static_cast<int>(kinds.back())] = true;
  }
  if (!modeGiven) {
    *mode = have[static_cast<int>(FileKind::kPicture)] ? QuizMode::kPicture
            : have[static_cast<int>(FileKind::kVideo)] ? QuizMode::kVideo
                                                       : QuizMode::kAudio;
  }
  const FileKind wanted = *mode == QuizMode::kPicture ? FileKind::kPicture
                          : *mode == QuizMode::kVideo ? FileKind::kVideo
                          : *mode == QuizMode::kAudio ? FileKind::kSound
                                                      : FileKind::kOther;
  std::vector<std::filesystem::path> files;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (kinds[i] == wanted) {
      files.push_back(entries[i]);
    } else if (skipped != nullptr) {
      skipped->push_back({Utf8Of(entries[i]), WhySkipped(kinds[i], *mode)});
    }
  }
  if (files.empty()) {
    *error = folder + ": no " + kKnownFiles + " for this mode";
    return false;
  }
  if (files.size() > kSourceMaxQuestions) {
    *error = folder + ": " + std::to_string(files.size()) + " files, and a quiz holds at most " +
             std::to_string(kSourceMaxQuestions) + " questions";
    return false;
  }
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    const std::filesystem::path relative =
        std::filesystem::relative(absolute, std::filesystem::absolute(dir), failed);
    questions->push_back({GenericUtf8Of(failed || relative.empty() ? absolute : relative),
                          AnswerFromFileName(Utf8Of(file.filename()))});
  }
  return true;
}
