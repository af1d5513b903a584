#include "source/gift_questions.h"

#include <string>
#include <vector>

#include "messages/messages.h"
#include "source/card_questions.h"
#include "source/gift_glyphs.h"
#include "source/imported_text.h"

using namespace gift;

namespace {

// What stands in a question's text where its answer block was, as in
// Moodle's "missing word" questions.
constexpr std::string_view kMissingWord = "_____";
constexpr std::string_view kTitleMark = "::";
constexpr std::string_view kGeneralFeedback = "####";
// What the messages name this reader's refusals by.
const Msg kWhere = Msg::kGift;

// Where the parts of a question lie among its glyphs.
struct GiftParts {
  Span rest;  // the question after its title
  Markup markup = Markup::kPlain;
  std::string_view marker;  // that named the markup, if one did
  size_t open = kNone;      // the braces of the answer block
  size_t close = kNone;
  Span block{kNone, kNone};    // the answers, without the general feedback
  Span general{kNone, kNone};  // the general feedback; begin is kNone without one
  bool numeric = false;
};

// The answer kept as the right one: the first fully right, failing that
// the first of the best partly right ones; kNone when none is right.
size_t KeptAnswer(const std::vector<GiftAnswer>& answers) {
  size_t kept = kNone;
  for (size_t k = 0; k < answers.size() && kept == kNone; ++k) {
    if (answers[k].weight >= kFullWeight) kept = k;
  }
  const bool fullyRight = kept != kNone;
  for (size_t k = 0; k < answers.size() && !fullyRight; ++k) {
    if (answers[k].weight > 0 && (kept == kNone || answers[k].weight > answers[kept].weight)) kept = k;
  }
  return kept;
}

// Whether the block, not a numeric one, is of a kind of question that is
// not read, and which.
bool UnreadKind(const Glyphs& g, Span block, Msg* kind) {
  if (Find(g, block, '~') != kNone) {
    *kind = Msg::kGiftMultipleChoice;
  } else if (Find(g, block, '=') != kNone && Find(g, block, "->") != kNone) {
    *kind = Msg::kGiftMatching;
  } else if (IsTrueFalse(g, block)) {
    *kind = Msg::kGiftTrueFalse;
  } else {
    return false;
  }
  return true;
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
      refusals_.Fail(
          questions_[kSourceMaxQuestions].spot, Say(kWhere),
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

  // Each step of reading a question returns false when the question was
  // skipped or refused, having said why.
  bool FindBlock(const Glyphs& g, Span all, const SourceSpot& spot, GiftParts* parts);
  bool ReadBlock(const Glyphs& g, const SourceSpot& spot, GiftParts* parts);
  bool ExactNumber(const Glyphs& g, const SourceSpot& spot, Span* keptText);
  std::string QuestionText(const Glyphs& g, const GiftParts& parts);
  std::string FeedbackText(const Glyphs& g, Span* feedback, const GiftParts& parts);
  void AddQuestion(const Glyphs& g, const SourceSpot& spot, const GiftParts& parts,
                   const std::vector<GiftAnswer>& answers, size_t kept, Span keptText);
  void WarnOfAnswers(const Glyphs& g, const GiftParts& parts, const std::vector<GiftAnswer>& answers,
                     size_t kept, const std::string& answer, const QuizQuestion& question, int number);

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
  const SourceSpot spot = SpotAt(g, all.begin);
  GiftParts parts;
  if (!FindBlock(g, all, spot, &parts) || !ReadBlock(g, spot, &parts)) return;
  const std::vector<GiftAnswer> answers = SplitAnswers(g, parts.block);
  const size_t kept = KeptAnswer(answers);
  if (kept == kNone) return Skip(spot, Msg::kGiftNoRightAnswer);
  Span keptText = answers[kept].text;
  if (parts.numeric && !ExactNumber(g, spot, &keptText)) return;
  AddQuestion(g, spot, parts, answers, kept, keptText);
}

// The question past its title and its marker, and the one answer block in it.
bool GiftReader::FindBlock(const Glyphs& g, Span all, const SourceSpot& spot, GiftParts* parts) {
  size_t begin = all.begin;
  if (Find(g, {begin, all.end}, kTitleMark) == begin) {
    const size_t close = Find(g, {begin + kTitleMark.size(), all.end}, kTitleMark);
    if (close == kNone) {
      refusals_.Fail(spot, Say(kWhere), Say(Msg::kGiftTitleNotClosed));
      return false;
    }
    begin = close + kTitleMark.size();
  }
  parts->rest = {begin, all.end};
  parts->markup = ReadMarker(g, &parts->rest, Markup::kPlain, &parts->marker);
  const Span rest = parts->rest;
  parts->open = Find(g, rest, '{');
  if (parts->open == kNone) {
    Skip(spot, Msg::kGiftDescription);
    return false;
  }
  parts->close = Find(g, {parts->open + 1, rest.end}, '}');
  if (parts->close == kNone) {
    refusals_.Fail(SpotAt(g, parts->open), Say(kWhere), Say(Msg::kGiftBlockNotClosed));
    return false;
  }
  if (Find(g, {parts->close + 1, rest.end}, '{') != kNone) {
    Skip(spot, Msg::kGiftTwoParts);
    return false;
  }
  return true;
}

// The block's general feedback set apart, and the kinds of question that
// are not read told of.
bool GiftReader::ReadBlock(const Glyphs& g, const SourceSpot& spot, GiftParts* parts) {
  Span block{parts->open + 1, parts->close};
  const size_t hashes = Find(g, block, kGeneralFeedback);
  if (hashes != kNone) {
    parts->general = {hashes + kGeneralFeedback.size(), block.end};
    block.end = hashes;
  }
  parts->block = Trim(g, block);
  if (parts->block.empty()) {
    Skip(spot, Msg::kGiftEssay);
    return false;
  }
  parts->numeric = IsMark(g, parts->block.begin, '#');
  if (parts->numeric) {
    ++parts->block.begin;
    return true;
  }
  Msg kind = Msg::kGiftMultipleChoice;
  if (!UnreadKind(g, parts->block, &kind)) return true;
  Skip(spot, kind);
  return false;
}

// An exact number: no range "low..high", no tolerance "value:margin" other
// than 0. keptText loses its margin.
bool GiftReader::ExactNumber(const Glyphs& g, const SourceSpot& spot, Span* keptText) {
  const size_t colon = Find(g, *keptText, ':');
  double value = 0, margin = 0;
  if (colon != kNone) {
    if (!ParseNumber(Text(g, {colon + 1, keptText->end}), &margin)) margin = 1;
    *keptText = Trim(g, {keptText->begin, colon});
  }
  if (Text(g, *keptText).find("..") != std::string::npos || margin != 0) {
    Skip(spot, Msg::kGiftNumericRange);
    return false;
  }
  if (!ParseNumber(Text(g, *keptText), &value)) {
    Skip(spot, Msg::kGiftNumericNoNumber);
    return false;
  }
  return true;
}

// The text around the answer block; a block amid the text leaves a missing
// word in its place.
std::string GiftReader::QuestionText(const Glyphs& g, const GiftParts& parts) {
  const Span rest = parts.rest;
  std::string text = Part(g, {rest.begin, parts.open}, parts.markup, parts.marker, true);
  const std::string after = Part(g, {parts.close + 1, rest.end}, parts.markup, parts.marker, true);
  if (!after.empty()) {
    const bool blankBefore = parts.open > rest.begin && IsLayoutBlank(g[parts.open - 1]);
    const bool blankAfter = parts.close + 1 < rest.end && IsLayoutBlank(g[parts.close + 1]);
    text += std::string(blankBefore && !text.empty() ? " " : "") + std::string(kMissingWord) +
            (blankAfter ? " " : "") + after;
  }
  return text;
}

// A feedback's text, in the markup its own marker names, else the
// question's; empty without one. feedback loses its marker.
std::string GiftReader::FeedbackText(const Glyphs& g, Span* feedback, const GiftParts& parts) {
  if (feedback->begin == kNone) return {};
  std::string_view marker = parts.marker;
  const Markup markup = ReadMarker(g, feedback, parts.markup, &marker);
  return Part(g, *feedback, markup, marker, true);
}

void GiftReader::AddQuestion(const Glyphs& g, const SourceSpot& spot, const GiftParts& parts,
                             const std::vector<GiftAnswer>& answers, size_t kept, Span keptText) {
  const int number = static_cast<int>(questions_.size()) + 1;
  removedBy_ = {};
  QuizQuestion question;
  question.spot = spot;
  const std::string text = QuestionText(g, parts);
  const std::string answer = Part(g, keptText, parts.markup, parts.marker, false);
  Span feedback = answers[kept].feedback;
  const std::string extra = FeedbackText(g, &feedback, parts);
  Span general = parts.general;
  const std::string extra2 = FeedbackText(g, &general, parts);

  const std::pair<const char*, std::pair<const std::string*, SourceSpot>> fields[] = {
      {"text", {&text, SpotAt(g, parts.rest.begin)}},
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
  WarnOfAnswers(g, parts, answers, kept, answer, question, number);
  CheckQuestion(refusals_, *quiz_, question, number);
  questions_.push_back(std::move(question));
}

// The right answers dropped, a kept answer only partly right, and markup
// taken out of the question.
void GiftReader::WarnOfAnswers(const Glyphs& g, const GiftParts& parts,
                               const std::vector<GiftAnswer>& answers, size_t kept, const std::string& answer,
                               const QuizQuestion& question, int number) {
  for (size_t k = 0; k < answers.size(); ++k) {
    if (k == kept || answers[k].weight <= 0) continue;
    refusals_.Warn(
        SpotAt(g, answers[k].at), SourceRefusals::Where("answer", number),
        Say(Msg::kGiftAnswerDropped,
            {{"value", Part(g, answers[k].text, parts.markup, parts.marker, false)}, {"answer", answer}}));
  }
  if (answers[kept].weight < kFullWeight) {
    refusals_.Warn(
        question.SpotOf("answer"), SourceRefusals::Where("answer", number),
        Say(Msg::kGiftPartialAnswer, {{"answer", answer}, {"value", WeightText(answers[kept].weight)}}));
  }
  if (!removedBy_.empty()) {
    refusals_.Warn(question.spot, SourceRefusals::Where("text", number),
                   Say(Msg::kMarkupTakenOut, {{"value", removedBy_}}));
  }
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
