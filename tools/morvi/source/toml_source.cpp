/*
 * Turns the TOML text of a quiz source into a QuizSource, collecting every refusal it can find
 * rather than stopping at the first. ParseTable runs toml++ and, on a syntax error, rewords the
 * parser's description through ParseErrorInWords. After that, one SourceReader, holding the source
 * name and the shared failure list, is handed to each Read step in turn. ReadLayout runs before
 * the questions, because its result is passed through SetLayoutKnown and decides whether questions
 * are checked against the layout. The refusal count before and after the question steps then
 * decides whether ReadRewards compares its count with the questions.
 */
#include "source/toml_source.h"

#include <toml++/toml.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "messages/messages.h"
#include "source/quiz_keys.h"
#include "source/source_formats.h"
#include "source/source_reading.h"

namespace {

// Only the region's start is kept; its line and column are narrowed to int.
SourceSpot SpotOfRegion(const std::string& file, const toml::source_region& region) {
  return {file, static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// toml++'s descriptions of the mistakes authors make, in their words.
struct ParseWords {
  std::string_view says;  // a part of toml++'s description
  Msg means;
};

// Entries are searched in order and the first one found in the description wins, so the particular
// phrases sit above the general ones: the question-table redefinition is tested before the plain
// "cannot redefine".
constexpr ParseWords kParseWords[] = {
    {"redefine existing table 'question' as array-of-tables", Msg::kTomlQuestionTwoWays},
    {"cannot redefine", Msg::kTomlKeyTwice},
    {"could not determine value type", Msg::kTomlValueType},
    {"expected '='", Msg::kTomlKeyValue},
    {"table header", Msg::kTomlTableHeader},
    {"parsing array", Msg::kTomlList},
    {"inline table", Msg::kTomlInlineTable},
    {"expected a comment or whitespace", Msg::kTomlAfterValue},
    {"escape sequence", Msg::kTomlBackslash},
    {"unicode scalar", Msg::kTomlBackslash},
    {"expected keys, tables, whitespace or comments", Msg::kTomlLine},
    {"invalid utf-8", Msg::kTomlNotUtf8},
    {"end-of-file", Msg::kTomlEndOfFile},
};

// The column, from 1 and in characters, of the quote that opens a text
// left open at the end of line; 0 when no text is left open.
int OpenQuoteColumn(std::string_view line) {
  // open holds the quote character of the text currently open, and is 0 outside any text.
  char open = 0;
  int column = 0, openColumn = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Counts a character at each byte that is not a UTF-8 continuation byte (10xxxxxx), so a
    // two-byte é moves the column by one.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    // Inside a double-quoted text a backslash takes the next byte with it, so \" does not close
    // the text; single-quoted texts have no escapes.
    if (open == '"' && c == '\\') {
      ++i;
    } else if (open != 0) {
      if (c == open) open = 0;
    } else if (c == '#') {
      break;
    } else if (c == '"' || c == '\'') {
      open = c;
      openColumn = column;
    }
  }
  // For the line title = "abc the quote sits at column 9 and is still open at the end, so 9 is
  // returned.
  return open != 0 ? openColumn : 0;
}

// The parser's description of the mistake at *spot in words an author
// understands; a text left open is pointed at where its quote opens it.
std::string ParseErrorInWords(std::string_view description, std::string_view text, SourceSpot* spot) {
  // Finds where line spot->line starts by stepping past one newline per earlier line; if the text
  // has fewer lines, start ends as npos and line stays empty.
  size_t start = 0;
  for (int line = 1; line < spot->line && start != std::string_view::npos; ++line) {
    start = text.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  std::string_view line;
  // On the last line find returns npos, and npos - start is more than what is left, so substr
  // takes the rest of the text.
  if (start != std::string_view::npos) line = text.substr(start, text.find('\n', start) - start);
  // The open quote is searched only for errors inside a text; when one is found, the spot moves
  // from where toml++ stopped to that quote's column.
  const bool string = description.find("parsing string") != std::string_view::npos ||
                      description.find("parsing literal string") != std::string_view::npos;
  if (const int quote = string ? OpenQuoteColumn(line) : 0) {
    spot->column = quote;
    return Say(Msg::kTomlTextNotClosed);
  }
  for (const ParseWords& words : kParseWords) {
    if (description.find(words.says) != std::string_view::npos) return Say(words.means);
  }
  // A description that matches no entry is passed on as it is, less the generic lead-in, in a
  // kTomlOther message.
  constexpr std::string_view kPrefix = "Error while parsing ";
  if (description.substr(0, kPrefix.size()) == kPrefix) description.remove_prefix(kPrefix.size());
  return Say(Msg::kTomlOther, {{"value", description}});
}

// The refusals of a TOML source, and the keys and values of its tables.
class SourceReader : public SourceRefusals {
 public:
  SourceReader(const std::string& name, std::vector<Diagnostic>* failures)
      : SourceRefusals(failures), name_(name) {}

  // The spot of key in table: where the key is written, else where the
  // table starts.
  SourceSpot Spot(const toml::table& table, std::string_view key) const {
    // An absent key falls back to the table's own spot, so a refusal about a key that must be
    // there still points somewhere.
    const auto found = table.find(key);
    if (found != table.end()) return SpotOfRegion(name_, found->first.source());
    return SpotOfRegion(name_, table.source());
  }

  // A text key, converted as Convert does.
  bool Text(const toml::table& table, std::string_view key, size_t limit, int question, std::string* out,
            bool allowLineBreaks = true) {
    // out is cleared first, so an absent key leaves an empty text rather than whatever out held;
    // an absent key is not a refusal.
    out->clear();
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    const std::string where = Where(key, question);
    // Any value that is not a string, such as a number, is refused before conversion.
    if (!node->is_string()) return Fail(Spot(table, key), where, Say(Msg::kMustBeText));
    return Convert(**node->as_string(), Spot(table, key), where, limit, out, allowLineBreaks);
  }

  // A file name, kept as written (UTF-8).
  bool Path(const toml::table& table, std::string_view key, int question, std::string* out) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    // An empty string is refused like a value that is not a string; unlike Text, an absent key
    // leaves out untouched.
    if (!node->is_string() || node->as_string()->get().empty()) {
      return Fail(Spot(table, key), Where(key, question), Say(Msg::kMustBeFileName));
    }
    *out = **node->as_string();
    return true;
  }

  // Bounds are inclusive, and out is written only for an integer within them, so the caller's
  // starting value stays as the default for an absent or refused key: 0 against low 1 is refused
  // and out keeps its value.
  bool Integer(const toml::table& table, std::string_view key, int64_t low, int64_t high, int64_t* out) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return true;
    // The refusal names only the key, with no question number, as this is used for top-level keys.
    if (!node->is_integer()) return Fail(Spot(table, key), std::string(key), Say(Msg::kMustBeWholeNumber));
    const int64_t value = **node->as_integer();
    if (value < low || value > high) {
      return Fail(Spot(table, key), std::string(key),
                  Say(Msg::kMustBeFromTo, {{"value", low}, {"limit", high}}));
    }
    *out = value;
    return true;
  }

  // Keys the table may hold (known(key) is true for them); anything else
  // is most likely a typing error.
  template <typename Known>
  bool OnlyKnownKeys(const toml::table& table, Known known, int question) {
    // Every unknown key is refused, not only the first; fine takes Fail's result.
    bool fine = true;
    for (const auto& [key, value] : table) {
      if (!known(key.str())) {
        fine = Fail(SpotOfRegion(name_, key.source()), Where(key.str(), question), Say(Msg::kUnknownKey));
      }
    }
    return fine;
  }

  const std::string& name() const { return name_; }

 private:
  // Refers to the caller's string, which has to outlive the reader; in ParseQuizSource that is
  // sourceName.
  const std::string& name_;
};

// A missing mode keeps what *mode already holds and counts as known; a value that is not a string,
// or that ModeOfName does not accept, is refused with the list of choices.
bool ReadMode(SourceReader& reader, const toml::table& root, QuizMode* mode) {
  const toml::node* node = root.get("mode");
  if (node == nullptr) return true;
  if (node->is_string() && ModeOfName(**node->as_string(), mode)) return true;
  return reader.Fail(reader.Spot(root, "mode"), "mode",
                     Say(Msg::kMustBeOneOf, {{"value", QuizModeChoices()}}));
}

// [[question]] tables arrive as an array whose elements are all tables; a single [question] table
// or a mixed array is refused as a whole and no question is read.
bool ReadQuestionTables(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  const toml::node* questions = root.get("question");
  if (questions == nullptr) return true;
  const toml::array* list = questions->as_array();
  if (list == nullptr || !list->is_homogeneous(toml::node_type::table)) {
    return reader.Fail(reader.Spot(root, "question"), "question", Say(Msg::kMustBeQuestionTables));
  }
  // Too many are refused, and every question read all the same: its own
  // problems show at once.
  if (list->size() > kSourceMaxQuestions) {
    // The refusal points at the first question over the limit, the one at index
    // kSourceMaxQuestions counting from 0.
    reader.Fail(SpotOfRegion(reader.name(), (*list)[kSourceMaxQuestions].source()), "question",
                Say(Msg::kTooManyQuestions, {{"value", list->size()}, {"limit", kSourceMaxQuestions}}));
  }
  // number counts from 1 and is the question's number in refusals.
  int number = 0;
  for (const toml::node& node : *list) {
    ++number;
    const toml::table& table = *node.as_table();
    QuizQuestion question;
    question.spot = SpotOfRegion(reader.name(), table.source());
    reader.OnlyKnownKeys(
        table, [](std::string_view key) { return FindQuestionKey(key) != nullptr; }, number);
    for (const QuestionKey& key : kQuestionKeys) {
      // A spot is kept only for keys that are written, so later checks can point at the key
      // itself.
      if (table.contains(key.name)) question.spots[std::string(key.name)] = reader.Spot(table, key.name);
      // key.field is a pointer to a QuizQuestion string member, so one loop fills every field, as
      // a file name or as converted text.
      std::string* field = &(question.*key.field);
      if (key.file) {
        reader.Path(table, key.name, number, field);
      } else {
        reader.Text(table, key.name, kSourceTextMax, number, field);
      }
    }
    CheckQuestion(reader, *quiz, question, number);
    // The question is stored even when it was refused, so later steps see every question written.
    quiz->questions.push_back(std::move(question));
  }
  // The result reflects all the reader's refusals, including those made before this step.
  return !reader.Refused();
}

// questions = "FILE": the questions from a file of their own, read by its
// format; answer_side = "term" | "definition" for flash cards.
void ReadQuestionsKey(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  // answer_side is read even without questions so that a lone or mistyped one is reported; a
  // refused value leaves chosen at kTerm, and that is still stored in answerSide.side.
  AnswerSideChoice answerSide;
  if (const toml::node* side = root.get("answer_side")) {
    answerSide.spot = reader.Spot(root, "answer_side");
    CardSide chosen = CardSide::kTerm;
    if (!side->is_string() || !CardSideOfName(**side->as_string(), &chosen)) {
      reader.Fail(answerSide.spot, "answer_side", Say(Msg::kMustBeOneOf, {{"value", CardSideChoices()}}));
    } else if (!root.contains("questions")) {
      reader.Fail(answerSide.spot, "answer_side", Say(Msg::kAnswerSideWithoutCards));
    }
    answerSide.side = chosen;
  }
  const toml::node* node = root.get("questions");
  if (node == nullptr) return;
  const SourceSpot keySpot = reader.Spot(root, "questions");
  // A questions file and [[question]] tables exclude each other; with both written the file is not
  // read, and the tables read earlier stay.
  if (!node->is_string() || node->as_string()->get().empty()) {
    reader.Fail(keySpot, "questions", Say(Msg::kQuestionsMustBeFile));
  } else if (root.contains("question")) {
    reader.Fail(keySpot, "questions", Say(Msg::kQuestionsBothWays));
  } else {
    // Gets the source name so the file is found next to it, and the key's spot for refusals about
    // the file.
    ReadQuestionFile(**node->as_string(), reader.name(), keySpot, answerSide, reader, quiz);
  }
}

// The quiz's own keys.
constexpr std::string_view kQuizKeys[] = {
    "title",  "author",        "description", "link",    "credits",  "mode",      "answers_per_question",
    "labels", "question_type", "page_colour", "rewards", "question", "questions", "answer_side",
    "icon",   "pass_mark"};

// The text as a table; a text that is no TOML is refused in the author's
// words.
bool ParseTable(std::string_view text, const std::string& sourceName, std::vector<Diagnostic>* failures,
                toml::table* root) {
  // A syntax error becomes the single refusal, and nothing else is read from a text toml++ cannot
  // parse.
  try {
    *root = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    // The spot starts at the error's position; ParseErrorInWords may move it to an open quote.
    SourceSpot spot = SpotOfRegion(sourceName, e.source());
    const std::string words = ParseErrorInWords(e.description(), text, &spot);
    AddRefusal(failures, spot, words);
    return false;
  }
  return true;
}

// The quiz's keys known, where each is, and its texts about itself.
void ReadQuizTexts(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  // Top-level keys are checked with question number 0, which is what Where receives for keys
  // outside any question.
  reader.OnlyKnownKeys(
      root,
      [](std::string_view key) {
        return std::find(std::begin(kQuizKeys), std::end(kQuizKeys), key) != std::end(kQuizKeys);
      },
      0);
  // Every key written gets a spot, unknown keys included.
  for (const auto& [key, value] : root)
    quiz->spots[std::string(key.str())] = SpotOfRegion(reader.name(), key.source());
  reader.Text(root, "title", kSourceTextMax, 0, &quiz->title);
  reader.Text(root, "author", kSourceTextMax, 0, &quiz->author);
  reader.Text(root, "description", kSourceTextMax, 0, &quiz->description);
  // The link has its own length limit and allows no line breaks.
  reader.Text(root, "link", kSourceLinkMax, 0, &quiz->link, false);
  reader.Text(root, "credits", kSourceCreditsMax, 0, &quiz->credits);
  reader.Path(root, "icon", 0, &quiz->icon);
}

// The layout and the way questions are played; whether the layout is known.
// The questions are judged against the layout: without a layout they are
// not read, rather than refused for what a wrong mode implies.
bool ReadLayout(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  // Defaults: one answer per question and question type 0 when the keys are absent or refused.
  int64_t perQuestion = 1, type = 0;
  bool layoutKnown = ReadMode(reader, root, &quiz->mode);
  // The layout is known only when both mode and answers_per_question were accepted; Integer sits
  // left of && so it always runs and reports its own refusal even after a refused mode.
  layoutKnown =
      reader.Integer(root, "answers_per_question", 1, kMaxAnswersPerQuestion, &perQuestion) && layoutKnown;
  // question_type and pass_mark do not bear on the layout, so their refusals leave layoutKnown as
  // it is.
  reader.Integer(root, "question_type", 0, static_cast<int64_t>(QuestionType::kShownThenAllAtEnd), &type);
  // kNoPassMark stays when pass_mark is absent or refused.
  int64_t passMark = kNoPassMark;
  reader.Integer(root, "pass_mark", 0, kPassMarkMost, &passMark);
  quiz->passMark = static_cast<int>(passMark);
  quiz->answersPerQuestion = static_cast<int>(perQuestion);
  // Two answers in the text layout are refused, and layoutKnown takes Fail's result.
  if (quiz->answersPerQuestion == 2 && quiz->mode == QuizMode::kText) {
    layoutKnown = reader.Fail(reader.Spot(root, "answers_per_question"), "answers_per_question",
                              Say(Msg::kTextLayoutOneAnswer));
  }
  quiz->questionType = static_cast<QuestionType>(type);
  return layoutKnown;
}

// labels = ["TEXT", "TEXT"]
void ReadLabels(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  const toml::node* labels = root.get("labels");
  if (labels == nullptr) return;
  const toml::array* list = labels->as_array();
  // Exactly two strings are needed; a list of one or three, or any value that is not a string, is
  // refused and no label is read.
  const bool twoTexts = list != nullptr && list->size() == 2 && list->is_homogeneous(toml::node_type::string);
  if (!twoTexts) reader.Fail(reader.Spot(root, "labels"), "labels", Say(Msg::kMustBeTwoTexts));
  for (size_t i = 0; twoTexts && i < 2; ++i) {
    // Each label is converted at its own spot in the list, so a bad character points at that
    // label.
    reader.Convert(**(*list)[i].as_string(), SpotOfRegion(reader.name(), (*list)[i].source()), "labels",
                   kSourceTextMax, &quiz->labels[i], true);
  }
}

// page_colour = [red, green, blue]
void ReadPageColour(SourceReader& reader, const toml::table& root, QuizSource* quiz) {
  const toml::node* colour = root.get("page_colour");
  if (colour == nullptr) return;
  const toml::array* list = colour->as_array();
  // 255, the largest uint8_t.
  constexpr int64_t kBrightest = std::numeric_limits<uint8_t>::max();
  bool ok =
      list != nullptr && list->size() == kColourChannels && list->is_homogeneous(toml::node_type::integer);
  // The loop stops at the first channel outside 0..255: for [255, 256, 0] it stops at index 1, and
  // the whole key is refused with one message.
  for (size_t i = 0; ok && i < kColourChannels; ++i) {
    const int64_t value = **(*list)[i].as_integer();
    ok = value >= 0 && value <= kBrightest;
    if (ok) quiz->pageColour[i] = static_cast<uint8_t>(value);
  }
  if (!ok) {
    reader.Fail(reader.Spot(root, "page_colour"), "page_colour",
                Say(Msg::kMustBeColour, {{"limit", kBrightest}}));
  }
}

// rewards = ["CODE", ...]: no more than the questions, when those were read.
void ReadRewards(SourceReader& reader, const toml::table& root, bool questionsRead, QuizSource* quiz) {
  const toml::node* rewards = root.get("rewards");
  if (rewards == nullptr) return;
  const SourceSpot spot = reader.Spot(root, "rewards");
  const toml::array* list = rewards->as_array();
  // An empty list is accepted outright, since toml++ calls no empty array homogeneous.
  const bool texts = list != nullptr && (list->empty() || list->is_homogeneous(toml::node_type::string));
  if (!texts) {
    reader.Fail(spot, "rewards", Say(Msg::kMustBeTexts));
    return;
  }
  // The count is compared only when the questions were read without refusal under a known layout:
  // four rewards for three questions are refused, and the rewards are still read after that.
  if (questionsRead && list->size() > quiz->questions.size()) {
    reader.Fail(spot, "rewards",
                Say(Msg::kTooManyRewards, {{"value", list->size()}, {"limit", quiz->questions.size()}}));
  }
  for (size_t i = 0; i < list->size(); ++i) {
    std::string code;
    reader.Convert(**(*list)[i].as_string(), SpotOfRegion(reader.name(), (*list)[i].source()),
                   Say(Msg::kRewardNumber, {{"value", i + 1}}), kSourceTextMax, &code, false);
    quiz->rewards.push_back(std::move(code));
  }
}

}  // namespace

bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::vector<Diagnostic>* failures) {
  *quiz = QuizSource{};
  quiz->spot = {sourceName, 0, 0};
  toml::table root;
  if (!ParseTable(text, sourceName, failures, &root)) return false;
  SourceReader reader(sourceName, failures);
  ReadQuizTexts(reader, root, quiz);
  const bool layoutKnown = ReadLayout(reader, root, quiz);
  ReadLabels(reader, root, quiz);
  ReadPageColour(reader, root, quiz);
  // Questions are read whatever the layout, for every problem of their
  // own; what they must hold in it is only checked when it is known.
  reader.SetLayoutKnown(layoutKnown);
  // Lets the rewards check tell whether the question steps themselves added refusals: a question
  // with an over-long text raises the count, questionsRead becomes false, and the rewards are not
  // counted against the questions.
  const size_t refusedBefore = reader.Refusals();
  ReadQuestionTables(reader, root, quiz);
  ReadQuestionsKey(reader, root, quiz);
  const bool questionsRead = layoutKnown && reader.Refusals() == refusedBefore;
  ReadRewards(reader, root, questionsRead, quiz);
  return !reader.Refused();
}

// The same parse, with the failures joined into one text; *error is written only on failure.
bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::string* error) {
  std::vector<Diagnostic> failures;
  if (ParseQuizSource(text, sourceName, quiz, &failures)) return true;
  *error = DiagnosticLines(failures);
  return false;
}
