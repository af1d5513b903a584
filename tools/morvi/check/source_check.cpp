/*
 * Collects the problems of a read quiz source as diagnostics. Checker walks the quiz's texts,
 * answers, rewards and pass mark and adds each finding through its private Findings base. It then
 * hands the quiz to CheckMedia and CheckPackage along with itself, and Take returns everything
 * gathered. CheckQuizSource runs the checker alone. ReadAndCheckQuizSource runs the source reader
 * first and, after a refusal, drops the checker findings that fall on a refused spot or on no
 * line. Both sort the result into file order, and HasError tells whether any diagnostic is an
 * error.
 */
#include "check/source_check.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "base/cp1252.h"
#include "check/findings.h"
#include "checking/grading.h"
#include "icon_group.h"
#include "images/picture_bytes.h"
#include "media/clips.h"
#include "media/picture_fitting.h"
#include "messages/messages.h"
#include "pack/lzw_encoder.h"
#include "pack/packer.h"
#include "page/clip_format.h"
#include "source/source_reading.h"

namespace {

// Keeps only a reference to the quiz, so the quiz must outlive Run; the callers below build a
// Checker, run it once and discard it.
class Checker : Findings {
 public:
  explicit Checker(const QuizSource& quiz) : quiz_(quiz) {}

  // A quiz with no questions still goes through every other check, its per-question loops simply
  // doing nothing; the order of the checks does not matter for the output, since both callers sort
  // it afterwards.
  std::vector<Diagnostic> Run() {
    if (quiz_.questions.empty()) {
      Add(quiz_.spot, Severity::kError, Say(Msg::kNoQuestion));
    }
    CheckTexts();
    CheckUnshownTexts();
    CheckAnswers();
    CheckRewards();
    if (quiz_.passMark == 0)
      Add(quiz_.SpotOf("pass_mark"), Severity::kWarning, "pass_mark", Say(Msg::kPassMarkZero));
    // The media and package checks come after the text checks and are handed this checker itself.
    CheckMedia(quiz_, this);
    CheckPackage(quiz_, this);
    return Take();
  }

