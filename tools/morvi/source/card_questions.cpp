#include "source/card_questions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "source/imported_text.h"

namespace {

// What the messages name this reader's refusals by.
const Msg kWhere = Msg::kFlashCards;
// The most distinct runs of punctuation tried as a pair of separators on a
// single line, in the order they first appear.
constexpr size_t kMostRunsTried = 16;

// One side of a card, or a field of an Anki note, and where it starts.
struct CardField {
  std::string text;
  size_t offset;
};

struct Card {
  std::vector<CardField> fields;
  size_t offset;
};

struct SeparatorName {
  std::string_view name;
  char separator;
};

// The names Anki's #separator: header takes (any single character too).
constexpr SeparatorName kSeparatorNames[] = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'},
                                             {"space", ' '}, {"pipe", '|'},      {"colon", ':'}};

// Anki's header keys; the "... column" ones name columns that hold no side
// of the card.
constexpr std::string_view kHeaderKeys[] = {"separator",   "html",        "tags",       "columns",
                                            "notetype",    "deck",        "if matches", "notetype column",
                                            "deck column", "tags column", "guid column"};
constexpr std::string_view kColumnSuffix = " column";

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The key of a header line "#key:value" in lower case, when it is one of
// Anki's; empty otherwise.
std::string HeaderKey(std::string_view line, std::string_view* value) {
  const size_t colon = line.find(':');
  if (line.empty() || line[0] != '#' || colon == std::string_view::npos) return {};
  const std::string key = Lower(TrimBlanks(line.substr(1, colon - 1)));
  *value = TrimBlanks(line.substr(colon + 1));
  for (std::string_view known : kHeaderKeys) {
    if (known == key) return key;
  }
  return {};
}

// What Anki's header lines say.
struct CardHeaders {
  bool any = false;
  char separator = 0;                // 0 when not said
  bool html = false;                 // fields hold HTML
  std::vector<size_t> otherColumns;  // from 1: identifier, note type, deck, tags
  size_t bodyStart = 0;              // where the notes start
};

// Reads the header lines at the start of text; false with a refusal when a
// separator is named that Anki does not know.
bool ReadHeaders(const std::string& text, const QuestionFile& file, const TextPlaces& places,
                 SourceRefusals& refusals, CardHeaders* headers) {
  size_t start = 0;
  while (start < text.size() && text[start] == '#') {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view value;
    const std::string key = HeaderKey(std::string_view(text).substr(start, end - start), &value);
    headers->any = headers->any || !key.empty();
    if (key == "separator") {
      for (const SeparatorName& known : kSeparatorNames) {
        if (Lower(value) == known.name) headers->separator = known.separator;
      }
      if (headers->separator == 0 && value.size() == 1) headers->separator = value[0];
      if (headers->separator == 0 || headers->separator == '"') {
        return refusals.Fail({file.path, places.Line(start), 1}, Say(kWhere),
                             Say(Msg::kCardsSeparator, {{"value", value}}));
      }
    } else if (key == "html") {
      headers->html = Lower(value) == "true";
    } else if (key.size() > kColumnSuffix.size() &&
               key.compare(key.size() - kColumnSuffix.size(), kColumnSuffix.size(), kColumnSuffix) == 0) {
      const long column = std::strtol(std::string(value).c_str(), nullptr, 10);
      if (column > 0) headers->otherColumns.push_back(static_cast<size_t>(column));
    }
    start = end + 1;
  }
  headers->bodyStart = std::min(start, text.size());
  return true;
}

// Anki's notes: fields split by separator, a field in double quotes when
// it holds the separator, a quote (doubled) or a line break; lines starting
// with # are comments. False with the offset and reason of a quoted field
// that is not closed or is followed by text.
bool ReadNotes(const std::string& text, size_t start, char separator, std::vector<Card>* cards, size_t* badAt,
               std::string* why) {
  size_t i = start;
  while (i < text.size()) {
    if (text[i] == '\n') {
      ++i;
      continue;
    }
    if (text[i] == '#') {
      i = std::min(text.find('\n', i), text.size());
      continue;
    }
    Card card{{}, i};
    for (bool more = true; more;) {
      CardField field{{}, i};
      if (i < text.size() && text[i] == '"') {
        for (++i;; ++i) {
          if (i >= text.size()) {
            *badAt = field.offset;
            *why = Say(Msg::kCardsQuoteNotClosed);
            return false;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field.text.push_back('"');
              ++i;
              continue;
            }
            ++i;
            break;
          }
          field.text.push_back(text[i]);
        }
        if (i < text.size() && text[i] != separator && text[i] != '\n') {
          *badAt = i;
          *why = Say(Msg::kCardsTextAfterQuote);
          return false;
        }
      } else {
        while (i < text.size() && text[i] != separator && text[i] != '\n') field.text.push_back(text[i++]);
      }
      card.fields.push_back(std::move(field));
      more = i < text.size() && text[i] == separator;
      ++i;
    }
    bool blank = true;
    for (const CardField& field : card.fields) blank = blank && TrimBlanks(field.text).empty();
    if (!blank) cards->push_back(std::move(card));
  }
  return true;
}

