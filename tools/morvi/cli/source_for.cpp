// The quiz source a file or folder stands for, written when it is missing:
// for a folder of pictures or clips, for a file of questions, or new.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "base/cp1252.h"
#include "base/files.h"
#include "cli/authoring.h"
#include "cli/quiz_outputs.h"
#include "cli/source_archive.h"
#include "media/media_files.h"
#include "messages/messages.h"
#include "source/csv_reader.h"
#include "source/new_quiz.h"
#include "source/office_files.h"
#include "source/office_sheets.h"
#include "source/quiz_keys.h"
#include "source/quiz_source.h"
#include "source/source_formats.h"
#include "source/source_writer.h"
#include "web/scorm_package.h"

namespace {

// The last line of a quiz.toml written for a folder: a fingerprint of all
// before it, so a rescan tells the file morvi wrote from one its author
// has changed, which morvi never rewrites.
constexpr const char kFingerprintLine[] = "# Empreinte de morvi : ";
constexpr const char kFingerprintMeaning[] =
    " (tant que ce fichier reste tel que morvi l'a écrit, morvi y ajoute les fichiers nouveaux du "
    "dossier)\n";

uint32_t Fnv1a(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::string WithFingerprint(const std::string& toml) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(Fnv1a(toml)));
  return toml + kFingerprintLine + hex + kFingerprintMeaning;
}

// Whether text is a quiz.toml as morvi wrote it for a folder.
bool AsWrittenByMorvi(const std::string& text) {
  const size_t at = text.rfind(kFingerprintLine);
  return at != std::string::npos && WithFingerprint(text.substr(0, at)) == text;
}

// The name of a folder, also when given with a separator last.
std::string FolderName(const std::filesystem::path& folder) {
  std::error_code failed;
  std::filesystem::path path = std::filesystem::absolute(folder, failed).lexically_normal();
  if (path.filename().empty()) path = path.parent_path();
  return Utf8Of(path.filename());
}

// The source for the picture or clip files of folder, to go in dir, with
// the folder's name for its title where the player can show it; the
// folder's other files in *skipped (what morvi makes there left out).
bool FolderQuizToml(const std::string& folder, const std::filesystem::path& dir, QuizMode mode,
                    bool modeGiven, std::string* toml, std::vector<NewQuestion>* questions,
                    std::vector<SkippedFile>* skipped, std::vector<Diagnostic>* found, std::string* error) {
  std::vector<SkippedFile> all;
  const bool read = QuestionsFromFolder(folder, dir, modeGiven, &mode, questions, error, &all);
  const std::vector<std::string> outputs = MadeQuizExtensions();
  for (SkippedFile& file : all) {
    const std::filesystem::path path = PathOf(file.path);
    const std::string extension = LowerCaseExtension(file.path);
    // A zip is morvi's own only as the package made beside a page; any
    // other is the teacher's, and told of.
    const bool made = std::find(outputs.begin(), outputs.end(), extension) != outputs.end() &&
                      (extension != kScormPackageExtension ||
                       std::filesystem::exists(std::filesystem::path(path).replace_extension(".html")));
    if (Utf8Of(path.filename()) == kSourceName || extension == ".morvi-tmp" || made) {
      continue;  // morvi's own
    }
    skipped->push_back(std::move(file));
  }
  if (!read) return false;
  *toml = NewQuizToml(mode, *questions);
  const std::string placeholder = "title = " + TomlString(kPlaceholderTitle) + "\n";
  const std::string name = FolderName(PathOf(folder));
  const std::string source = Utf8Of(dir / kSourceName);
  std::string cp1252;
  char32_t bad = 0;
  const size_t at = toml->find(placeholder);
  if (!Utf8ToCp1252(name, &cp1252, &bad)) {
    found->push_back(
        Finding(source, Severity::kWarning,
                Say(Msg::kTitleNotFolderName,
                    {{"name", name}, {"value", CodePointName(bad)}, {"title", kPlaceholderTitle}})));
  } else if (!name.empty() && cp1252.size() <= kSourceTextMax && at != std::string::npos) {
    toml->replace(at, placeholder.size(), "title = " + TomlString(name) + "\n");
  }
  *toml = WithFingerprint(*toml);
  return true;
}

