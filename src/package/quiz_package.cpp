#include "package/quiz_package.h"

#include <cstring>

namespace {

constexpr uint8_t kTextEnd = '|';

// Walks unpacked block data; never reads past its end.
class BlockReader {
 public:
  BlockReader(const uint8_t* data, uint32_t size) : data_(data), size_(size) {}

  bool Skip(uint32_t count) {
    if (size_ - position_ < count) return false;
    position_ += count;
    return true;
  }

  bool Byte(uint8_t* value) {
    if (position_ == size_) return false;
    *value = data_[position_++];
    return true;
  }

  // A text ended by '|' into target (cut to fieldSize - 1 bytes, the rest
  // skipped), each byte in hidden form when hide is set; target may be null
  // for a text that is read and not kept. False when no '|' is left.
  bool Text(char* target, uint32_t fieldSize, bool hide = false) {
    uint32_t kept = 0;
    while (position_ < size_) {
      const uint8_t byte = data_[position_++];
      if (byte == kTextEnd) {
        if (target != nullptr) target[kept] = '\0';
        return true;
      }
      if (target != nullptr && kept + 1 < fieldSize) {
        target[kept++] = static_cast<char>(hide ? HideByte(byte) : byte);
      }
    }
    return false;
  }

  // A line up to the next CR or the end of the data into target (cut to
  // fieldSize - 1 bytes), then over the CR and the byte after it.
  void Line(char* target, uint32_t fieldSize) {
    uint32_t kept = 0;
    while (position_ < size_ && data_[position_] != '\r') {
      if (kept + 1 < fieldSize) target[kept++] = static_cast<char>(data_[position_]);
      ++position_;
    }
    target[kept] = '\0';
    position_ = size_ - position_ < 2 ? size_ : position_ + 2;
  }

  bool AtEnd() const { return position_ == size_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t position_ = 0;
};

}  // namespace

bool ParseLinkBlock(const uint8_t* data, uint32_t size, Quiz& quiz) {
  BlockReader reader(data, size);
  return reader.Skip(2) && reader.Text(quiz.linkTarget, kLinkSize) &&
         reader.Text(quiz.creditsText, kCreditsSize);
}

bool ParseQuizBlock(const uint8_t* data, uint32_t size, Quiz& quiz) {
  BlockReader reader(data, size);
  uint8_t modePlusOne, count, perQuestion;
  if (!reader.Skip(1) || !reader.Byte(&modePlusOne) || !reader.Byte(&count) || !reader.Byte(&perQuestion)) {
    return false;
  }
  if (count > kMaxQuestions) return false;  // the record never holds more
  // Any other count would build fields that are never judged.
  if (perQuestion != 1 && perQuestion != 2) return false;
  quiz.quizMode = static_cast<QuizMode>(static_cast<uint32_t>(modePlusOne) - 1u);  // 0 gives 0xFFFFFFFF
  // The text layout has one answer field per question: a second answer
  // would pair each field with another question's answer.
  if (quiz.quizMode == QuizMode::kText && perQuestion == 2) return false;
  quiz.questionCount = count;
  quiz.answersPerQuestion = perQuestion;
  if (!reader.Text(quiz.title, kTextSize) || !reader.Text(quiz.author, kTextSize) ||
      !reader.Text(quiz.description, kTextSize) || !reader.Text(quiz.firstAnswerLabel, kTextSize) ||
      !reader.Text(quiz.secondAnswerLabel, kTextSize)) {
    return false;
  }
  for (int q = 0; q < count; ++q) {
    char answer[kTextSize], secondAnswer[kTextSize] = "", questionText[kTextSize];
    if (!reader.Text(answer, kTextSize, true)) return false;
    if (perQuestion == 2 && !reader.Text(secondAnswer, kTextSize, true)) return false;
    if (!reader.Text(questionText, kTextSize)) return false;
    AppendAnswer(quiz.answers, answer, secondAnswer, questionText);
  }
  uint8_t type;
  if (!reader.Byte(&type)) return false;
  quiz.questionType = static_cast<QuestionType>(type);
  const int extraTexts = ExtraTextsPerQuestion(quiz.questionType);
  if (extraTexts > 0) {
    for (int k = 0; k < count; ++k) {
      if (!reader.Text(AnswerAt(quiz.answers, k)->extraText, kTextSize)) return false;
      if (extraTexts == 2 && !reader.Text(nullptr, kTextSize)) return false;
    }
  }
  uint8_t red, green, blue;
  if (!reader.Byte(&red) || !reader.Byte(&green) || !reader.Byte(&blue)) return false;
  quiz.pageRed = red;
  quiz.pageGreen = green;
  quiz.pageBlue = blue;
  return true;
}

bool ParseRewardBlock(const uint8_t* data, uint32_t size, Quiz& quiz) {
  BlockReader reader(data, size);
  for (int i = 0; i < quiz.questionCount && !reader.AtEnd(); ++i) {
    reader.Line(quiz.rewardCodes[i], kTextSize);
  }
  return true;
}

int32_t UnpackStoredBlock(uint8_t* bytes, uint32_t size, CipherKey& key, LzwOutput* output) {
  const int32_t plain = LzwDecode(bytes, size, output);
  if (plain == kLzwOk) return plain;
  key.Apply(bytes, size);
  return LzwDecode(bytes, size, output);
}

QuizLoadResult LoadQuizBlocks(Quiz& quiz, StoredBlocks& blocks) {
  using Parser = bool (*)(const uint8_t*, uint32_t, Quiz&);
  static constexpr Parser kParsers[kQuizBlockCount] = {ParseLinkBlock, ParseQuizBlock, ParseRewardBlock};
  QuizLoadResult result;
  CipherKey key;
  // Work on a copy: the stored bytes may lie in read-only memory. A block
  // longer than the decoder takes is refused as it would refuse it.
  static_assert(kLinkBlockSize <= kLzwMaxPacked, "block 0 fits the copy");
  uint8_t work[kLzwMaxPacked];
  for (int index = 0; index < kQuizBlockCount; ++index) {
    const uint8_t* stored = nullptr;
    uint32_t storedSize = 0;
    blocks.Fetch(index, &stored, &storedSize);
    // Block 0 is always exactly the 70 bytes of its array.
    const uint32_t workSize = index == 0 ? kLinkBlockSize : storedSize;
    LzwOutput unpacked;
    int32_t unpackResult = kLzwMalformed;
    if (workSize <= kLzwMaxPacked) {
      std::memset(work, 0, workSize);
      if (stored != nullptr) std::memcpy(work, stored, storedSize < workSize ? storedSize : workSize);
      unpackResult = UnpackStoredBlock(work, workSize, key, &unpacked);
    }
    blocks.Release(index);
    bool parsed = false;
    if (unpackResult == kLzwOk) {
      parsed = kParsers[index](unpacked.bytes, unpacked.size, quiz);
      LzwFreeOutput(&unpacked);
      if (index == 1 && parsed) result.colourRead = true;
    }
    if (!parsed) {
      quiz.questionCount = 0;
      result.failedBlock = index;
      return result;
    }
  }
  result.ok = true;
  return result;
}
