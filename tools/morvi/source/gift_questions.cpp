#include "source/gift_questions.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "source/card_questions.h"
#include "source/imported_text.h"

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);
// What stands in a question's text where its answer block was, as in
// Moodle's "missing word" questions.
constexpr std::string_view kMissingWord = "_____";
// The weight of a fully right answer, in percent; an answer of a weight
// above 0 is accepted.
constexpr double kFullWeight = 100;
// The characters a backslash escapes; "\n" stands for a line break.
constexpr std::string_view kEscapable = "~=#{}:\\n";
constexpr std::string_view kComment = "//";
constexpr std::string_view kCategory = "$CATEGORY:";
constexpr std::string_view kTitleMark = "::";
constexpr std::string_view kGeneralFeedback = "####";
// What the messages name this reader's refusals by.
const Msg kWhere = Msg::kGift;

struct MarkerName {
  std::string_view name;
  Markup markup;
};

// The formats a text may name before it; [moodle] text may hold HTML.
constexpr MarkerName kMarkers[] = {{"[html]", Markup::kHtml},
                                   {"[moodle]", Markup::kHtml},
                                   {"[markdown]", Markup::kMarkdown},
                                   {"[plain]", Markup::kPlain}};

// One character of a question as GIFT reads it: its byte (a line break for
// "\n"), whether a backslash escaped it, and where it is in the text. The
// lines of a question are joined by an unescaped line feed.
struct Glyph {
  char byte;
  bool escaped;
  size_t offset;
};
using Glyphs = std::vector<Glyph>;

// The glyphs [begin, end) of a question.
struct Span {
  size_t begin;
  size_t end;
  bool empty() const { return begin >= end; }
};

bool IsMark(const Glyphs& g, size_t i, char c) { return i < g.size() && g[i].byte == c && !g[i].escaped; }

bool IsLayoutBlank(const Glyph& glyph) {
  return !glyph.escaped && (glyph.byte == ' ' || glyph.byte == '\t' || glyph.byte == '\n');
}

// The first unescaped c in s, or kNone.
size_t Find(const Glyphs& g, Span s, char c) {
  for (size_t i = s.begin; i < s.end; ++i) {
    if (IsMark(g, i, c)) return i;
  }
  return kNone;
}

// The first place in s where the unescaped characters of mark are, or kNone.
size_t Find(const Glyphs& g, Span s, std::string_view mark) {
  for (size_t i = s.begin; i + mark.size() <= s.end; ++i) {
    size_t k = 0;
    while (k < mark.size() && IsMark(g, i + k, mark[k])) ++k;
    if (k == mark.size()) return i;
  }
  return kNone;
}

Span Trim(const Glyphs& g, Span s) {
  while (!s.empty() && IsLayoutBlank(g[s.begin])) ++s.begin;
  while (!s.empty() && IsLayoutBlank(g[s.end - 1])) --s.end;
  return s;
}

// The text of s: escapes as their characters, "\n" a line break, the
// layout's line feeds and tabs as blanks.
std::string Text(const Glyphs& g, Span s) {
  std::string text;
  for (size_t i = s.begin; i < s.end; ++i) text.push_back(IsLayoutBlank(g[i]) ? ' ' : g[i].byte);
  return text;
}

// A number as GIFT writes weights and numeric answers: a sign, digits, a
// decimal point or comma.
bool ParseNumber(std::string_view text, double* value) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  double number = 0, scale = 0;
  bool digits = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      if (scale == 0) {
        number = number * 10 + (c - '0');
      } else {
        number += (c - '0') * scale;
        scale /= 10;
      }
    } else if ((c == '.' || c == ',') && scale == 0) {
      scale = 0.1;
    } else {
      return false;
    }
  }
  *value = negative ? -number : number;
  return digits;
}

// "50%", "33.3%": a weight for messages.
std::string WeightText(double weight) {
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", weight);
  return text;
}

// A format marker at the start of *s, read past; inherited when there is
// none. *name is the marker's when there is one.
Markup ReadMarker(const Glyphs& g, Span* s, Markup inherited, std::string_view* name) {
  *s = Trim(g, *s);
  for (const MarkerName& marker : kMarkers) {
    if (Find(g, {s->begin, s->begin + marker.name.size()}, marker.name) == s->begin &&
        s->begin + marker.name.size() <= s->end) {
      s->begin += marker.name.size();
      *name = marker.name;
      return marker.markup;
    }
  }
  return inherited;
}