// The mode a spreadsheet's columns call for: pictures, or clips (films when
// the first clip is one, sounds otherwise), or texts.
QuizMode ModeOfSheet(const CsvTable& sheet, bool* twoAnswers) {
  QuizMode mode = QuizMode::kText;
  *twoAnswers = false;
  if (sheet.rows.empty()) return mode;
  for (const CsvCell& heading : sheet.rows[0]) {
    std::string name = heading.text;  // as the reader takes it: trimmed, in small letters
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const QuestionKey* key = FindQuestionColumn(name);
    if (key == nullptr) continue;
    if (key->field == &QuizQuestion::picture || key->field == &QuizQuestion::revealPicture) {
      mode = QuizMode::kPicture;
    } else if (key->field == &QuizQuestion::secondAnswer) {
      *twoAnswers = true;
    } else if (key->field == &QuizQuestion::clip && mode == QuizMode::kText) {
      mode = QuizMode::kAudio;
      for (size_t row = 1; row < sheet.rows.size(); ++row) {
        const auto& cells = sheet.rows[row];
        const size_t column = static_cast<size_t>(heading.column) - 1;
        bool video = false;
        if (column < cells.size() && !cells[column].text.empty()) {
          if (IsClipFileName(cells[column].text, &video) && video) mode = QuizMode::kVideo;
          break;
        }
      }
    }
  }
  return mode;
}

// "de NAME", or "d'NAME" before a vowel or a mute h, as French writes it.
std::string Of(const std::string& name) {
  static const char* const kElided[] = {"a", "e", "i", "o", "u", "y", "h", "A", "E", "I", "O", "U",
                                        "Y", "H", "à", "â", "é", "è", "ê", "î", "ô", "À", "É", "Î"};
  for (const char* start : kElided) {
    if (name.rfind(start, 0) == 0) return "d'" + name;
  }
  return "de " + name;
}

// NAME.toml beside the file of questions NAME.csv (or .gift, ...), which
// names it; its mode from a spreadsheet's columns, texts otherwise.
bool WriteSheetQuiz(const std::filesystem::path& sheet, const std::filesystem::path& source,
                    std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(Utf8Of(sheet), &bytes, error)) return false;
  // No quiz source is left beside a file morvi cannot read.
  const OfficeDocument kind = RecogniseOfficeDocument(Utf8Of(sheet), bytes);
  const std::string office = IsReadWorkbook(kind) ? std::string() : OfficeDocumentAdvice(kind);
  if (!office.empty()) {
    *error = Say(Msg::kFileSays, {{"file", Utf8Of(sheet)}, {"message", office}});
    return false;
  }
  std::string utf8;
  if (Utf16FileToUtf8(bytes, &utf8)) bytes = std::move(utf8);
  CsvTable table;
  CsvError sheetError;
  bool twoAnswers = false;
  const bool parsed = ParseSheet(bytes, &table, &sheetError);
  // Nor beside a damaged workbook (a CSV file's faults are told with the
  // rows read around them).
  if (!parsed && IsReadWorkbook(kind)) {
    *error = Say(Msg::kFileSays, {{"file", Utf8Of(sheet)}, {"message", sheetError.why}});
    return false;
  }
  const QuizMode mode = parsed ? ModeOfSheet(table, &twoAnswers) : QuizMode::kText;
  const std::string name = Utf8Of(sheet.filename());
  std::string toml = "# Le quiz des questions " + Of(name) +
                     ", écrit par morvi : modifiez-le à votre guise\n"
                     "# (morvi new écrit un quiz.toml où chaque réglage est expliqué).\n"
                     "title = " +
                     TomlString(Utf8Of(sheet.stem())) + "\nmode = \"" + std::string(NameOfMode(mode)) +
                     "\"\n";
  if (twoAnswers && mode != QuizMode::kText) toml += "answers_per_question = 2\n";
  toml += "questions = " + TomlString(name) + "\n";
  return WriteFileAtomically(Utf8Of(source), toml, error);
}

}  // namespace

Diagnostic Finding(const std::string& file, Severity severity, const std::string& message) {
  Diagnostic finding;
  finding.spot.file = file;
  finding.severity = severity;
  finding.message = message;
  return finding;
}

std::filesystem::path MadeStem(const std::filesystem::path& source) {
  if (Utf8Of(source.filename()) == kSourceName) {
    const std::string folder = FolderName(source.parent_path());
    if (!folder.empty() && folder != "." && folder != "..") return PathOf(folder);
  }
  return source.stem();
}

