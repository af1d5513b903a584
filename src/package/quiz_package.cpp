#include "package/quiz_package.h"

namespace {

// The loader's record: each text cut to its field, accepted answers in
// hidden form; a question's texts make its node once all are read.
class RecordContents final : public BlockContents {
 public:
  explicit RecordContents(Quiz& quiz) : quiz_(quiz) {}

  void Layout(QuizMode mode, int questionCount, int answersPerQuestion) override {
    quiz_.quizMode = mode;
    quiz_.questionCount = questionCount;
    quiz_.answersPerQuestion = answersPerQuestion;
  }

  void Text(BlockPart part, int index, StoredText text) override {
    if (part == BlockPart::kSecondExtra) return;  // never shown
    const bool answer = part == BlockPart::kAnswer || part == BlockPart::kSecondAnswer;
    char questionText[kTextSize];
    char* field = FieldOf(part, index, questionText);
    const uint32_t size = part == BlockPart::kLink      ? kLinkSize
                          : part == BlockPart::kCredits ? kCreditsSize
                                                        : kTextSize;
    // Cut to the field, a byte at a time as the text is read.
    const uint8_t* from = text.bytes;
    const uint8_t* const end = from + text.size;
    char* to = field;
    char* const last = field + size - 1;
    while (from != end && to != last) {
      *to++ = static_cast<char>(answer ? HideByte(*from++) : *from++);
    }
    *to = '\0';
    if (part == BlockPart::kAnswer) secondAnswer_[0] = '\0';
    if (part == BlockPart::kQuestionText) AppendAnswer(quiz_.answers, answer_, secondAnswer_, questionText);
  }

  void Type(QuestionType type) override { quiz_.questionType = type; }

  void Colour(uint8_t red, uint8_t green, uint8_t blue) override {
    quiz_.pageRed = red;
    quiz_.pageGreen = green;
    quiz_.pageBlue = blue;
    colourRead = true;
  }

  bool colourRead = false;

 private:
  // Where a text goes: its field in the record; a question's texts wait in
  // answer_, secondAnswer_ and questionText until its node is made.
  char* FieldOf(BlockPart part, int index, char* questionText) {
    switch (part) {
      case BlockPart::kLink: return quiz_.linkTarget;
      case BlockPart::kCredits: return quiz_.creditsText;
      case BlockPart::kTitle: return quiz_.title;
      case BlockPart::kAuthor: return quiz_.author;
      case BlockPart::kDescription: return quiz_.description;
      case BlockPart::kFirstLabel: return quiz_.firstAnswerLabel;
      case BlockPart::kSecondLabel: return quiz_.secondAnswerLabel;
      case BlockPart::kAnswer: return answer_;
      case BlockPart::kSecondAnswer: return secondAnswer_;
      case BlockPart::kQuestionText: return questionText;
      case BlockPart::kExtra: return AnswerAt(quiz_.answers, index)->extraText;
      default: return quiz_.rewardCodes[index];
    }
  }

  Quiz& quiz_;
  char answer_[kTextSize] = {};
  char secondAnswer_[kTextSize] = {};
};

}  // namespace

bool ParseLinkBlock(const uint8_t* data, uint32_t size, Quiz& quiz) {
  RecordContents record(quiz);
  return ReadLinkBlock(data, size, record);
}

bool ParseQuizBlock(const uint8_t* data, uint32_t size, Quiz& quiz) {
  RecordContents record(quiz);
  int count;
  return ReadQuizBlock(data, size, record, &count);
}

bool ParseRewardBlock(const uint8_t* data, uint32_t size, Quiz& quiz) {
  RecordContents record(quiz);
  ReadRewardBlock(data, size, quiz.questionCount, record);
  return true;
}

QuizLoadResult LoadQuizBlocks(Quiz& quiz, StoredBlocks& blocks) {
  RecordContents record(quiz);
  QuizLoadResult result;
  result.failedBlock = ReadQuizBlocks(blocks, record, &result.outOfMemory);
  result.colourRead = record.colourRead;
  result.ok = result.failedBlock < 0;
  if (!result.ok) quiz.questionCount = 0;
  return result;
}