// The questions of a text, each as its glyphs: blank lines end a question;
// comment and category lines are read past; each line is taken without its
// blanks at either end.
std::vector<Glyphs> QuestionBlocks(const std::string& text) {
  std::vector<Glyphs> blocks(1);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty()) {
      if (!blocks.back().empty()) blocks.emplace_back();
    } else if (trimmed.substr(0, kComment.size()) != kComment &&
               trimmed.substr(0, kCategory.size()) != kCategory) {
      const size_t at = start + static_cast<size_t>(trimmed.data() - line.data());
      Glyphs& glyphs = blocks.back();
      if (!glyphs.empty()) glyphs.push_back({'\n', false, at});
      for (size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == '\\' && i + 1 < trimmed.size() && kEscapable.find(trimmed[i + 1]) != kNone) {
          glyphs.push_back({trimmed[i + 1] == 'n' ? '\n' : trimmed[i + 1], true, at + i});
          ++i;
        } else {
          glyphs.push_back({trimmed[i], false, at + i});
        }
      }
    }
    start = end + 1;
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

// One answer of an answer block: its text, its feedback after '#', its
// weight in percent, and the glyph it starts at ('=' when it has one).
struct GiftAnswer {
  Span text;
  Span feedback;
  double weight;
  size_t at;
};

// The answers of a block's content: each after an unescaped '=', and the
// text before the first '=' when there is one ("{Paris}").
std::vector<GiftAnswer> SplitAnswers(const Glyphs& g, Span block) {
  std::vector<size_t> starts;
  for (size_t i = block.begin; i < block.end; ++i) {
    if (IsMark(g, i, '=')) starts.push_back(i);
  }
  std::vector<GiftAnswer> answers;
  auto add = [&](Span piece, size_t at) {
    GiftAnswer answer{{}, {kNone, kNone}, kFullWeight, at};
    piece = Trim(g, piece);
    if (!piece.empty() && IsMark(g, piece.begin, '%')) {
      const size_t end = Find(g, {piece.begin + 1, piece.end}, '%');
      double weight = 0;
      if (end != kNone && ParseNumber(Text(g, {piece.begin + 1, end}), &weight)) {
        answer.weight = weight;
        piece.begin = end + 1;
      }
    }
    const size_t hash = Find(g, piece, '#');
    answer.text = Trim(g, {piece.begin, hash == kNone ? piece.end : hash});
    if (hash != kNone) answer.feedback = {hash + 1, piece.end};
    answers.push_back(answer);
  };
  const Span first = Trim(g, {block.begin, starts.empty() ? block.end : starts[0]});
  if (!first.empty()) add(first, first.begin);
  for (size_t k = 0; k < starts.size(); ++k) {
    add({starts[k] + 1, k + 1 < starts.size() ? starts[k + 1] : block.end}, starts[k]);
  }
  return answers;
}

// Whether the block's text before any feedback is T, F, TRUE or FALSE.
bool IsTrueFalse(const Glyphs& g, Span block) {
  const size_t hash = Find(g, block, '#');
  std::string text = Text(g, Trim(g, {block.begin, hash == kNone ? block.end : hash}));
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text == "T" || text == "F" || text == "TRUE" || text == "FALSE";
}

class GiftReader {
 public:
  GiftReader(const QuestionFile& file, const std::string& text, SourceRefusals& refusals, QuizSource* quiz)
      : file_(file), places_(text), refusals_(refusals), quiz_(quiz) {}

  void ReadQuestion(const Glyphs& g);

  // The questions read into the quiz; too many are refused, and kept all
  // the same, so the checks see each one's own problems at once.
  void Finish() {
    if (questions_.size() > kSourceMaxQuestions) {
      refusals_.Fail(questions_[kSourceMaxQuestions].spot, Say(kWhere),
                     Say(Msg::kTooManyQuestions, {{"value", questions_.size()}, {"limit", kSourceMaxQuestions}}));
    }
    for (QuizQuestion& question : questions_) quiz_->questions.push_back(std::move(question));
  }

 private:
  SourceSpot SpotAt(const Glyphs& g, size_t i) const {
    const size_t offset = g[i < g.size() ? i : g.size() - 1].offset;
    return {file_.path, places_.Line(offset), places_.Column(offset)};
  }