 private:
  // Markup the player shows as typed, and control characters it shows as
  // boxes or not at all.
  void CheckText(const std::string& text, const SourceSpot& spot, const std::string& where, bool lineBreaks) {
    // Stops at the first offending byte with one warning, so a text with several control
    // characters is reported once, and its markup and entities are then not examined; bytes are
    // read unsigned so values above 0x7F compare as written.
    for (unsigned char c : text) {
      const bool lineBreak = c == '\n' || c == '\r';
      const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
      // Example: with lineBreaks false, '\n' (0x0A) is below 0x20 and warns; with lineBreaks true
      // it passes; a tab (0x09) warns either way, as does 0x7F or any byte in the undefined list.
      if ((c < 0x20 && !(lineBreaks && lineBreak)) || c == 0x7F || undefined) {
        Add(spot, Severity::kWarning, where, Say(Msg::kControlCharacter, {{"value", CodePointName(c)}}));
        return;
      }
    }
    // Only the first '<' is examined; it counts as markup when a letter or '/' follows it and some
    // '>' comes later. So "a < b" and "<3" pass while "x <b> y" warns.
    const size_t open = text.find('<');
    if (open != std::string::npos && open + 1 < text.size() &&
        (std::isalpha(static_cast<unsigned char>(text[open + 1])) || text[open + 1] == '/') &&
        text.find('>', open) != std::string::npos) {
      Add(spot, Severity::kWarning, where, Say(Msg::kMarkup));
      return;
    }
    // Likewise only the first '&': one or more letters, digits or '#' followed by ';' is an
    // entity, so "&amp;" and "&#233;" warn while "R&D" and "& ;" do not.
    const size_t amp = text.find('&');
    if (amp != std::string::npos) {
      size_t end = amp + 1;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '#'))
        ++end;
      if (end > amp + 1 && end < text.size() && text[end] == ';') {
        Add(spot, Severity::kWarning, where, Say(Msg::kCharacterEntity));
      }
    }
  }

  // Quiz-level keys and question fields allow line breaks, labels and rewards do not; every label
  // shares the labels key's spot and every reward the rewards key's, so their findings differ only
  // in the where text, a reward being named by its 1-based number.
  void CheckTexts() {
    const std::pair<const char*, const std::string*> texts[] = {{"title", &quiz_.title},
                                                                {"author", &quiz_.author},
                                                                {"description", &quiz_.description},
                                                                {"credits", &quiz_.credits}};
    for (const auto& [key, text] : texts) CheckText(*text, quiz_.SpotOf(key), key, true);
    for (const std::string& label : quiz_.labels) CheckText(label, quiz_.SpotOf("labels"), "labels", false);
    for (size_t i = 0; i < quiz_.rewards.size(); ++i) {
      CheckText(quiz_.rewards[i], quiz_.SpotOf("rewards"), Say(Msg::kRewardNumber, {{"value", i + 1}}),
                false);
    }
    for (size_t i = 0; i < quiz_.questions.size(); ++i) {
      const QuizQuestion& q = quiz_.questions[i];
      const int number = static_cast<int>(i) + 1;
      const std::pair<const char*, const std::string*> fields[] = {
          {"text", &q.text}, {"extra", &q.extra}, {"extra2", &q.extra2}};
      for (const auto& [key, text] : fields) CheckText(*text, q.SpotOf(key), Question(number, key), true);
    }
  }

  // A length over kTypableAnswerMax is an error and an empty answer a warning, and either ends the
  // check at once. Otherwise CheckText's findings come first, followed by independent checks that
  // each add at most one warning.
  void CheckAnswer(const std::string& answer, const SourceSpot& spot, const std::string& where) {
    if (answer.size() > kTypableAnswerMax) {
      Add(spot, Severity::kError, where,
          Say(Msg::kAnswerTooLong, {{"value", answer.size()}, {"limit", kTypableAnswerMax}}));
      return;
    }
    if (answer.empty()) {
      Add(spot, Severity::kWarning, where, Say(Msg::kAnswerEmpty));
      return;
    }
    // Answers pass lineBreaks false, so any newline inside an answer is warned about.
    CheckText(answer, spot, where, false);
    static constexpr char kCurly[] = "\x91\x92\x93\x94\x82\x84\xAB\xBB";  // ‘ ’ “ ” ‚ „ « »
    if (answer.find_first_of(kCurly) != std::string::npos) {
      Add(spot, Severity::kWarning, where, Say(Msg::kCurlyQuote));
    }
    if (answer.find("  ") != std::string::npos) {
      Add(spot, Severity::kWarning, where, Say(Msg::kTwoBlanks));
    }
    if (answer.find('!') != std::string::npos) {
      Add(spot, Severity::kWarning, where, Say(Msg::kExclamation));
    }
    // Numeric means at least one digit and nothing but digits, blanks and . , : / -. So "12:30" is
    // numeric, while "1st" and a lone "-" are not; it warns only when longer than kShortAnswer.
    const bool numeric = answer.find_first_of("0123456789") != std::string::npos &&
                         answer.find_first_not_of("0123456789 .,:/-") == std::string::npos;
    if (numeric && answer.size() > kShortAnswer) {
      Add(spot, Severity::kWarning, where, Say(Msg::kNumericAnswer));
    }
  }

  // The second answer is examined only when answersPerQuestion is 2. Each examined answer is
  // checked on its own, collected for the short-answer note, and compared across questions after
  // case and accent folding.
  void CheckAnswers() {
    std::map<std::string, int> firstByFolded;  // a folded answer, the first question giving it
    std::string shortOnes;                     // the questions with a short answer, each once
    // Both answers of a question are visited one after the other, so comparing with lastShort
    // keeps a question listed only once in shortOnes even when both its answers are short.
    int lastShort = 0;
    const SourceSpot* firstShort = nullptr;
    for (size_t i = 0; i < quiz_.questions.size(); ++i) {
      const QuizQuestion& q = quiz_.questions[i];
      const int number = static_cast<int>(i) + 1;
      const bool two = quiz_.answersPerQuestion == 2;
      std::pair<const char*, const std::string*> answers[] = {{"answer", &q.answer},
                                                              {"second_answer", &q.secondAnswer}};
      for (const auto& [key, answer] : answers) {
        if (answer == &q.secondAnswer && !two) continue;
        const SourceSpot& spot = q.SpotOf(key);
        CheckAnswer(*answer, spot, Question(number, key));
        // Empty answers are left out of the short ones; CheckAnswer has already warned about them.
        if (!answer->empty() && answer->size() <= kShortAnswer) {
          if (firstShort == nullptr) firstShort = &spot;
          if (lastShort != number) AddNumber(&shortOnes, static_cast<size_t>(number));
          lastShort = number;
        }
        const std::string folded = FoldCaseAndAccents(*answer);
        // emplace keeps the number of the first question giving a folded text, and every later
        // answer that folds to it is compared against that question.
        const auto [seen, fresh] = firstByFolded.emplace(folded, number);
        // Matches within the same question are left to the first-versus-second check after this
        // loop.
        if (!fresh && seen->second != number) {
          const QuizQuestion& other = quiz_.questions[static_cast<size_t>(seen->second) - 1];
          // It warns only when the earlier question has no answer spelled exactly the same.
          // Question 1 "Paris" and question 4 "paris" warn at 4, while a second "Paris" at 4 does
          // not, because it is identical rather than differing by case.
          if (other.answer != *answer && other.secondAnswer != *answer) {
            Add(spot, Severity::kWarning, Question(number, key),
                Say(Msg::kDiffersByCase, {{"question", seen->second}}));
          }
        }
      }
      // The two answers of one question folding alike warns at the second, unless the first is
      // empty.
      if (two && !q.answer.empty() && FoldCaseAndAccents(q.answer) == FoldCaseAndAccents(q.secondAnswer)) {
        Add(q.SpotOf("second_answer"), Severity::kWarning, Question(number, "second_answer"),
            Say(Msg::kSameAsFirst));
      }
    }
    // All short answers are summed up in one note at the first one's spot, listing the question
    // numbers, rather than in one finding per answer.
    if (firstShort != nullptr) {
      Add(*firstShort, Severity::kNote,
          Say(Msg::kShortAnswers, {{"limit", kShortAnswer}, {"value", shortOnes}}));
    }
  }

  // The questions (numbered from 1, listed "1, 2, 3") whose text at key
  // is not empty, and the spot of the first; null when there is none.
  const SourceSpot* Holding(std::string QuizQuestion::*text, const char* key, std::string* numbers) const {
    const SourceSpot* first = nullptr;
    for (size_t i = 0; i < quiz_.questions.size(); ++i) {
      const QuizQuestion& q = quiz_.questions[i];
      // AddNumber appends to numbers, so callers clear it between uses.
      if ((q.*text).empty()) continue;
      if (first == nullptr) first = &q.SpotOf(key);
      AddNumber(numbers, i + 1);
    }
    return first;
  }

  // Texts the player shows nowhere, each said once, naming the questions:
  // question texts outside text rows, extra texts outside picture, audio
  // and video rows or with a type that shows none, every extra2, and the
  // word count of a text quiz.
  void CheckUnshownTexts() {
    const QuestionType type = quiz_.questionType;
    // Messages name the question type by its numeric value.
    const std::string typeName = std::to_string(static_cast<int>(type));
    const bool textRows = quiz_.mode == QuizMode::kText;
    std::string numbers;
    if (!textRows) {
      // Question texts count as unshown only outside text mode.
      if (const SourceSpot* first = Holding(&QuizQuestion::text, "text", &numbers)) {
        Add(*first, Severity::kWarning, Say(Msg::kTextNotShown, {{"value", numbers}}));
      }
    }
    // For these five types an extra text is unshown only in text mode; for any other type it is
    // unshown in every mode.
    const bool typeShowsExtra =
        type == QuestionType::kRevealText || type == QuestionType::kRevealTextAndPicture ||
        type == QuestionType::kRevealAllAtEnd || type == QuestionType::kWordCountThenText ||
        type == QuestionType::kShownThenAllAtEnd;
    numbers.clear();
    if (const SourceSpot* first = Holding(&QuizQuestion::extra, "extra", &numbers)) {
      if (!typeShowsExtra) {
        Add(*first, Severity::kWarning,
            Say(Msg::kExtraNotShownByType, {{"value", typeName}, {"question", numbers}}));
      } else if (textRows) {
        Add(*first, Severity::kWarning,
            Say(Msg::kExtraNotShownInText, {{"value", typeName}, {"question", numbers}}));
      }
    }
    numbers.clear();
    // Any extra2 is reported, whatever the mode or type.
    if (const SourceSpot* first = Holding(&QuizQuestion::extra2, "extra2", &numbers)) {
      Add(*first, Severity::kWarning, Say(Msg::kExtra2NotShown, {{"question", numbers}}));
    }
    if (textRows && ShowsWordCount(type)) {
      Add(quiz_.SpotOf("question_type"), Severity::kWarning,
          Say(Msg::kWordCountNotShown, {{"value", typeName}}));
    }
  }

  // No rewards at all passes, as do more rewards than questions; 3 rewards for 5 questions warns,
  // citing 3 and 5.
  void CheckRewards() {
    if (!quiz_.rewards.empty() && quiz_.rewards.size() < quiz_.questions.size()) {
      Add(quiz_.SpotOf("rewards"), Severity::kWarning,
          Say(Msg::kFewRewards, {{"value", quiz_.rewards.size()}, {"limit", quiz_.questions.size()}}));
    }
  }

  const QuizSource& quiz_;
};

