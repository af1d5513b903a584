// The quiz package: three stored blocks, each an LZW code stream (see
// lzw_decoder.h), plain or enciphered with the running key (hidden_form.h),
// and their unpacked layouts.
//
//   block 0  2 unused bytes, link '|', credits line '|'
//   block 1  unused byte, quiz mode + 1, question count, answers per
//            question, title '|' author '|' description '|' first label '|'
//            second label '|', per question: answer '|' [second answer '|']
//            question text '|', the question type byte, its type section
//            (texts ended by '|'), and the page colour bytes red, green, blue
//   block 2  one reward code line per question, each ended by CR LF
//
// A checked package (made since packages carry a check) holds
// kCheckedPackageMark in block 1's unused first byte, and after block 2's
// code stream, where the decoder reads no more, the CRC-32 (little-endian)
// of the stored bytes of block 0 (its 70 bytes), block 1 and block 2 up to
// that CRC, all as stored. Any altered byte of a checked package fails the
// load at block 2: a block 1 whose first byte is not 0 needs a CRC that
// matches. An older package (its first byte 0) loads unchecked.
//
// Data that does not match its layout is handled so that nothing is read
// past the data or written past a field:
//   - a text or line longer than its field is cut to the field and the rest
//     of it skipped, so the texts after it are read as they were written;
//   - a text without its closing '|', a question count above 96, an
//     answers-per-question byte other than 1 or 2 (or 2 in the text
//     layout, which has one answer field per question), or block 1 ending before
//     its colour bytes make the block fail like one that cannot be
//     deciphered: loading stops with the question count 0;
//   - block 2 lines that are missing leave their reward codes empty.
#pragma once
#include <cstdint>

#include "package/hidden_form.h"
#include "package/lzw_decoder.h"
#include "package/quiz.h"

constexpr uint32_t kLinkBlockSize = 70;  // block 0 is a fixed 70-byte array
constexpr int kQuizBlockCount = 3;
// Three bits set: no flipped bit of the stored blocks can alter more than
// two bits of block 1's first byte, so none turns the mark into 0.
constexpr uint8_t kCheckedPackageMark = 'C';
constexpr uint32_t kPackageCheckSize = 4;

// The CRC-32 (the one of zlib and PNG) of size bytes, continued from crc
// (0 to start).
uint32_t PackageCrc(uint32_t crc, const uint8_t* bytes, size_t size);

// Block 0 of a quiz with no link and no credits line, stored plain: the
// rest of its 70 bytes are zero.
constexpr uint8_t kEmptyLinkBlock[] = {0x00, 0x00, 0x0F, 0x87, 0xC8};

// Where the loader gets the stored bytes of each block.
class StoredBlocks {
 public:
  virtual ~StoredBlocks() = default;
  // Stored bytes of block 0, 1 or 2, valid until Release(index); an empty
  // block (size 0) when it is missing.
  virtual void Fetch(int index, const uint8_t** bytes, uint32_t* size) = 0;
  virtual void Release(int index) { (void)index; }
  // Where the unpacker's memory comes from while these blocks load.
  virtual const LzwMemory& Memory() const { return kLzwStandardMemory; }
};

// A text of an unpacked block as it is stored: its bytes up to the '|' that
// ends it (a reward code: up to its CR), neither ended nor cut.
struct StoredText {
  const uint8_t* bytes;
  uint32_t size;
};

// The texts of the blocks, in the order of their layouts.
enum class BlockPart {
  kLink,
  kCredits,
  kTitle,
  kAuthor,
  kDescription,
  kFirstLabel,
  kSecondLabel,
  kAnswer,
  kSecondAnswer,
  kQuestionText,
  kExtra,
  kSecondExtra,
  kRewardCode,
};

// What the blocks hold, handed over part by part as the one reader of their
// layouts reads them: a block that fails part-way has handed over what came
// before its fault. The loader keeps what its record has room for; the
// authoring tool keeps everything, as it was written.
class BlockContents {
 public:
  // Block 1's counts, once they are known to be sound.
  virtual void Layout(QuizMode mode, int questionCount, int answersPerQuestion) = 0;
  // index: the question (from 0) of a question's texts, the score (from 0)
  // of a reward code, 0 for the others.
  virtual void Text(BlockPart part, int index, StoredText text) = 0;
  virtual void Type(QuestionType type) = 0;
  virtual void Colour(uint8_t red, uint8_t green, uint8_t blue) = 0;

 protected:
  ~BlockContents() = default;
};

// Each unpacked block's layout read into contents; false when the data does
// not match it. *questionCount is set to the count of a block 1 that reads;
// block 2 gives at most lines codes.
bool ReadLinkBlock(const uint8_t* data, uint32_t size, BlockContents& contents);
bool ReadQuizBlock(const uint8_t* data, uint32_t size, BlockContents& contents, int* questionCount);
void ReadRewardBlock(const uint8_t* data, uint32_t size, int lines, BlockContents& contents);

// Unpacks blocks 0, 1 and 2 in order (UnpackStoredBlock) and hands what
// they hold to contents. Returns the index of the first block that does not
// unpack or does not match its layout (the blocks after it are not read),
// or -1 when all three are read.
// outOfMemory, when given, is set when a block's output could not be had.
int ReadQuizBlocks(StoredBlocks& blocks, BlockContents& contents, bool* outOfMemory = nullptr);

struct QuizLoadResult {
  bool ok = false;
  int failedBlock = -1;      // 0 to 2 when not ok
  bool colourRead = false;   // block 1 set the page colour
  bool outOfMemory = false;  // a block's unpacked bytes could not be had
};

// Unpacks and parses blocks 0, 1 and 2 in order into state. On failure the
// question count is 0 and the blocks after the failing one are not touched.
// The caller reports the failure; colourRead says whether the page colour
// is the quiz's own.
QuizLoadResult LoadQuizBlocks(Quiz& quiz, StoredBlocks& blocks);

// Unpacks one stored block as the loader does: as stored, or, when that
// fails, after deciphering it in place with the running key (which moves on
// only then). Returns the result of the last LzwDecode.
int32_t UnpackStoredBlock(uint8_t* bytes, uint32_t size, CipherKey& key, LzwOutput* output,
                          const LzwMemory& memory = kLzwStandardMemory);

// The unpacked blocks read into the record; false when the data does not
// match the layout (see above). Block 2 gives as many codes as the record
// has questions.
bool ParseLinkBlock(const uint8_t* data, uint32_t size, Quiz& quiz);
bool ParseQuizBlock(const uint8_t* data, uint32_t size, Quiz& quiz);
bool ParseRewardBlock(const uint8_t* data, uint32_t size, Quiz& quiz);