  void Skip(const SourceSpot& spot, Msg kind) {
    refusals_.Warn(spot, Say(Msg::kSkippedQuestion), Say(Msg::kGiftSkip, {{"what", Say(kind)}}));
  }

  // The text of s without its markup; notes which marker took some out.
  std::string Part(const Glyphs& g, Span s, Markup markup, std::string_view marker, bool lineBreaks) {
    bool removed = false;
    std::string text(TrimBlanks(WithoutMarkup(Text(g, s), markup, lineBreaks, &removed)));
    if (removed && removedBy_.empty()) removedBy_ = marker;
    return text;
  }

  const QuestionFile& file_;
  TextPlaces places_;
  SourceRefusals& refusals_;
  QuizSource* quiz_;
  std::vector<QuizQuestion> questions_;
  std::string_view removedBy_;  // of the question being read: the marker whose markup was taken out
};

void GiftReader::ReadQuestion(const Glyphs& g) {
  const Span all = Trim(g, {0, g.size()});
  if (all.empty()) return;
  const SourceSpot questionSpot = SpotAt(g, all.begin);
  size_t begin = all.begin;
  if (Find(g, {begin, all.end}, kTitleMark) == begin) {
    const size_t close = Find(g, {begin + kTitleMark.size(), all.end}, kTitleMark);
    if (close == kNone) {
      refusals_.Fail(questionSpot, Say(kWhere), Say(Msg::kGiftTitleNotClosed));
      return;
    }
    begin = close + kTitleMark.size();
  }
  Span rest{begin, all.end};
  std::string_view marker;
  const Markup markup = ReadMarker(g, &rest, Markup::kPlain, &marker);
  const size_t open = Find(g, rest, '{');
  if (open == kNone) return Skip(questionSpot, Msg::kGiftDescription);
  const size_t close = Find(g, {open + 1, rest.end}, '}');
  if (close == kNone) {
    refusals_.Fail(SpotAt(g, open), Say(kWhere), Say(Msg::kGiftBlockNotClosed));
    return;
  }
  if (Find(g, {close + 1, rest.end}, '{') != kNone) {
    return Skip(questionSpot, Msg::kGiftTwoParts);
  }

  Span block{open + 1, close};
  Span general{kNone, kNone};
  const size_t hashes = Find(g, block, kGeneralFeedback);
  if (hashes != kNone) {
    general = {hashes + kGeneralFeedback.size(), block.end};
    block.end = hashes;
  }
  block = Trim(g, block);
  if (block.empty()) return Skip(questionSpot, Msg::kGiftEssay);
  const bool numeric = IsMark(g, block.begin, '#');
  if (numeric) {
    ++block.begin;
  } else if (Find(g, block, '~') != kNone) {
    return Skip(questionSpot, Msg::kGiftMultipleChoice);
  } else if (Find(g, block, '=') != kNone && Find(g, block, "->") != kNone) {
    return Skip(questionSpot, Msg::kGiftMatching);
  } else if (IsTrueFalse(g, block)) {
    return Skip(questionSpot, Msg::kGiftTrueFalse);
  }

  const std::vector<GiftAnswer> answers = SplitAnswers(g, block);
  size_t kept = kNone;
  for (size_t k = 0; k < answers.size() && kept == kNone; ++k) {
    if (answers[k].weight >= kFullWeight) kept = k;
  }
  // Failing that, the first of the best partly right ones.
  const bool fullyRight = kept != kNone;
  for (size_t k = 0; k < answers.size() && !fullyRight; ++k) {
    if (answers[k].weight > 0 && (kept == kNone || answers[k].weight > answers[kept].weight)) kept = k;
  }
  if (kept == kNone) return Skip(questionSpot, Msg::kGiftNoRightAnswer);
  Span keptText = answers[kept].text;
  if (numeric) {
    // An exact number: no range "low..high", no tolerance "value:margin"
    // other than 0.
    const size_t colon = Find(g, keptText, ':');
    double value = 0, margin = 0;
    if (colon != kNone) {
      if (!ParseNumber(Text(g, {colon + 1, keptText.end}), &margin)) margin = 1;
      keptText = Trim(g, {keptText.begin, colon});
    }
    if (Text(g, keptText).find("..") != std::string::npos || margin != 0) {
      return Skip(questionSpot, Msg::kGiftNumericRange);
    }
    if (!ParseNumber(Text(g, keptText), &value))
      return Skip(questionSpot, Msg::kGiftNumericNoNumber);
  }

  const int number = static_cast<int>(questions_.size()) + 1;
  removedBy_ = {};
  QuizQuestion question;
  question.spot = questionSpot;
  std::string text = Part(g, {rest.begin, open}, markup, marker, true);
  const std::string after = Part(g, {close + 1, rest.end}, markup, marker, true);
  if (!after.empty()) {
    const bool blankBefore = open > rest.begin && IsLayoutBlank(g[open - 1]);
    const bool blankAfter = close + 1 < rest.end && IsLayoutBlank(g[close + 1]);
    text += std::string(blankBefore && !text.empty() ? " " : "") + std::string(kMissingWord) +
            (blankAfter ? " " : "") + after;
  }
  const std::string answer = Part(g, keptText, markup, marker, false);
  std::string extra, extra2;
  Span feedback = answers[kept].feedback;
  if (feedback.begin != kNone) {
    std::string_view feedbackMarker = marker;
    const Markup feedbackMarkup = ReadMarker(g, &feedback, markup, &feedbackMarker);
    extra = Part(g, feedback, feedbackMarkup, feedbackMarker, true);
  }
  if (general.begin != kNone) {
    std::string_view generalMarker = marker;
    const Markup generalMarkup = ReadMarker(g, &general, markup, &generalMarker);
    extra2 = Part(g, general, generalMarkup, generalMarker, true);
  }

  const std::pair<const char*, std::pair<const std::string*, SourceSpot>> fields[] = {
      {"text", {&text, SpotAt(g, rest.begin)}},
      {"answer", {&answer, SpotAt(g, answers[kept].at)}},
      {"extra", {&extra, SpotAt(g, feedback.begin)}},
      {"extra2", {&extra2, SpotAt(g, general.begin)}},
  };
  for (const auto& [key, value] : fields) {
    const QuestionKey& field = *FindQuestionKey(key);
    if (value.first->empty() && !IsAnswerKey(field)) continue;
    question.spots[key] = value.second;
    refusals_.Convert(*value.first, value.second, SourceRefusals::Where(key, number), kSourceTextMax,
                      &(question.*field.field), true);
  }
  for (size_t k = 0; k < answers.size(); ++k) {
    if (k == kept || answers[k].weight <= 0) continue;
    refusals_.Warn(SpotAt(g, answers[k].at), SourceRefusals::Where("answer", number),
                   Say(Msg::kGiftAnswerDropped,
                       {{"value", Part(g, answers[k].text, markup, marker, false)}, {"answer", answer}}));
  }
  if (answers[kept].weight < kFullWeight) {
    refusals_.Warn(question.SpotOf("answer"), SourceRefusals::Where("answer", number),
                   Say(Msg::kGiftPartialAnswer, {{"answer", answer}, {"value", WeightText(answers[kept].weight)}}));
  }
  if (!removedBy_.empty()) {
    refusals_.Warn(questionSpot, SourceRefusals::Where("text", number),
                   Say(Msg::kMarkupTakenOut, {{"value", removedBy_}}));
  }
  CheckQuestion(refusals_, *quiz_, question, number);
  questions_.push_back(std::move(question));
}

}  // namespace

void ReadGiftQuestions(const QuestionFile& file, SourceRefusals& refusals, QuizSource* quiz) {
  std::string text;
  ImportedText(file.bytes, &text);
  GiftReader reader(file, text, refusals, quiz);
  for (const Glyphs& question : QuestionBlocks(text)) reader.ReadQuestion(question);
  reader.Finish();
}

bool LooksLikeGift(std::string_view bytes) {
  if (HasCardHeaders(bytes)) return false;
  int braceLines = 0, tabLines = 0;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = TrimBlanks(bytes.substr(start, end - start));
    if (line.substr(0, kComment.size()) == kComment || line.substr(0, kTitleMark.size()) == kTitleMark ||
        line.substr(0, kCategory.size()) == kCategory) {
      return true;
    }
    bool braces = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
      } else {
        braces = braces || line[i] == '{' || line[i] == '}';
      }
    }
    braceLines += braces;
    tabLines += line.find('\t') != std::string_view::npos;
    start = end + 1;
  }
  return braceLines > tabLines;
}