// A piece of text [begin, end) without blanks or line breaks at either
// end; empty when nothing is left.
struct Piece {
  size_t begin;
  size_t end;
};

Piece TrimPiece(std::string_view text, Piece piece) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (piece.begin < piece.end && blank(text[piece.begin])) ++piece.begin;
  while (piece.end > piece.begin && blank(text[piece.end - 1])) --piece.end;
  return piece;
}

// The cards of text split by separator, empty ones left out.
std::vector<Piece> SplitRows(std::string_view text, std::string_view separator) {
  std::vector<Piece> rows;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    const Piece row = TrimPiece(text, {start, end});
    if (row.begin < row.end) rows.push_back(row);
    start = end + separator.size();
  }
  return rows;
}

size_t Count(std::string_view text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

struct Separators {
  std::string term;  // between term and definition
  std::string card;  // between cards
};

bool IsRunByte(char c) {
  return c != '\n' && (c & 0x80) == 0 && !std::isalnum(static_cast<unsigned char>(c));
}

// The runs of punctuation and blanks of text (line feeds end them), in
// order.
std::vector<std::string_view> Runs(std::string_view text) {
  std::vector<std::string_view> runs;
  for (size_t i = 0; i < text.size();) {
    if (!IsRunByte(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsRunByte(text[end])) ++end;
    runs.push_back(text.substr(i, end - i));
    i = end;
  }
  return runs;
}

// A single blank is never taken as a separator: words are made of them.
bool CanSeparate(std::string_view run) { return run != " "; }

// Quizlet's own choices, best first: the one that splits every card at a
// single separator, then every card, then most cards (the others read as
// cards of one side); among equals, the one that makes more cards, then the
// first. A card separator other than the line feed counts only when the
// file holds it.
bool OfferedSeparators(std::string_view text, Separators* found) {
  static const Separators kOffered[] = {{"\t", "\n"}, {"\t", ";"}, {",", "\n"}, {",", ";"}};
  enum Fit { kNoFit, kMost, kEvery, kEveryOnce };
  Fit bestFit = kNoFit;
  size_t bestCards = 0;
  for (const Separators& offered : kOffered) {
    if (offered.card != "\n" && text.find(offered.card) == std::string_view::npos) continue;
    const std::vector<Piece> rows = SplitRows(text, offered.card);
    size_t split = 0, once = 0;
    for (const Piece& row : rows) {
      const size_t count = Count(text.substr(row.begin, row.end - row.begin), offered.term);
      split += count > 0;
      once += count == 1;
    }
    const Fit fit = rows.empty()              ? kNoFit
                    : once == rows.size()     ? kEveryOnce
                    : split == rows.size()    ? kEvery
                    : split * 2 > rows.size() ? kMost
                                              : kNoFit;
    if (fit > bestFit || (fit == bestFit && fit != kNoFit && rows.size() > bestCards)) {
      bestFit = fit;
      bestCards = rows.size();
      *found = offered;
    }
  }
  return bestFit != kNoFit;
}

// A term separator of the author's, for cards by lines: the longest run
// found exactly once on each line.
bool LineSeparator(std::string_view text, const std::vector<Piece>& lines, Separators* found) {
  std::string_view best;
  const std::vector<std::string_view> firstRuns =
      Runs(text.substr(lines[0].begin, lines[0].end - lines[0].begin));
  for (std::string_view run : firstRuns) {
    if (!CanSeparate(run) || run.size() <= best.size()) continue;
    bool onEachOnce = true;
    for (const Piece& line : lines) {
      const std::vector<std::string_view> runs = Runs(text.substr(line.begin, line.end - line.begin));
      onEachOnce = onEachOnce && std::count(runs.begin(), runs.end(), run) == 1;
    }
    if (onEachOnce) best = run;
  }
  if (best.empty()) return false;
  *found = {std::string(best), "\n"};
  return true;
}

// Both separators of the author's, on one line: two runs that alternate,
// the term's first.
bool AlternatingSeparators(std::string_view text, Separators* found) {
  const std::vector<std::string_view> runs = Runs(text);
  std::vector<std::string_view> distinct;
  for (std::string_view run : runs) {
    if (CanSeparate(run) && std::find(distinct.begin(), distinct.end(), run) == distinct.end() &&
        distinct.size() < kMostRunsTried) {
      distinct.push_back(run);
    }
  }
  for (std::string_view term : distinct) {
    for (std::string_view card : distinct) {
      if (term == card) continue;
      size_t terms = 0, seen = 0;
      bool alternate = true;
      for (std::string_view run : runs) {
        if (run != term && run != card) continue;
        alternate = alternate && run == (seen % 2 == 0 ? term : card);
        terms += run == term;
        ++seen;
      }
      if (alternate && terms >= 2) {
        *found = {std::string(term), std::string(card)};
        return true;
      }
    }
  }
  return false;
}

// The separators Quizlet's export was given, found from the file: one of
// its own choices, else the author's, by lines when the file has several.
bool FindSeparators(std::string_view text, Separators* found) {
  if (OfferedSeparators(text, found)) return true;
  const std::vector<Piece> lines = SplitRows(text, "\n");
  if (lines.size() > 1) return LineSeparator(text, lines, found);
  return AlternatingSeparators(text, found);
}

// Quizlet's cards: by the separators found, each split at the first
// separator between term and definition.
bool ReadQuizletCards(const std::string& text, const QuestionFile& file, SourceRefusals& refusals,
                      std::vector<Card>* cards) {
  Separators separators;
  if (!FindSeparators(text, &separators)) {
    return refusals.Fail({file.path, 1, 1}, Say(kWhere), Say(Msg::kCardsNoSeparator));
  }
  for (const Piece& row : SplitRows(text, separators.card)) {
    const size_t split = text.find(separators.term, row.begin);
    Card card{{}, row.begin};
    if (split < row.end) {
      const Piece term = TrimPiece(text, {row.begin, split});
      const Piece definition = TrimPiece(text, {split + separators.term.size(), row.end});
      card.fields.push_back({text.substr(term.begin, term.end - term.begin), term.begin});
      card.fields.push_back(
          {text.substr(definition.begin, definition.end - definition.begin), definition.begin});
    } else {
      card.fields.push_back({text.substr(row.begin, row.end - row.begin), row.begin});
    }
    cards->push_back(std::move(card));
  }
  return true;
}

}  // namespace

bool HasCardHeaders(std::string_view bytes) {
  for (size_t start = 0; start < bytes.size() && bytes[start] == '#';) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view value;
    if (!HeaderKey(TrimBlanks(bytes.substr(start, end - start)), &value).empty()) return true;
    start = end + 1;
  }
  return false;
}

