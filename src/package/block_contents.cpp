#include <cstring>

#include "package/quiz_package.h"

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

  // A text ended by '|', then over the '|'. False when no '|' is left.
  bool Text(StoredText* text) {
    const uint32_t start = position_;
    while (position_ < size_) {
      if (data_[position_++] == kTextEnd) {
        *text = {data_ + start, position_ - 1 - start};
        return true;
      }
    }
    return false;
  }

  // A line up to the next CR or the end of the data, then over the CR and
  // the byte after it.
  StoredText Line() {
    const uint32_t start = position_;
    while (position_ < size_ && data_[position_] != '\r') ++position_;
    const StoredText line = {data_ + start, position_ - start};
    position_ = size_ - position_ < 2 ? size_ : position_ + 2;
    return line;
  }

  bool AtEnd() const { return position_ == size_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t position_ = 0;
};

// Reads the next text into contents; false when no '|' is left.
bool HandOver(BlockReader& reader, BlockPart part, int index, BlockContents& contents) {
  StoredText text;
  if (!reader.Text(&text)) return false;
  contents.Text(part, index, text);
  return true;
}

}  // namespace

bool ReadLinkBlock(const uint8_t* data, uint32_t size, BlockContents& contents) {
  BlockReader reader(data, size);
  return reader.Skip(2) && HandOver(reader, BlockPart::kLink, 0, contents) &&
         HandOver(reader, BlockPart::kCredits, 0, contents);
}

bool ReadQuizBlock(const uint8_t* data, uint32_t size, BlockContents& contents, int* questionCount) {
  BlockReader reader(data, size);
  uint8_t modePlusOne, count, perQuestion;
  if (!reader.Skip(1) || !reader.Byte(&modePlusOne) || !reader.Byte(&count) || !reader.Byte(&perQuestion)) {
    return false;
  }
  if (count > kMaxQuestions) return false;  // the record never holds more
  // Any other count would build fields that are never judged.
  if (perQuestion != 1 && perQuestion != 2) return false;
  const QuizMode mode = static_cast<QuizMode>(static_cast<uint32_t>(modePlusOne) - 1u);  // 0 gives 0xFFFFFFFF
  // The text layout has one answer field per question: a second answer
  // would pair each field with another question's answer.
  if (mode == QuizMode::kText && perQuestion == 2) return false;
  contents.Layout(mode, count, perQuestion);
  static constexpr BlockPart kHeadings[] = {BlockPart::kTitle, BlockPart::kAuthor, BlockPart::kDescription,
                                            BlockPart::kFirstLabel, BlockPart::kSecondLabel};
  for (BlockPart part : kHeadings) {
    if (!HandOver(reader, part, 0, contents)) return false;
  }
  for (int q = 0; q < count; ++q) {
    if (!HandOver(reader, BlockPart::kAnswer, q, contents)) return false;
    if (perQuestion == 2 && !HandOver(reader, BlockPart::kSecondAnswer, q, contents)) return false;
    if (!HandOver(reader, BlockPart::kQuestionText, q, contents)) return false;
  }
  uint8_t type;
  if (!reader.Byte(&type)) return false;
  contents.Type(static_cast<QuestionType>(type));
  const int extraTexts = ExtraTextsPerQuestion(static_cast<QuestionType>(type));
  for (int q = 0; extraTexts > 0 && q < count; ++q) {
    if (!HandOver(reader, BlockPart::kExtra, q, contents)) return false;
    if (extraTexts == 2 && !HandOver(reader, BlockPart::kSecondExtra, q, contents)) return false;
  }
  uint8_t red, green, blue;
  if (!reader.Byte(&red) || !reader.Byte(&green) || !reader.Byte(&blue)) return false;
  contents.Colour(red, green, blue);
  *questionCount = count;
  return true;
}

void ReadRewardBlock(const uint8_t* data, uint32_t size, int lines, BlockContents& contents) {
  BlockReader reader(data, size);
  for (int i = 0; i < lines && !reader.AtEnd(); ++i) contents.Text(BlockPart::kRewardCode, i, reader.Line());
}

uint32_t PackageCrc(uint32_t crc, const uint8_t* bytes, size_t size) {
  constexpr uint32_t kPolynomial = 0xEDB88320u;  // reflected 0x04C11DB7
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? crc >> 1 ^ kPolynomial : crc >> 1;
  }
  return ~crc;
}

int32_t UnpackStoredBlock(uint8_t* bytes, uint32_t size, CipherKey& key, LzwOutput* output,
                          const LzwMemory& memory) {
  const int32_t plain = LzwDecode(bytes, size, output, memory);
  if (plain == kLzwOk) return plain;
  const bool unavailable = output->outputUnavailable;
  key.Apply(bytes, size);
  const int32_t deciphered = LzwDecode(bytes, size, output, memory);
  output->outputUnavailable |= unavailable;
  return deciphered;
}

int ReadQuizBlocks(StoredBlocks& blocks, BlockContents& contents, bool* outOfMemory) {
  CipherKey key;
  int questionCount = 0;
  // Work on a copy: the stored bytes may lie in read-only memory. A block
  // longer than the decoder takes is refused as it would refuse it.
  static_assert(kLinkBlockSize <= kLzwMaxPacked, "block 0 fits the copy");
  uint8_t work[kLzwMaxPacked];
  // Of the stored bytes, before they are deciphered in place.
  uint32_t crc = 0;
  bool checked = false;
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
      bool intact = true;
      if (index < kQuizBlockCount - 1) {
        crc = PackageCrc(crc, work, workSize);
      } else if (checked) {
        const uint32_t covered = workSize < kPackageCheckSize ? 0 : workSize - kPackageCheckSize;
        uint32_t kept = 0;
        for (uint32_t i = kPackageCheckSize; i > 0 && workSize >= kPackageCheckSize; --i) {
          kept = kept << 8 | work[covered + i - 1];
        }
        intact = workSize >= kPackageCheckSize && PackageCrc(crc, work, covered) == kept;
      }
      if (intact) unpackResult = UnpackStoredBlock(work, workSize, key, &unpacked, blocks.Memory());
      if (outOfMemory != nullptr && unpacked.outputUnavailable) *outOfMemory = true;
    }
    blocks.Release(index);
    bool read = false;
    if (unpackResult == kLzwOk) {
      switch (index) {
        case 0: read = ReadLinkBlock(unpacked.bytes, unpacked.size, contents); break;
        case 1:
          read = ReadQuizBlock(unpacked.bytes, unpacked.size, contents, &questionCount);
          checked = unpacked.bytes[0] != 0;
          break;
        default:
          ReadRewardBlock(unpacked.bytes, unpacked.size, questionCount, contents);
          read = true;
          break;
      }
      LzwFreeOutput(&unpacked);
    }
    if (!read) return index;
  }
  return -1;
}
