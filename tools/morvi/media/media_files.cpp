/*
 * Classifies folder entries by name into pictures, sounds, videos, HEIC photos, folders and other
 * files, and turns the files matching the quiz mode into new questions. QuestionsFromFolder lists
 * the folder and sorts it by name. It classifies each entry once, picks the mode from the kinds
 * present when none was given, and reports every entry left out with a reason. For unclassified
 * files, that reason may come from their content, as office documents. Extensions are matched by
 * comparing LowerCaseExtension of the name with the lower-case lists above.
 */
#include "media/media_files.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "base/files.h"
#include "messages/messages.h"
#include "source/office_files.h"

namespace {

constexpr const char* kPictureExtensions[] = {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"};
constexpr const char* kSoundExtensions[] = {".wav", ".mp3", ".mid",  ".midi", ".wma",
                                            ".ogg", ".oga", ".opus", ".m4a"};
constexpr const char* kVideoExtensions[] = {".avi", ".mpg", ".mpeg", ".wmv", ".asf", ".mp4", ".m4v", ".webm"};

constexpr const char* kHeicExtensions[] = {".heic", ".heif"};

// Linear search of a fixed extension list. The array reference keeps N known at compile time, and
// std::string compared with a C string compares contents.
template <size_t N>
bool OneOf(const std::string& extension, const char* const (&list)[N]) {
  return std::find(std::begin(list), std::end(list), extension) != std::end(list);
}

// What an entry of a folder given to "new --from" is.
enum class FileKind { kPicture, kSound, kVideo, kFolder, kHeic, kOther };
// Size of the have array below. kOther must stay the last enumerator for every kind to get a slot.
constexpr int kFileKinds = static_cast<int>(FileKind::kOther) + 1;

FileKind KindOf(const std::filesystem::path& entry) {
  std::error_code failed;
  // The folder check comes before any name test, so a folder named like a picture still counts as
  // a folder. An error from the check counts as not a folder.
  if (std::filesystem::is_directory(entry, failed)) return FileKind::kFolder;
  const std::string name = Utf8Of(entry.filename());
  bool video = false;
  if (IsPictureFileName(name)) return FileKind::kPicture;
  if (IsClipFileName(name, &video)) return video ? FileKind::kVideo : FileKind::kSound;
  if (OneOf(LowerCaseExtension(name), kHeicExtensions)) return FileKind::kHeic;
  return FileKind::kOther;
}

// For a picture, sound or video, the reason names the kind of quiz being made, so a photo in an
// audio quiz says which quiz left it out.
std::string WhySkipped(FileKind kind, QuizMode mode) {
  const std::string quiz = Say(mode == QuizMode::kPicture ? Msg::kPictureQuiz
                               : mode == QuizMode::kVideo ? Msg::kVideoQuiz
                               : mode == QuizMode::kAudio ? Msg::kAudioQuiz
                                                          : Msg::kTextQuiz);
  switch (kind) {
    case FileKind::kPicture: return Say(Msg::kSkipPicture, {{"what", quiz}});
    case FileKind::kSound: return Say(Msg::kSkipSound, {{"what", quiz}});
    case FileKind::kVideo: return Say(Msg::kSkipVideo, {{"what", quiz}});
    case FileKind::kFolder: return Say(Msg::kSkipFolder);
    case FileKind::kHeic: return Say(Msg::kSkipHeic);
    case FileKind::kOther: break;
  }
  return Say(Msg::kSkipOther, {{"value", Say(Msg::kKnownFiles)}});
}

// Bytes read from each end of a file that may be an office document: the
// names a zip file's members or an OLE file's streams have lie near one
// end or the other, whatever its size.
constexpr size_t kOfficeEndBytes = 1 << 20;

// What a lone office document is told (a Word list of questions beside the
// photos), for one in the folder; empty for any other file.
std::string OfficeAdvice(const std::filesystem::path& entry) {
  std::vector<uint8_t> head, tail;
  // A file that cannot be read gets no advice, and its caller falls back to the generic reason.
  // Head and tail are joined into one buffer for recognition.
  if (!ReadFileEnds(Utf8Of(entry), kOfficeEndBytes, kOfficeEndBytes, &head, &tail)) return {};
  std::string bytes(head.begin(), head.end());
  bytes.append(tail.begin(), tail.end());
  return OfficeDocumentAdvice(RecogniseOfficeDocument(Utf8Of(entry), bytes));
}

// Name order as a file manager shows it: capitals and small letters alike.
bool ByName(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::string x = Utf8Of(a.filename()), y = Utf8Of(b.filename());
  for (std::string* s : {&x, &y}) {
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Names that are equal but for case fall back to comparing whole paths, which keeps the order
  // strict for std::sort. tolower is applied to each byte of the UTF-8 name.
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
    *error = Say(std::filesystem::exists(from, failed) ? Msg::kFromNotFolder : Msg::kNoSuchFolderNamed,
                 {{"file", folder}});
    return false;
  }
  std::vector<std::filesystem::path> entries;
  // The error_code overloads make a failure mid-listing stop the loop instead of throwing. A
  // partial listing is then reported as unreadable and never used.
  for (std::filesystem::directory_iterator it(from, failed), end; !failed && it != end;
       it.increment(failed)) {
    entries.push_back(it->path());
  }
  if (failed) {
    *error = Say(Msg::kFolderCannotBeRead, {{"file", folder}});
    return false;
  }
  std::sort(entries.begin(), entries.end(), ByName);
  std::vector<FileKind> kinds;
  // have records only whether a kind occurs, for choosing the mode. kinds keeps each entry's kind
  // in sorted order, so the second pass needs no second KindOf call.
  bool have[kFileKinds] = {};
  for (const std::filesystem::path& entry : entries) {
    kinds.push_back(KindOf(entry));
    have[static_cast<int>(kinds.back())] = true;
  }
  // With no mode given, any picture makes a picture quiz, else any video a video quiz, else an
  // audio quiz. That holds even when the folder has no sound; the empty check below then fails.
  if (!modeGiven) {
    *mode = have[static_cast<int>(FileKind::kPicture)] ? QuizMode::kPicture
            : have[static_cast<int>(FileKind::kVideo)] ? QuizMode::kVideo
                                                       : QuizMode::kAudio;
  }
  // Any other mode wants kOther. Plain files then become the questions, while pictures, clips,
  // HEIC photos and folders are skipped.
  const FileKind wanted = *mode == QuizMode::kPicture ? FileKind::kPicture
                          : *mode == QuizMode::kVideo ? FileKind::kVideo
                          : *mode == QuizMode::kAudio ? FileKind::kSound
                                                      : FileKind::kOther;
  std::vector<std::filesystem::path> files;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (kinds[i] == wanted) {
      files.push_back(entries[i]);
    } else if (skipped != nullptr) {
      // Office advice is looked for only among unclassified files. When a file is recognised as an
      // office document, its advice replaces the generic reason.
      const std::string office = kinds[i] == FileKind::kOther ? OfficeAdvice(entries[i]) : "";
      skipped->push_back({Utf8Of(entries[i]), office.empty() ? WhySkipped(kinds[i], *mode) : office});
    }
  }
  if (files.empty()) {
    *error = Say(Msg::kNoKnownFiles, {{"file", folder}, {"value", Say(Msg::kKnownFiles)}});
    return false;
  }
  if (files.size() > kSourceMaxQuestions) {
    *error =
        Say(Msg::kTooManyFiles, {{"file", folder}, {"value", files.size()}, {"limit", kSourceMaxQuestions}});
    return false;
  }
  // Each file is named relative to dir. If that fails or gives an empty path, the absolute path is
  // used instead, and the answer is derived from the file name alone.
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path absolute = std::filesystem::absolute(file);
    const std::filesystem::path relative =
        std::filesystem::relative(absolute, std::filesystem::absolute(dir), failed);
    questions->push_back({GenericUtf8Of(failed || relative.empty() ? absolute : relative),
                          AnswerFromFileName(Utf8Of(file.filename()))});
  }
  return true;
}