namespace {

// The source for the questions of a file of questions; false when the
// reader refused something or found no question.
bool NewQuizFromFile(const NewQuizRequest& request, NewQuizWritten* written, std::string* toml,
                     std::string* error) {
  if (IsLoneMediaFile(request.from, error)) return false;
  QuizSource quiz;
  quiz.mode = request.mode;
  if (!ReadQuestionsOf(request.from, request.answerSide, &quiz, &written->found)) return false;
  if (quiz.questions.empty()) {
    *error = Say(Msg::kNoQuestionToMake, {{"file", request.from}});
    return false;
  }
  for (const QuizQuestion& question : quiz.questions) {
    if (!question.secondAnswer.empty() && request.mode != QuizMode::kText) quiz.answersPerQuestion = 2;
  }
  *toml = NewQuizTomlFrom(quiz, PathOf(request.dir));
  written->questions = quiz.questions.size();
  return true;
}

}  // namespace

bool WriteNewQuiz(const NewQuizRequest& request, NewQuizWritten* written, std::string* error) {
  error->clear();
  const std::filesystem::path dir = PathOf(request.dir);
  written->source = Utf8Of(dir / kSourceName);
  std::error_code failed;
  if (std::filesystem::exists(PathOf(written->source), failed)) {
    *error = Say(Msg::kAlreadyThere, {{"file", written->source}});
    return false;
  }
  if (std::filesystem::exists(dir, failed) && !std::filesystem::is_directory(dir, failed)) {
    *error = Say(Msg::kDirIsFile, {{"file", request.dir}});
    return false;
  }
  const bool fromFile = !request.from.empty() && !std::filesystem::is_directory(PathOf(request.from), failed);
  if (fromFile && !std::filesystem::exists(PathOf(request.from), failed)) {
    *error = Say(Msg::kNoSuchFileOrFolder, {{"file", request.from}});
    return false;
  }
  if (!fromFile && request.answerSide.side) {
    *error = Say(Msg::kSideOfFolder, {{"file", request.from}});
    return false;
  }
  std::string toml;
  if (fromFile) {
    if (!NewQuizFromFile(request, written, &toml, error)) return false;
  } else {
    std::vector<NewQuestion> questions;
    if (request.from.empty()) {
      toml = NewQuizToml(request.mode, questions);
    } else if (!FolderQuizToml(request.from, dir, request.mode, request.modeGiven, &toml, &questions,
                               &written->skipped, &written->found, error)) {
      return false;
    }
    written->questions = questions.empty() ? 2 : questions.size();
  }
  // The folders made for the source go again when it cannot be written.
  std::filesystem::path made = dir;
  while (!made.parent_path().empty() && made.parent_path() != made &&
         !std::filesystem::exists(made.parent_path(), failed)) {
    made = made.parent_path();
  }
  const bool fresh = !std::filesystem::exists(made, failed);
  std::filesystem::create_directories(dir, failed);
  if (!WriteFileAtomically(written->source, toml, error)) {
    if (fresh) std::filesystem::remove_all(made, failed);
    return false;
  }
  return true;
}

namespace {

// What a folder's skipped files say, each a warning of its own.
void TellSkipped(const std::vector<SkippedFile>& skipped, std::vector<Diagnostic>* found) {
  for (const SkippedFile& file : skipped) {
    found->push_back(
        Finding(file.path, Severity::kWarning, Say(Msg::kFolderFileSkipped, {{"why", file.why}})));
  }
}

// The files of a folder that make no question of its quiz.toml (source):
// added to it when morvi wrote it and it is as morvi wrote it, and said so;
// otherwise left as they are, and the message says how to add them.
void AddNewFilesOfFolder(const std::string& folder, const std::string& source,
                         std::vector<Diagnostic>* found) {
  QuizSource quiz;
  std::vector<Diagnostic> unused;
  // A text quiz has no question per file: the folder's files are not its.
  if (!ReadQuizSource(source, &quiz, &unused) || quiz.mode == QuizMode::kText) return;  // the check says why
  std::string toml, error;
  std::vector<NewQuestion> questions;
  std::vector<SkippedFile> skipped;
  std::vector<Diagnostic> titled;
  const std::filesystem::path dir = PathOf(folder);
  if (!FolderQuizToml(folder, dir, quiz.mode, true, &toml, &questions, &skipped, &titled, &error)) {
    TellSkipped(skipped, found);
    return;
  }
  TellSkipped(skipped, found);
  std::vector<std::filesystem::path> used;
  std::error_code failed;
  for (const QuizQuestion& question : quiz.questions) {
    for (const std::string* file : {&question.picture, &question.revealPicture, &question.clip}) {
      if (!file->empty()) used.push_back(std::filesystem::weakly_canonical(PathOf(*file), failed));
    }
  }
  std::string fresh;
  for (const NewQuestion& question : questions) {
    const auto path = std::filesystem::weakly_canonical(dir / PathOf(question.file), failed);
    if (std::find(used.begin(), used.end(), path) != used.end()) continue;
    fresh += (fresh.empty() ? "" : Say(Msg::kListSeparator)) + question.file;
  }
  if (fresh.empty()) return;
  std::string text;
  const bool ours = ReadWholeFile(source, &text, &error) && AsWrittenByMorvi(text);
  if (ours && WriteFileAtomically(source, toml, &error)) {
    found->push_back(Finding(source, Severity::kNote, Say(Msg::kNewFilesAdded, {{"files", fresh}})));
  } else if (ours) {
    found->push_back(Finding(source, Severity::kWarning,
                             Say(Msg::kNewFilesNotWritten, {{"files", fresh}, {"message", error}})));
  } else {
    found->push_back(Finding(source, Severity::kWarning, Say(Msg::kNewFilesLeftOut, {{"files", fresh}})));
  }
}

}  // namespace

