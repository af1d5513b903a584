#include "cli/source_archive.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "base/cp1252.h"
#include "base/files.h"
#include "base/zip_reader.h"
#include "check/source_check.h"
#include "cli/arguments.h"
#include "cli/authoring.h"
#include "cli/quiz_outputs.h"
#include "media/quiz_media.h"
#include "messages/messages.h"
#include "source/source_writer.h"

namespace {

constexpr char kArchiveExtension[] = ".zip";
constexpr char kArchiveSuffix[] = "-source";  // NAME-source.zip
// What macOS's Finder adds to every zip it makes: its own, not the quiz's.
constexpr std::string_view kMacFolder = "__MACOSX/";
// A quiz's source is at most 96 questions of two pictures or a clip each,
// its icon, its quiz.toml and a file of questions: an archive of far more
// members, or unpacking to more than a quiz could ever carry, is no
// source (or one built to fill the disk).
constexpr size_t kMostMembers = 4096;
constexpr uint64_t kMostUnpacked = uint64_t{1} << 30;
// Deflate's best: a run of one byte takes about 2 bits per 258 bytes, so
// no honest member inflates to more than 1032 times its compressed size
// (and a little more for its block headers).
constexpr uint64_t kDeflateMostRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;
constexpr uint16_t kMethodDeflated = 8;

// The name extract writes a stored picture or clip as.
std::string MediaFileName(QuizMode mode, const MediaResource& media) {
  char name[64];
  std::snprintf(name, sizeof name, "q%02d-%s.%s", media.question,
                media.reveal        ? "reveal"
                : IsMediaMode(mode) ? "clip"
                                    : "picture",
                MediaExtension(media).c_str());
  return name;
}

// A member to unpack, and where it goes: its name's folders and file name.
struct Planned {
  const ZipMember* member;
  std::vector<std::string> parts;
};

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool Ignored(const ZipMember& member) { return StartsWith(member.name, kMacFolder); }

// The folder inside the archive that holds its quiz.toml ("" for its top,
// "NAME/" for the one folder a zipped folder puts everything in); false
// when the archive holds no quiz source.
bool FindRoot(const ZipReader& zip, std::string* root) {
  if (zip.Find(kSourceName) != nullptr) {
    root->clear();
    return true;
  }
  std::string folder;
  for (const ZipMember& member : zip.Members()) {
    if (Ignored(member)) continue;
    const size_t slash = member.name.find('/');
    if (slash == std::string::npos || slash == 0) return false;  // a file at the top, beside no quiz.toml
    const std::string first = member.name.substr(0, slash + 1);
    if (!folder.empty() && first != folder) return false;
    folder = first;
  }
  if (folder.empty() || zip.Find(folder + kSourceName) == nullptr) return false;
  *root = folder;
  return true;
}

// A name's folders and file name, '/' or '\' between them; false when one
// of them would lead out of the folder it is unpacked into (empty: an
// absolute name; "." or ".."; a drive or a stream, with ':').
bool SplitName(std::string_view name, std::vector<std::string>* parts) {
  parts->clear();
  size_t start = 0;
  while (true) {
    const size_t end = name.find_first_of("/\\", start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    if (part.empty() || part == "." || part == ".." || part.find(':') != std::string_view::npos) return false;
    parts->emplace_back(part);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// A name as a message can show it: UTF-8, control characters as '?'.
std::string Printable(const std::string& name) {
  std::string shown = IsValidUtf8(name) ? name : Cp1252ToUtf8(name);
  for (char& c : shown) {
    if (HasControlCharacter(std::string_view(&c, 1))) c = '?';
  }
  return shown;
}

// The name as a system that ignores case in file names compares it.
std::string Folded(const std::vector<std::string>& parts) {
  std::string folded;
  for (const std::string& part : parts) {
    for (char c : part) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    folded += '/';
  }
  return folded;
}

// The members under root to unpack, each checked; false with why when one
// is refused or all of them together would be too many or too large.
bool PlanMembers(const ZipReader& zip, const std::string& root, std::vector<Planned>* planned,
                 std::string* why) {
  if (zip.Members().size() > kMostMembers) {
    *why = Say(Msg::kArchiveTooManyFiles, {{"value", zip.Members().size()}, {"limit", kMostMembers}});
    return false;
  }
  uint64_t total = 0;
  std::vector<std::string> seen;
  for (const ZipMember& member : zip.Members()) {
    if (Ignored(member) || !StartsWith(member.name, root)) continue;
    std::string_view name = std::string_view(member.name).substr(root.size());
    if (name.empty()) continue;  // the root folder's own entry
    const bool folder = name.back() == '/';
    if (folder) name.remove_suffix(1);
    if (!IsValidUtf8(member.name) || HasControlCharacter(member.name)) {
      *why = Say(Msg::kArchiveNameUnreadable, {{"file", Printable(member.name)}});
      return false;
    }
    Planned plan{&member, {}};
    if (!SplitName(name, &plan.parts)) {
      *why = Say(Msg::kArchivePathTrick, {{"file", member.name}});
      return false;
    }
    if (folder) continue;  // made as the files in it need
    const std::string folded = Folded(plan.parts);
    if (std::find(seen.begin(), seen.end(), folded) != seen.end()) {
      *why = Say(Msg::kArchiveTwice, {{"file", member.name}});
      return false;
    }
    seen.push_back(folded);
    if (member.method == kMethodDeflated &&
        member.size > uint64_t{member.compressedSize} * kDeflateMostRatio + kDeflateSlack) {
      *why = Say(Msg::kArchiveBomb, {{"file", member.name}});
      return false;
    }
    total += member.size;
    if (total > kMostUnpacked) {
      *why = Say(Msg::kArchiveTooLarge, {{"limit", kMostUnpacked}});
      return false;
    }
    planned->push_back(std::move(plan));
  }
  return true;
}

// Every planned member written under folder; false with why at the first
// that cannot be read or written.
bool UnpackMembers(const ZipReader& zip, const std::vector<Planned>& planned,
                   const std::filesystem::path& folder, std::string* why) {
  for (const Planned& plan : planned) {
    std::string bytes;
    const ZipError read = zip.Read(*plan.member, kMostUnpacked, &bytes);
    if (read != ZipError::kNone) {
      *why = ZipErrorText(read, plan.member->name, kMostUnpacked);
      return false;
    }
    std::filesystem::path path = folder;
    for (const std::string& part : plan.parts) path /= PathOf(part);
    std::error_code failed;
    std::filesystem::create_directories(path.parent_path(), failed);
    if (!WriteFileAtomically(Utf8Of(path), bytes, why)) return false;
  }
  return true;
}

// What an archive holds, once read and its members checked.
struct OpenedArchive {
  std::string bytes;  // the reader's, borrowed
  ZipReader zip;
  std::string root;
  std::vector<Planned> planned;
  std::string whyNoSource;  // when it is none
};

enum class Opened { kNoSource, kSource, kRefused };

// Reads path as a source archive; kNoSource when it is no zip or holds no
// quiz source, kRefused with why (the archive named) when it does but a
// member is refused or the file cannot be read.
Opened OpenArchive(const std::string& path, OpenedArchive* archive, std::string* why) {
  if (!ReadWholeFile(path, &archive->bytes, why)) return Opened::kRefused;
  const ZipError opened = archive->zip.Open(archive->bytes);
  if (opened != ZipError::kNone || !FindRoot(archive->zip, &archive->root)) {
    archive->whyNoSource = opened != ZipError::kNone ? ZipErrorText(opened) : Say(Msg::kArchiveNoSource);
    return Opened::kNoSource;
  }
  std::string refused;
  if (!PlanMembers(archive->zip, archive->root, &archive->planned, &refused)) {
    *why = Say(Msg::kFileSays, {{"file", path}, {"message", refused}});
    return Opened::kRefused;
  }
  return Opened::kSource;
}

}  // namespace

const QuestionKey& MediaKey(QuizMode mode, const MediaResource& media) {
  const char* name = media.reveal ? "reveal_picture" : IsMediaMode(mode) ? "clip" : "picture";
  return *FindQuestionKey(name);
}

std::vector<ZipFileToWrite> ExtractedSourceFiles(MadeQuiz* quiz) {
  std::vector<ZipFileToWrite> files;
  QuizSource& source = quiz->source;
  for (MediaResource& media : quiz->media) {
    const std::string name = MediaFileName(source.mode, media);
    source.questions[media.question - 1].*MediaKey(source.mode, media).field = name;
    files.push_back({name, std::move(media.bytes)});
  }
  if (!quiz->icon.empty()) {
    source.icon = "icon.ico";
    files.push_back({source.icon, quiz->icon});
  }
  const std::string toml = QuizSourceToml(source);
  files.push_back({kSourceName, {toml.begin(), toml.end()}});
  return files;
}

bool WriteSourceArchive(std::vector<ZipFileToWrite> files, std::vector<uint8_t>* archive,
                        std::string* error) {
  std::sort(files.begin(), files.end(),
            [](const ZipFileToWrite& a, const ZipFileToWrite& b) { return a.name < b.name; });
  return WriteZipArchive(files, archive, error);
}

bool SourceArchiveOfMade(const std::string& output, const std::vector<uint8_t>& made,
                         std::vector<uint8_t>* archive, std::string* error) {
  MadeQuiz quiz;
  return QuizOutputFor(output).read(made, &quiz, error) &&
         WriteSourceArchive(ExtractedSourceFiles(&quiz), archive, error);
}

std::string SourceArchiveBeside(const std::string& output) {
  const std::filesystem::path path = PathOf(output);
  return Utf8Of(path.parent_path() / PathOf(Utf8Of(path.stem()) + kArchiveSuffix + kArchiveExtension));
}

bool IsArchiveName(const std::string& path) { return LowerCaseExtension(path) == kArchiveExtension; }

std::filesystem::path ArchiveStem(const std::filesystem::path& archive) {
  const std::string stem = Utf8Of(archive.stem());
  const std::string_view suffix = kArchiveSuffix;
  if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return PathOf(stem.substr(0, stem.size() - suffix.size()));
  }
  return archive.stem();
}

GivenSource::~GivenSource() {
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

GivenSource::Kind GivenSource::Open(const std::string& given, std::string* error) {
  given_ = path_ = given;
  std::error_code failed;
  if (!std::filesystem::is_directory(PathOf(given), failed) && IsLoneMediaFile(given, error))
    return Kind::kRefused;
  if (!IsArchiveName(given) || std::filesystem::is_directory(PathOf(given), failed)) return Kind::kOther;
  OpenedArchive archive;
  const Opened opened = OpenArchive(given, &archive, error);
  if (opened == Opened::kNoSource) {
    whyNoSource_ = Say(Msg::kFileSays, {{"file", given}, {"message", archive.whyNoSource}});
    return Kind::kOther;  // a made quiz's reader tells what it is
  }
  if (opened == Opened::kRefused) return Kind::kRefused;
  if (!MakeTemporaryFolder("morvi-source", &folder_)) {
    *error = Say(Msg::kNoTemporaryFolder);
    return Kind::kRefused;
  }
  std::string why;
  if (!UnpackMembers(archive.zip, archive.planned, folder_, &why)) {
    *error = Say(Msg::kFileSays, {{"file", given}, {"message", Named(why)}});
    return Kind::kRefused;
  }
  root_ = archive.root;
  path_ = Utf8Of(folder_ / PathOf(kSourceName));
  return Kind::kArchive;
}

std::string GivenSource::Named(std::string text) const {
  if (folder_.empty()) return text;
  const std::string prefix = Utf8Of(folder_);
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
    size_t end = at + prefix.size();
    if (end < text.size() && (text[end] == '/' || text[end] == '\\')) ++end;
    const std::string archive = given_ + "/" + root_;
    text.replace(at, end - at, archive);
    at += archive.size();
  }
  return text;
}

void GivenSource::Name(std::vector<Diagnostic>* found) const {
  for (Diagnostic& diagnostic : *found) {
    diagnostic.spot.file = Named(diagnostic.spot.file);
    diagnostic.message = Named(diagnostic.message);
  }
}

bool GivenSource::CopyInto(const std::filesystem::path& folder, std::string* error) const {
  std::error_code failed;
  for (std::filesystem::recursive_directory_iterator it(folder_, failed), end; !failed && it != end;
       it.increment(failed)) {
    if (!it->is_regular_file(failed)) continue;
    const std::filesystem::path to = folder / it->path().lexically_relative(folder_);
    std::vector<uint8_t> bytes;
    std::filesystem::create_directories(to.parent_path(), failed);
    if (!ReadWholeFile(Utf8Of(it->path()), &bytes, error) || !WriteFileAtomically(Utf8Of(to), bytes, error)) {
      *error = Named(*error);
      return false;
    }
  }
  return true;
}

bool OpenGivenSource(const std::string& path, GivenSource* given) {
  std::string error;
  if (given->Open(path, &error) != GivenSource::Kind::kRefused) return true;
  Fail(error);
  return false;
}

bool ReadCheckedSource(const GivenSource& given, QuizSource* quiz) {
  std::vector<Diagnostic> found = ReadAndCheckQuizSource(given.Path(), quiz);
  given.Name(&found);
  for (const Diagnostic& diagnostic : found) std::cerr << diagnostic.Text() << '\n';
  return !HasError(found);
}
