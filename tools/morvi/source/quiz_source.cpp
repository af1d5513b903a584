#include "source/quiz_source.h"

#include <toml++/toml.h>

#include <cctype>
#include <filesystem>

#include "base/cp1252.h"
#include "base/files.h"
#include "source/csv_reader.h"

namespace {

// The question keys, in the order a spreadsheet's columns are suggested.
constexpr std::string_view kQuestionKeys[] = {"text",   "answer",  "second_answer",  "extra",
                                              "extra2", "picture", "reveal_picture", "clip"};
// The spreadsheet's name for the question's text; the other columns have
// their key's name.
constexpr std::string_view kQuestionColumn = "question";

bool IsQuestionKey(std::string_view key) {
  for (std::string_view known : kQuestionKeys) {
    if (known == key) return true;
  }
  return false;
}

bool IsPathKey(std::string_view key) { return key == "picture" || key == "reveal_picture" || key == "clip"; }

std::string* QuestionField(QuizQuestion* question, std::string_view key) {
  if (key == "text") return &question->text;
  if (key == "answer") return &question->answer;
  if (key == "second_answer") return &question->secondAnswer;
  if (key == "extra") return &question->extra;
  if (key == "extra2") return &question->extra2;
  if (key == "picture") return &question->picture;
  if (key == "reveal_picture") return &question->revealPicture;
  return &question->clip;
}

// Filled member by member: mingw's g++ takes a braced temporary for one
// that may be used uninitialised.
void AddRefusal(std::vector<Diagnostic>* failures, const SourceSpot& spot, std::string message) {
  Diagnostic failure;
  failure.spot = spot;
  failure.severity = Severity::kError;
  failure.message = std::move(message);
  failures->push_back(std::move(failure));
}

SourceSpot SpotOfRegion(const std::string& file, const toml::source_region& region) {
  return {file, static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

class SourceReader {
 public:
  SourceReader(const std::string& name, std::vector<Diagnostic>* failures)
      : name_(name), failures_(failures) {}

  // Notes a refusal and returns false. Reading goes on where what follows
  // does not depend on what was refused, so an author sees every refusal
  // at once.
  bool Fail(const SourceSpot& spot, const std::string& where, const std::string& why) {
    AddRefusal(failures_, spot, where + ": " + why);
    return false;
  }

  bool Refused() const { return !failures_->empty(); }

  static std::string Where(std::string_view key, int question) {
    std::string where(key);
    if (question > 0) where = "question " + std::to_string(question) + ": " + where;
    return where;
  }

  // The spot of key in table: where the key is written, else where the
  // table starts.
  SourceSpot Spot(const toml::table& table, std::string_view key) const {
    const auto found = table.find(key);
    if (found != table.end()) return SpotOfRegion(name_, found->first.source());
    return SpotOfRegion(name_, table.source());
  }

  // A text key: UTF-8 to Windows-1252, no '|' (it ends texts in the
  // package), no zero byte, at most limit bytes; line breaks only where
  // allowed.
  bool Text(const toml::table& table, std::string_view key, size_t limit, int question, std::string* out,
            bool allowLineBreaks = true) {
    out->clear();
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    const std::string where = Where(key, question);
    if (!node->is_string()) return Fail(Spot(table, key), where, "must be a text");
    return Convert(**node->as_string(), Spot(table, key), where, limit, out, allowLineBreaks);
  }

  bool Convert(const std::string& utf8, const SourceSpot& spot, const std::string& where, size_t limit,
               std::string* out, bool allowLineBreaks) {
    char32_t bad = 0;
    if (!Utf8ToCp1252(utf8, out, &bad)) {
      return Fail(spot, where, "the character " + CodePointName(bad) + " has no Windows-1252 form");
    }
    if (out->find('|') != std::string::npos) return Fail(spot, where, "'|' cannot appear in a text");
    if (out->find('\0') != std::string::npos) return Fail(spot, where, "a text cannot hold a zero character");
    if (!allowLineBreaks && out->find_first_of("\r\n") != std::string::npos) {
      return Fail(spot, where, "a line break cannot appear here");
    }
    if (out->size() > limit) {
      return Fail(
          spot, where,
          "is " + std::to_string(out->size()) + " bytes long, at most " + std::to_string(limit) + " fit");
    }
    return true;
  }

  // A file name, kept as written (UTF-8).
  bool Path(const toml::table& table, std::string_view key, int question, std::string* out) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    if (!node->is_string() || node->as_string()->get().empty()) {
      return Fail(Spot(table, key), Where(key, question), "must be a file name");
    }
    *out = **node->as_string();
    return true;
  }

  bool Integer(const toml::table& table, std::string_view key, int64_t low, int64_t high, int64_t* out) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    if (!node->is_integer()) return Fail(Spot(table, key), std::string(key), "must be a whole number");
    const int64_t value = **node->as_integer();
    if (value < low || value > high) {
      return Fail(Spot(table, key), std::string(key),
                  "must be from " + std::to_string(low) + " to " + std::to_string(high));
    }
    *out = value;
    return true;
  }

  // Keys the table may hold; anything else is most likely a typing error.
  bool OnlyKnownKeys(const toml::table& table, std::initializer_list<std::string_view> known, int question) {
    bool fine = true;
    for (const auto& [key, value] : table) {
      bool found = false;
      for (std::string_view k : known) found = found || k == key.str();
      if (!found) fine = Fail(SpotOfRegion(name_, key.source()), Where(key.str(), question), "unknown key");
    }
    return fine;
  }

  const std::string& name() const { return name_; }

 private:
  const std::string& name_;
  std::vector<Diagnostic>* failures_;
};

bool ReadMode(SourceReader& reader, const toml::table& root, QuizMode* mode) {
  const toml::node* node = root.get("mode");
  if (node == nullptr) return true;
  static constexpr std::pair<std::string_view, QuizMode> kModes[] = {{"text", QuizMode::kText},
                                                                     {"picture", QuizMode::kPicture},
                                                                     {"audio", QuizMode::kAudio},
                                                                     {"video", QuizMode::kVideo}};
  if (node->is_string()) {
    for (const auto& [name, value] : kModes) {
      if (**node->as_string() == name) {
        *mode = value;
        return true;
      }
    }
  }
  return reader.Fail(reader.Spot(root, "mode"), "mode",
                     "must be \"text\", \"picture\", \"audio\" or \"video\"");
}

// What holds for a question however it was written: media only in their
// layout, the answers the layout needs.
bool CheckQuestion(SourceReader& reader, const QuizSource& quiz, const QuizQuestion& question, int number) {
  if ((!question.picture.empty() || !question.revealPicture.empty()) && quiz.mode != QuizMode::kPicture) {
    const char* key = question.picture.empty() ? "reveal_picture" : "picture";
    return reader.Fail(question.SpotOf(key), SourceReader::Where(key, number),
                       "pictures show only in the picture layout (mode = \"picture\")");
  }
  if (!question.clip.empty() && !IsMediaMode(quiz.mode)) {
    return reader.Fail(question.SpotOf("clip"), SourceReader::Where("clip", number),
                       "clips play only in the audio and video layouts (mode = \"audio\" or \"video\")");
  }
  if (question.spots.count("answer") == 0) {
    return reader.Fail(question.spot, SourceReader::Where("answer", number), "missing");
  }
  if (quiz.answersPerQuestion == 2 && question.spots.count("second_answer") == 0) {
    return reader.Fail(question.spot, SourceReader::Where("second_answer", number),
                       "missing (answers_per_question is 2)");
  }
  return true;
}

bool ReadQuestionTables(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  const toml::node* questions = root.get("question");
  if (questions == nullptr) return true;
  const toml::array* list = questions->as_array();
  if (list == nullptr || !list->is_homogeneous(toml::node_type::table)) {
    return reader.Fail(reader.Spot(root, "question"), "question", "must be [[question]] tables");
  }
  if (list->size() > kSourceMaxQuestions) {
    return reader.Fail(
        SpotOfRegion(reader.name(), (*list)[kSourceMaxQuestions].source()), "question",
        std::to_string(list->size()) + " questions, at most " + std::to_string(kSourceMaxQuestions) + " fit");
  }
  int number = 0;
  for (const toml::node& node : *list) {
    ++number;
    const toml::table& table = *node.as_table();
    QuizQuestion question;
    question.spot = SpotOfRegion(reader.name(), table.source());
    reader.OnlyKnownKeys(
        table, {"text", "answer", "second_answer", "extra", "extra2", "picture", "reveal_picture", "clip"},
        number);
    for (std::string_view key : kQuestionKeys) {
      if (table.contains(key)) question.spots[std::string(key)] = reader.Spot(table, key);
      std::string* field = QuestionField(&question, key);
      if (IsPathKey(key)) {
        reader.Path(table, key, number, field);
      } else {
        reader.Text(table, key, kSourceTextMax, number, field);
      }
    }
    CheckQuestion(reader, *quiz, question, number);
    quiz->questions.push_back(std::move(question));
  }
  return !reader.Refused();
}

// questions = "file.csv": one question per row of the spreadsheet after
// its header row, whose cells name the columns.
bool ReadQuestionSheet(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  const toml::node* node = root.get("questions");
  if (node == nullptr) return true;
  const SourceSpot keySpot = reader.Spot(root, "questions");
  if (!node->is_string() || node->as_string()->get().empty()) {
    return reader.Fail(keySpot, "questions", "must be the file name of a spreadsheet saved as CSV");
  }
  if (root.contains("question")) {
    return reader.Fail(keySpot, "questions", "a spreadsheet or [[question]] tables, not both");
  }
  const std::string name = **node->as_string();
  const std::filesystem::path sheetFolder = std::filesystem::path(name).parent_path();
  const std::string path = (std::filesystem::path(reader.name()).parent_path() / name).string();
  std::string bytes, unused;
  if (!ReadWholeFile(path, &bytes, &unused))
    return reader.Fail(keySpot, "questions", path + " cannot be read");
  CsvTable sheet;
  CsvError csvError;
  if (!ParseCsv(bytes, &sheet, &csvError)) {
    return reader.Fail({path, csvError.row, csvError.column}, "spreadsheet", csvError.why);
  }
  if (sheet.rows.empty()) return reader.Fail({path, 0, 0}, "spreadsheet", "empty: no header row");
  std::vector<std::string> keys;
  std::string unknown;
  for (const CsvCell& cell : sheet.rows[0]) {
    std::string key = cell.text;
    while (!key.empty() && key.back() == ' ') key.pop_back();
    while (!key.empty() && key.front() == ' ') key.erase(0, 1);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == kQuestionColumn) key = "text";
    if (!key.empty() && !IsQuestionKey(key)) unknown += (unknown.empty() ? "\"" : ", \"") + cell.text + "\"";
    for (const std::string& seen : keys) {
      if (!key.empty() && seen == key) {
        return reader.Fail({path, cell.row, cell.column}, "spreadsheet",
                           "the column \"" + cell.text + "\" twice");
      }
    }
    keys.push_back(key);
  }
  if (!unknown.empty()) {
    return reader.Fail(
        {path, sheet.rows[0][0].row, 1}, "spreadsheet",
        "unknown columns " + unknown +
            " (known: question, answer, second_answer, extra, extra2, picture, reveal_picture, clip)");
  }
  if (sheet.rows.size() - 1 > kSourceMaxQuestions) {
    return reader.Fail({path, sheet.rows[kSourceMaxQuestions + 1][0].row, 1}, "spreadsheet",
                       std::to_string(sheet.rows.size() - 1) + " questions, at most " +
                           std::to_string(kSourceMaxQuestions) + " fit");
  }
  for (size_t r = 1; r < sheet.rows.size(); ++r) {
    const int number = static_cast<int>(r);
    QuizQuestion question;
    question.spot = {path, sheet.rows[r][0].row, 1};
    for (const CsvCell& cell : sheet.rows[r]) {
      const size_t column = static_cast<size_t>(cell.column) - 1;
      const SourceSpot spot{path, cell.row, cell.column};
      if (column >= keys.size() || keys[column].empty()) {
        if (!cell.text.empty()) reader.Fail(spot, "spreadsheet", "a cell outside the named columns");
        continue;
      }
      const std::string& key = keys[column];
      if (cell.text.empty() && key != "answer" && key != "second_answer") continue;
      question.spots[key] = spot;
      std::string* field = QuestionField(&question, key);
      if (IsPathKey(key)) {
        *field = (sheetFolder / cell.text).string();
      } else {
        reader.Convert(cell.text, spot, SourceReader::Where(key == "text" ? "question" : key, number),
                       kSourceTextMax, field, true);
      }
    }
    CheckQuestion(reader, *quiz, question, number);
    quiz->questions.push_back(std::move(question));
  }
  return !reader.Refused();
}

}  // namespace