void ReadCardQuestions(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz) {
  std::string text;
  ImportedText(file.bytes, &text);
  const TextPlaces places(text);
  auto spotAt = [&](size_t offset) -> SourceSpot {
    return {file.path, places.Line(offset), places.Column(offset)};
  };
  CardHeaders headers;
  if (!ReadHeaders(text, file, places, refusals, &headers)) return;
  std::vector<Card> cards;
  if (headers.any) {
    const char separator = headers.separator != 0 ? headers.separator : '\t';
    size_t badAt = 0;
    std::string why;
    if (!ReadNotes(text, headers.bodyStart, separator, &cards, &badAt, &why)) {
      refusals.Fail(spotAt(badAt), Say(kWhere), why);
      return;
    }
  } else if (!ReadQuizletCards(text, file, refusals, &cards)) {
    return;
  }
  const CardSide answerSide =
      file.answerSide.side.value_or(headers.any ? CardSide::kDefinition : CardSide::kTerm);
  const Markup markup = headers.html ? Markup::kHtml : Markup::kPlain;

  std::vector<QuizQuestion> questions;
  for (const Card& card : cards) {
    std::vector<const CardField*> sides;
    for (size_t column = 1; column <= card.fields.size(); ++column) {
      const auto& others = headers.otherColumns;
      if (std::find(others.begin(), others.end(), column) == others.end())
        sides.push_back(&card.fields[column - 1]);
    }
    if (sides.size() < 2) {
      refusals.Warn(spotAt(card.offset), Say(Msg::kSkippedQuestion), Say(Msg::kCardOneSide));
      continue;
    }
    const int number = static_cast<int>(questions.size()) + 1;
    const bool termAnswers = answerSide == CardSide::kTerm;
    const CardField& asked = *sides[termAnswers ? 1 : 0];
    const CardField& answered = *sides[termAnswers ? 0 : 1];
    QuizQuestion question;
    question.spot = spotAt(card.offset);
    bool removed = false;
    const std::pair<const char*, std::pair<std::string, size_t>> fields[] = {
        {"text", {std::string(TrimBlanks(WithoutMarkup(asked.text, markup, true, &removed))), asked.offset}},
        {"answer",
         {std::string(TrimBlanks(WithoutMarkup(answered.text, markup, false, &removed))), answered.offset}},
    };
    for (const auto& [key, value] : fields) {
      const SourceSpot spot = spotAt(value.second);
      question.spots[key] = spot;
      refusals.Convert(value.first, spot, SourceRefusals::Where(key, number), kSourceTextMax,
                       &(question.*FindQuestionKey(key)->field), true);
    }
    if (removed) {
      refusals.Warn(question.spot, SourceRefusals::Where("text", number),
                    Say(Msg::kMarkupTakenOut, {{"value", "HTML"}}));
    }
    CheckQuestion(refusals, *quiz, question, number);
    questions.push_back(std::move(question));
  }
  // Too many are refused, and kept all the same: each one's own problems
  // show at once.
  if (questions.size() > kSourceMaxQuestions) {
    refusals.Fail(questions[kSourceMaxQuestions].spot, Say(kWhere),
                  Say(Msg::kTooManyCards, {{"value", questions.size()}, {"limit", kSourceMaxQuestions}}));
  }
  for (QuizQuestion& question : questions) quiz->questions.push_back(std::move(question));
}