bool IsLoneMediaFile(const std::string& path, std::string* error) {
  bool video = false;
  if (!IsPictureFileName(path) && !IsClipFileName(path, &video)) return false;
  *error = Say(Msg::kOneMediaFile, {{"file", path}});
  return true;
}

namespace {

// A source archive given: its files in the folder NAME beside
// NAME-source.zip, unpacked the first time only, so that what the author
// edits there is never written over; *source is that folder's quiz.toml.
bool UnpackedBeside(const std::string& given, const GivenSource& archive, std::string* source,
                    std::string* error, std::vector<Diagnostic>* found) {
  const std::filesystem::path folder = PathOf(given).parent_path() / ArchiveStem(PathOf(given));
  const std::filesystem::path inside = folder / kSourceName;
  std::error_code failed;
  Msg said = Msg::kArchiveUnpackedBeside;
  if (std::filesystem::exists(inside, failed)) {
    said = Msg::kArchiveUnpackedBefore;
  } else if (std::filesystem::exists(folder, failed)) {
    *error = Say(Msg::kArchiveFolderTaken, {{"folder", Utf8Of(folder)}});
    return false;
  } else if (!archive.CopyInto(folder, error)) {
    std::filesystem::remove_all(folder, failed);
    return false;
  }
  *source = Utf8Of(inside);
  if (found != nullptr)
    found->push_back(Finding(given, Severity::kNote, Say(said, {{"folder", Utf8Of(folder)}})));
  return true;
}

}  // namespace

bool SourceFor(const std::string& given, std::string* source, std::string* written, std::string* error,
               std::vector<Diagnostic>* found) {
  written->clear();
  source->clear();
  std::error_code failed;
  if (std::filesystem::is_directory(PathOf(given), failed)) {
    const std::string inside = Utf8Of(PathOf(given) / kSourceName);
    if (std::filesystem::exists(PathOf(inside), failed)) {
      *source = inside;
      if (found != nullptr) AddNewFilesOfFolder(given, inside, found);
      return true;
    }
    NewQuizRequest request;
    request.dir = given;
    request.from = given;
    NewQuizWritten made;
    const bool wrote = WriteNewQuiz(request, &made, error);
    if (found != nullptr) {
      TellSkipped(made.skipped, found);
      found->insert(found->end(), made.found.begin(), made.found.end());
    }
    if (!wrote) return false;
    *source = *written = inside;
    return true;
  }
  if (IsLoneMediaFile(given, error)) return false;
  if (IsArchiveName(given)) {
    GivenSource archive;
    switch (archive.Open(given, error)) {
      case GivenSource::Kind::kRefused: return false;
      case GivenSource::Kind::kArchive: return UnpackedBeside(given, archive, source, error, found);
      case GivenSource::Kind::kOther: break;  // a made quiz's package: read as what it is
    }
  }
  if (!IsQuestionFileName(given)) {
    *source = given;  // a quiz source, read by its format or as TOML
    return true;
  }
  const std::filesystem::path sheet = PathOf(given);
  std::filesystem::path path = sheet;
  path.replace_extension(".toml");
  if (std::filesystem::exists(path, failed)) {
    *source = Utf8Of(path);
    return true;
  }
  if (!WriteSheetQuiz(sheet, path, error)) return false;
  *source = *written = Utf8Of(path);
  return true;
}