// Spots match only when file, line and column are all equal.
bool SameSpot(const SourceSpot& a, const SourceSpot& b) {
  return a.file == b.file && a.line == b.line && a.column == b.column;
}

}  // namespace

std::vector<Diagnostic> CheckQuizSource(const QuizSource& quiz) {
  std::vector<Diagnostic> found = Checker(quiz).Run();
  InFileOrder(&found);
  return found;
}

std::vector<Diagnostic> ReadAndCheckQuizSource(const std::string& path, QuizSource* quiz) {
  std::vector<Diagnostic> found;
  // ReadQuizSource fills quiz and puts its own diagnostics in found; when it succeeds, every
  // checker finding is appended.
  if (ReadQuizSource(path, quiz, &found)) {
    for (Diagnostic& finding : Checker(*quiz).Run()) found.push_back(std::move(finding));
  } else {
    // What was read despite a refusal is checked too, so every problem
    // shows at once; but a key or cell already refused, and the quiz as a
    // whole, are not judged again on what the reader left of them.
    std::vector<Diagnostic> refusals;
    for (const Diagnostic& diagnostic : found) {
      // Only the reader's errors count as refusals; its warnings suppress nothing.
      if (diagnostic.severity == Severity::kError) refusals.push_back(diagnostic);
    }
    for (Diagnostic& finding : Checker(*quiz).Run()) {
      bool refused = finding.spot.line == 0;
      // Only an exact spot match drops a finding; one at another column of the same line is kept.
      for (const Diagnostic& refusal : refusals) refused = refused || SameSpot(refusal.spot, finding.spot);
      if (!refused) found.push_back(std::move(finding));
    }
  }
  InFileOrder(&found);
  return found;
}

bool HasError(const std::vector<Diagnostic>& diagnostics) {
  for (const Diagnostic& diagnostic : diagnostics) {
    if (diagnostic.severity == Severity::kError) return true;
  }
  return false;
}
