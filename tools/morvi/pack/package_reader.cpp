#include "pack/package_reader.h"

#include "messages/messages.h"
#include "package/quiz_package.h"

namespace {

class SourceContents final : public BlockContents {
 public:
  explicit SourceContents(QuizSource& source) : source_(source) {}

  void Layout(QuizMode mode, int questionCount, int answersPerQuestion) override {
    source_.mode = mode;
    source_.questions.resize(static_cast<size_t>(questionCount));
    source_.answersPerQuestion = answersPerQuestion;
  }

  void Text(BlockPart part, int index, StoredText text) override {
    const std::string value(reinterpret_cast<const char*>(text.bytes), text.size);
    if (part == BlockPart::kRewardCode) {
      source_.rewards.resize(static_cast<size_t>(index) + 1);
      source_.rewards[static_cast<size_t>(index)] = value;
      return;
    }
    switch (part) {
      case BlockPart::kLink: source_.link = value; break;
      case BlockPart::kCredits: source_.credits = value; break;
      case BlockPart::kTitle: source_.title = value; break;
      case BlockPart::kAuthor: source_.author = value; break;
      case BlockPart::kDescription: source_.description = value; break;
      case BlockPart::kFirstLabel: source_.labels[0] = value; break;
      case BlockPart::kSecondLabel: source_.labels[1] = value; break;
      default: *Field(part, static_cast<size_t>(index)) = value; break;
    }
  }

  void Type(QuestionType type) override { source_.questionType = type; }

  void Colour(uint8_t red, uint8_t green, uint8_t blue) override {
    source_.pageColour[0] = red;
    source_.pageColour[1] = green;
    source_.pageColour[2] = blue;
  }

 private:
  std::string* Field(BlockPart part, size_t question) {
    QuizQuestion& q = source_.questions[question];
    switch (part) {
      case BlockPart::kAnswer: return &q.answer;
      case BlockPart::kSecondAnswer: return &q.secondAnswer;
      case BlockPart::kQuestionText: return &q.text;
      case BlockPart::kExtra: return &q.extra;
      default: return &q.extra2;
    }
  }

  QuizSource& source_;
};

}  // namespace

int ReadPackedSource(const PackedQuiz& packed, QuizSource* source) {
  *source = QuizSource{};
  SourceContents contents(*source);
  PackedQuizBlocks blocks(packed);
  const int failed = ReadQuizBlocks(blocks, contents);
  // The packer writes an empty line for a score without a code: trailing
  // ones are codes the author did not give.
  while (!source->rewards.empty() && source->rewards.back().empty()) source->rewards.pop_back();
  return failed;
}

bool ReadMadePackage(const PackedQuiz& packed, Quiz* quiz, QuizSource* source, std::string* error) {
  PackedQuizBlocks loaderBlocks(packed);
  const QuizLoadResult loaded = LoadQuizBlocks(*quiz, loaderBlocks);
  if (!loaded.ok) {
    *error = Say(Msg::kPackageDoesNotLoad, {{"value", loaded.failedBlock}});
    return false;
  }
  const int unread = ReadPackedSource(packed, source);
  if (unread >= 0) {
    *error = Say(Msg::kPackageBlockWrong, {{"value", unread}});
    return false;
  }
  return true;
}