std::string Diagnostic::Text() const {
  static constexpr const char* kSeverityNames[] = {"error", "warning", "note"};
  std::string text = spot.file;
  if (spot.line > 0) text += ":" + std::to_string(spot.line) + ":" + std::to_string(spot.column);
  return text + ": " + kSeverityNames[static_cast<int>(severity)] + ": " + message;
}

const SourceSpot& QuizQuestion::SpotOf(std::string_view key) const {
  const auto found = spots.find(key);
  return found != spots.end() ? found->second : spot;
}

const SourceSpot& QuizSource::SpotOf(std::string_view key) const {
  const auto found = spots.find(key);
  return found != spots.end() ? found->second : spot;
}

bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::vector<Diagnostic>* failures) {
  *quiz = QuizSource{};
  quiz->spot = {sourceName, 0, 0};
  toml::table root;
  try {
    root = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    AddRefusal(failures, SpotOfRegion(sourceName, e.source()), std::string(e.description()));
    return false;
  }
  SourceReader reader(sourceName, failures);
  reader.OnlyKnownKeys(root,
                       {"title", "author", "description", "link", "credits", "mode", "answers_per_question",
                        "labels", "question_type", "page_colour", "rewards", "question", "questions", "icon"},
                       0);
  for (const auto& [key, value] : root)
    quiz->spots[std::string(key.str())] = SpotOfRegion(sourceName, key.source());
  reader.Text(root, "title", kSourceTextMax, 0, &quiz->title);
  reader.Text(root, "author", kSourceTextMax, 0, &quiz->author);
  reader.Text(root, "description", kSourceTextMax, 0, &quiz->description);
  reader.Text(root, "link", kSourceLinkMax, 0, &quiz->link, false);
  reader.Text(root, "credits", kSourceCreditsMax, 0, &quiz->credits);
  reader.Path(root, "icon", 0, &quiz->icon);
  int64_t perQuestion = 1, type = 0;
  // The questions are judged against the layout: without a layout they
  // are not read, rather than refused for what a wrong mode implies.
  bool layoutKnown = ReadMode(reader, root, &quiz->mode);
  layoutKnown = reader.Integer(root, "answers_per_question", 1, 2, &perQuestion) && layoutKnown;
  reader.Integer(root, "question_type", 0, 8, &type);
  quiz->answersPerQuestion = static_cast<int>(perQuestion);
  if (quiz->answersPerQuestion == 2 && quiz->mode == QuizMode::kText) {
    layoutKnown = reader.Fail(reader.Spot(root, "answers_per_question"), "answers_per_question",
                              "the text layout has one answer per question");
  }
  quiz->questionType = static_cast<QuestionType>(type);

  if (const toml::node* labels = root.get("labels")) {
    const toml::array* list = labels->as_array();
    const bool twoTexts =
        list != nullptr && list->size() == 2 && list->is_homogeneous(toml::node_type::string);
    if (!twoTexts) reader.Fail(reader.Spot(root, "labels"), "labels", "must be a list of two texts");
    for (size_t i = 0; twoTexts && i < 2; ++i) {
      reader.Convert(**(*list)[i].as_string(), SpotOfRegion(sourceName, (*list)[i].source()), "labels",
                     kSourceTextMax, &quiz->labels[i], true);
    }
  }
  if (const toml::node* colour = root.get("page_colour")) {
    const toml::array* list = colour->as_array();
    bool ok = list != nullptr && list->size() == 3 && list->is_homogeneous(toml::node_type::integer);
    for (size_t i = 0; ok && i < 3; ++i) {
      const int64_t value = **(*list)[i].as_integer();
      ok = value >= 0 && value <= 255;
      if (ok) quiz->pageColour[i] = static_cast<uint8_t>(value);
    }
    if (!ok) {
      reader.Fail(reader.Spot(root, "page_colour"), "page_colour",
                  "must be [red, green, blue], each from 0 to 255");
    }
  }

  if (layoutKnown) {
    ReadQuestionTables(reader, root, quiz);
    ReadQuestionSheet(reader, root, quiz);
  }

  if (const toml::node* rewards = root.get("rewards")) {
    const SourceSpot spot = reader.Spot(root, "rewards");
    const toml::array* list = rewards->as_array();
    const bool texts = list != nullptr && (list->empty() || list->is_homogeneous(toml::node_type::string));
    if (!texts) {
      reader.Fail(spot, "rewards", "must be a list of texts");
    } else {
      if (layoutKnown && list->size() > quiz->questions.size()) {
        reader.Fail(spot, "rewards",
                    std::to_string(list->size()) + " codes for " + std::to_string(quiz->questions.size()) +
                        " questions: one code per score from 1 up");
      }
      for (size_t i = 0; i < list->size(); ++i) {
        std::string code;
        reader.Convert(**(*list)[i].as_string(), SpotOfRegion(sourceName, (*list)[i].source()),
                       "rewards " + std::to_string(i + 1), kSourceTextMax, &code, false);
        quiz->rewards.push_back(std::move(code));
      }
    }
  }
  return !reader.Refused();
}

bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::vector<Diagnostic>* failures) {
  std::string text, unused;
  if (!ReadWholeFile(path, &text, &unused)) {
    AddRefusal(failures, {path, 0, 0}, "cannot be read");
    return false;
  }
  if (!ParseQuizSource(text, path, quiz, failures)) return false;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!quiz->icon.empty() && std::filesystem::path(quiz->icon).is_relative()) {
    quiz->icon = (folder / quiz->icon).string();
  }
  for (QuizQuestion& question : quiz->questions) {
    for (std::string* picture : {&question.picture, &question.revealPicture, &question.clip}) {
      if (!picture->empty() && std::filesystem::path(*picture).is_relative()) {
        *picture = (folder / *picture).string();
      }
    }
  }
  return true;
}

namespace {

std::string Lines(const std::vector<Diagnostic>& failures) {
  std::string text;
  for (const Diagnostic& failure : failures) text += (text.empty() ? "" : "\n") + failure.Text();
  return text;
}

}  // namespace

bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::string* error) {
  std::vector<Diagnostic> failures;
  if (ParseQuizSource(text, sourceName, quiz, &failures)) return true;
  *error = Lines(failures);
  return false;
}

bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::string* error) {
  std::vector<Diagnostic> failures;
  if (ReadQuizSource(path, quiz, &failures)) return true;
  *error = Lines(failures);
  return false;
}
