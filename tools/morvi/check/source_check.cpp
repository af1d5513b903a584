#include "check/source_check.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "base/cp1252.h"
#include "base/files.h"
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

// The head of a picture file that holds its size in any file a camera or
// an editor writes (a JPEG's frame header comes after its metadata and
// thumbnail); the whole file is read when the head does not tell.
constexpr size_t kPictureHead = 256 * 1024;
// Enough of a clip for RecogniseClip and FormatOfClip.
constexpr size_t kClipHead = 64;
// A picture shown at less than this share of its box's area shows small.
constexpr double kSmallShare = 0.5;

class Checker {
 public:
  explicit Checker(const QuizSource& quiz) : quiz_(quiz) {}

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
    CheckMedia();
    CheckPackage();
    return std::move(found_);
  }

 private:
  void Add(const SourceSpot& spot, Severity severity, const std::string& message) {
    found_.push_back({spot, severity, message});
  }
  // The message about what where names ("question 3: answer").
  void Add(const SourceSpot& spot, Severity severity, const std::string& where, const std::string& message) {
    Add(spot, severity, Say(Msg::kAbout, {{"what", where}, {"message", message}}));
  }

  static std::string Question(int number, const char* key) {
    return Say(Msg::kQuestionKey, {{"question", number}, {"key", key}});
  }

  // Question numbers listed "1, 2, 3".
  static void AddNumber(std::string* numbers, size_t number) {
    if (!numbers->empty()) *numbers += Say(Msg::kListSeparator);
    *numbers += std::to_string(number);
  }

  // Markup the player shows as typed, and control characters it shows as
  // boxes or not at all.
  void CheckText(const std::string& text, const SourceSpot& spot, const std::string& where, bool lineBreaks) {
    for (unsigned char c : text) {
      const bool lineBreak = c == '\n' || c == '\r';
      const bool undefined = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
      if ((c < 0x20 && !(lineBreaks && lineBreak)) || c == 0x7F || undefined) {
        Add(spot, Severity::kWarning, where, Say(Msg::kControlCharacter, {{"value", CodePointName(c)}}));
        return;
      }
    }
    const size_t open = text.find('<');
    if (open != std::string::npos && open + 1 < text.size() &&
        (std::isalpha(static_cast<unsigned char>(text[open + 1])) || text[open + 1] == '/') &&
        text.find('>', open) != std::string::npos) {
      Add(spot, Severity::kWarning, where, Say(Msg::kMarkup));
      return;
    }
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
    const bool numeric = answer.find_first_of("0123456789") != std::string::npos &&
                         answer.find_first_not_of("0123456789 .,:/-") == std::string::npos;
    if (numeric && answer.size() > kShortAnswer) {
      Add(spot, Severity::kWarning, where, Say(Msg::kNumericAnswer));
    }
  }

  void CheckAnswers() {
    std::map<std::string, int> firstByFolded;  // a folded answer, the first question giving it
    std::string shortOnes;                     // the questions with a short answer, each once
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
        if (!answer->empty() && answer->size() <= kShortAnswer) {
          if (firstShort == nullptr) firstShort = &spot;
          if (lastShort != number) AddNumber(&shortOnes, static_cast<size_t>(number));
          lastShort = number;
        }
        const std::string folded = FoldCaseAndAccents(*answer);
        const auto [seen, fresh] = firstByFolded.emplace(folded, number);
        if (!fresh && seen->second != number) {
          const QuizQuestion& other = quiz_.questions[static_cast<size_t>(seen->second) - 1];
          if (other.answer != *answer && other.secondAnswer != *answer) {
            Add(spot, Severity::kWarning, Question(number, key),
                Say(Msg::kDiffersByCase, {{"question", seen->second}}));
          }
        }
      }
      if (two && !q.answer.empty() && FoldCaseAndAccents(q.answer) == FoldCaseAndAccents(q.secondAnswer)) {
        Add(q.SpotOf("second_answer"), Severity::kWarning, Question(number, "second_answer"),
            Say(Msg::kSameAsFirst));
      }
    }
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
    const std::string typeName = std::to_string(static_cast<int>(type));
    const bool textRows = quiz_.mode == QuizMode::kText;
    std::string numbers;
    if (!textRows) {
      if (const SourceSpot* first = Holding(&QuizQuestion::text, "text", &numbers)) {
        Add(*first, Severity::kWarning, Say(Msg::kTextNotShown, {{"value", numbers}}));
      }
    }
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
    if (const SourceSpot* first = Holding(&QuizQuestion::extra2, "extra2", &numbers)) {
      Add(*first, Severity::kWarning, Say(Msg::kExtra2NotShown, {{"question", numbers}}));
    }
    if (textRows && ShowsWordCount(type)) {
      Add(quiz_.SpotOf("question_type"), Severity::kWarning,
          Say(Msg::kWordCountNotShown, {{"value", typeName}}));
    }
  }

  void CheckRewards() {
    if (!quiz_.rewards.empty() && quiz_.rewards.size() < quiz_.questions.size()) {
      Add(quiz_.SpotOf("rewards"), Severity::kWarning,
          Say(Msg::kFewRewards, {{"value", quiz_.rewards.size()}, {"limit", quiz_.questions.size()}}));
    }
  }

  // The size of the picture at path as it shows; false (with an error
  // added) when it is missing, no picture, or does not hold its whole
  // picture. A file larger than its head is read whole only when the head
  // does not tell its size, or its last bytes are not how a whole picture
  // of its format ends.
  bool PictureFileSize(const std::string& path, const SourceSpot& spot, const std::string& where, int* width,
                       int* height) {
    std::vector<uint8_t> head, tail;
    if (!ReadFileEnds(path, kPictureHead, kPictureEndBytes, &head, &tail)) {
      Add(spot, Severity::kError, where, Say(Msg::kCannotRead, {{"file", path}}));
      return false;
    }
    if (head.empty()) {
      Add(spot, Severity::kError, where, Say(Msg::kFileEmpty, {{"file", path}}));
      return false;
    }
    const bool headIsAll = tail.empty();
    std::vector<uint8_t> whole;
    auto all = [&]() -> const std::vector<uint8_t>& {
      std::string unused;
      if (!headIsAll && whole.empty()) ReadWholeFile(path, &whole, &unused);
      return headIsAll ? head : whole;
    };
    if (!PictureSize(head, width, height) && (headIsAll || !PictureSize(all(), width, height))) {
      Add(spot, Severity::kError, where,
          Say(Msg::kNoPicture, {{"file", path}, {"value", kReadPictureFormats}}));
      return false;
    }
    if (!headIsAll && PictureEndsWhole(SniffPictureFormat(head), tail)) return true;
    const std::string damage = PictureDamage(all());
    if (damage.empty()) return true;
    Add(spot, Severity::kError, where, Say(Msg::kFileProblem, {{"file", path}, {"message", damage}}));
    return false;
  }

  void CheckShape(int width, int height, int boxWidth, int boxHeight, const SourceSpot& spot,
                  const std::string& where) {
    const FittedSize shown = FitToBox(width, height, boxWidth, boxHeight);
    if (static_cast<double>(shown.width) * shown.height < kSmallShare * boxWidth * boxHeight) {
      Add(spot, Severity::kWarning, where,
          Say(Msg::kPictureShowsSmall,
              {{"picture", Say(Msg::kSize, {{"width", width}, {"height", height}})},
               {"shown", Say(Msg::kSize, {{"width", shown.width}, {"height", shown.height}})},
               {"box", Say(Msg::kSize, {{"width", boxWidth}, {"height", boxHeight}})}}));
    }
  }

  void CheckClip(const std::string& path, const SourceSpot& spot, const std::string& where) {
    std::vector<uint8_t> head;
    if (!ReadFileHead(path, kClipHead, &head))
      return Add(spot, Severity::kError, where, Say(Msg::kCannotRead, {{"file", path}}));
    if (head.empty()) return Add(spot, Severity::kError, where, Say(Msg::kFileEmpty, {{"file", path}}));
    std::string why;
    if (!ClipIsPlayable(head, &why))
      Add(spot, Severity::kError, where, Say(Msg::kFileProblem, {{"file", path}, {"message", why}}));
  }

  // The icon as build puts it in the program: its images replace an icon
  // group, here one of a single image.
  void CheckIcon() {
    std::vector<uint8_t> ico;
    std::string why;
    if (!ReadWholeFile(quiz_.icon, &ico, &why) || ico.empty()) {
      return Add(quiz_.SpotOf("icon"), Severity::kError, "icon",
                 Say(Msg::kCannotRead, {{"file", quiz_.icon}}));
    }
    constexpr uint16_t kGroup = 1;
    Resource group;
    group.type = ResourceName::Id(kRtGroupIcon);
    group.name = ResourceName::Id(kGroup);
    group.bytes = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kGroup, 0};  // GRPICONDIR, one entry
    std::vector<Resource> resources = {group};
    if (!ReplaceIconGroup(&resources, group.name, ico, &why)) {
      Add(quiz_.SpotOf("icon"), Severity::kError, "icon",
          Say(Msg::kFileProblem, {{"file", quiz_.icon}, {"message", why}}));
    }
  }

  void CheckMedia() {
    if (!quiz_.icon.empty()) CheckIcon();
    int rowHeights[kMaxPictureRows] = {};
    for (size_t i = 0; i < quiz_.questions.size(); ++i) {
      const QuizQuestion& q = quiz_.questions[i];
      const int number = static_cast<int>(i) + 1;
      if (!q.clip.empty()) CheckClip(q.clip, q.SpotOf("clip"), Question(number, "clip"));
      int width = 0, height = 0;
      if (q.picture.empty() ||
          !PictureFileSize(q.picture, q.SpotOf("picture"), Question(number, "picture"), &width, &height)) {
        continue;
      }
      CheckShape(width, height, kPictureBox, kPictureBox, q.SpotOf("picture"), Question(number, "picture"));
      if (i / kPictureRowSize >= kMaxPictureRows) continue;  // refused as too many already
      int& row = rowHeights[i / kPictureRowSize];
      row = std::max(row, FitToBox(width, height, kPictureBox, kPictureBox).height);
    }
    for (size_t i = 0; i < quiz_.questions.size(); ++i) {
      const QuizQuestion& q = quiz_.questions[i];
      const std::string where = Question(static_cast<int>(i) + 1, "reveal_picture");
      int width = 0, height = 0;
      if (q.revealPicture.empty() ||
          !PictureFileSize(q.revealPicture, q.SpotOf("reveal_picture"), where, &width, &height)) {
        continue;
      }
      const int rowHeight = i / kPictureRowSize < kMaxPictureRows ? rowHeights[i / kPictureRowSize] : 0;
      if (rowHeight > 0) CheckShape(width, height, kPictureBox, rowHeight, q.SpotOf("reveal_picture"), where);
    }
  }

  static size_t PackedSize(const std::vector<uint8_t>& content) {
    return LzwEncode(content.data(), content.size()).size();
  }

  // The fewest characters cut from the end of *text that make block 0
  // pack into its place; text.size() + 1 when even cutting all is not
  // enough.
  size_t LinkBlockCut(std::string QuizSource::*text) const {
    QuizSource trial;
    trial.link = quiz_.link;
    trial.credits = quiz_.credits;
    std::string& cut = trial.*text;
    for (size_t removed = 1; !cut.empty(); ++removed) {
      cut.pop_back();
      if (PackedSize(LinkBlockContent(trial)) <= kLinkBlockSize) return removed;
    }
    return (quiz_.*text).size() + 1;
  }

  static std::string Characters(size_t count) {
    return count == 1 ? Say(Msg::kOneCharacter) : Say(Msg::kCharacters, {{"value", count}});
  }

  // What "morvi build" packs, packed here the same way, so that a quiz
  // check passes is one build can carry: the link and credits share one
  // small block of the program, the other texts one block each for the
  // questions and for the reward codes.
  void CheckPackage() {
    if (quiz_.questions.empty() || quiz_.questions.size() > kSourceMaxQuestions) return;
    bool refused = false;
    const size_t linkPacked = PackedSize(LinkBlockContent(quiz_));
    if (linkPacked > kLinkBlockSize) {
      refused = true;
      const size_t creditsCut = LinkBlockCut(&QuizSource::credits);
      const size_t linkCut = LinkBlockCut(&QuizSource::link);
      std::string shorten;
      if (creditsCut <= quiz_.credits.size())
        shorten = Say(Msg::kShortenCredits, {{"value", Characters(creditsCut)}});
      if (linkCut <= quiz_.link.size()) {
        const std::string link = Say(Msg::kShortenLink, {{"value", Characters(linkCut)}});
        shorten = shorten.empty() ? link : Say(Msg::kShortenOr, {{"first", shorten}, {"second", link}});
      }
      if (shorten.empty()) shorten = Say(Msg::kShortenBoth);
      Add(quiz_.SpotOf(quiz_.credits.empty() ? "link" : "credits"), Severity::kError,
          Say(Msg::kLinkAndCreditsTooLong, {{"value", linkPacked},
                                            {"limit", kLinkBlockSize},
                                            {"always", kLinkAndCreditsAlwaysFit},
                                            {"shorten", shorten}}));
    }
    const std::pair<std::vector<uint8_t>, Msg> blocks[] = {{QuizBlockContent(quiz_), Msg::kQuizTexts},
                                                           {RewardBlockContent(quiz_), Msg::kRewardTexts}};
    for (const auto& [content, what] : blocks) {
      if (content.size() > kLzwMaxUnpacked) {
        refused = true;
        Add(quiz_.spot, Severity::kError,
            Say(Msg::kTextsTooLong, {{"what", Say(what)},
                                     {"value", content.size()},
                                     {"limit", kLzwMaxUnpacked},
                                     {"shorten", Characters(content.size() - kLzwMaxUnpacked)}}));
        continue;
      }
      const size_t packed = PackedSize(content);
      if (packed > kLzwMaxPacked) {
        refused = true;
        Add(quiz_.spot, Severity::kError,
            Say(Msg::kTextsPackTooLarge, {{"what", Say(what)}, {"value", packed}, {"limit", kLzwMaxPacked}}));
      }
    }
    if (refused) return;
    // Anything else the packer refuses, in its own words.
    PackedQuiz unused;
    std::string why;
    if (!PackQuiz(quiz_, false, &unused, &why))
      Add(quiz_.spot, Severity::kError, Say(Msg::kCannotPack, {{"message", why}}));
  }

  const QuizSource& quiz_;
  std::vector<Diagnostic> found_;
};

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
  if (ReadQuizSource(path, quiz, &found)) {
    for (Diagnostic& finding : Checker(*quiz).Run()) found.push_back(std::move(finding));
  } else {
    // What was read despite a refusal is checked too, so every problem
    // shows at once; but a key or cell already refused, and the quiz as a
    // whole, are not judged again on what the reader left of them.
    std::vector<Diagnostic> refusals;
    for (const Diagnostic& diagnostic : found) {
      if (diagnostic.severity == Severity::kError) refusals.push_back(diagnostic);
    }
    for (Diagnostic& finding : Checker(*quiz).Run()) {
      bool refused = finding.spot.line == 0;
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
