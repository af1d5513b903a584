// The check that a quiz's texts pack into the blocks of a build.
#include "base/cp1252.h"
#include "check/findings.h"
#include "messages/messages.h"
#include "pack/lzw_encoder.h"
#include "pack/packer.h"

namespace {

class PackageChecker {
 public:
  PackageChecker(const QuizSource& quiz, Findings& found) : quiz_(quiz), found_(found) {}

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
  void Run() {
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
      found_.Add(quiz_.SpotOf(quiz_.credits.empty() ? "link" : "credits"), Severity::kError,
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
        found_.Add(quiz_.spot, Severity::kError,
                   Say(Msg::kTextsTooLong, {{"what", Say(what)},
                                            {"value", content.size()},
                                            {"limit", kLzwMaxUnpacked},
                                            {"shorten", Characters(content.size() - kLzwMaxUnpacked)}}));
        continue;
      }
      const size_t packed = PackedSize(content);
      if (packed > kLzwMaxPacked) {
        refused = true;
        found_.Add(
            quiz_.spot, Severity::kError,
            Say(Msg::kTextsPackTooLarge, {{"what", Say(what)}, {"value", packed}, {"limit", kLzwMaxPacked}}));
      }
    }
    if (refused) return;
    // Anything else the packer refuses, in its own words.
    PackedQuiz unused;
    std::string why;
    if (!PackQuiz(quiz_, false, &unused, &why))
      found_.Add(quiz_.spot, Severity::kError, Say(Msg::kCannotPack, {{"message", why}}));
  }

 private:
  const QuizSource& quiz_;
  Findings& found_;
};

}  // namespace

void CheckPackage(const QuizSource& quiz, Findings* found) { PackageChecker(quiz, *found).Run(); }
