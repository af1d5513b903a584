/*
 * Tests the quiz-package loader from the bottom up: the nibble hiding and upper-casing of answer
 * bytes, the repeating cipher key, the parsers for the link, quiz and reward blocks, and
 * LoadQuizBlocks, which fetches, unpacks, deciphers and parses three stored blocks in order.
 * Inputs are built by hand. QuizBlock lays out a quiz block, Encipher and Pack produce stored
 * bytes without using the loader's key code, and TestBlocks serves those bytes while recording
 * every fetch and release. Expected hidden answers are computed in the test from text that is
 * already upper-cased, then compared with what the loader stored.
 */
#include "package/quiz_package.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "pack/lzw_encoder.h"
#include "package/hidden_form.h"
#include "support/hex.h"

namespace {

// Builds the expected stored form of an answer by applying HideByte to each byte up to the
// terminating zero. Callers pass text that is already upper-cased, because the loader upper-cases
// answers before hiding them.
std::string HiddenOf(const char* plain) {
  std::string hidden;
  for (const char* p = plain; *p; ++p)
    hidden.push_back(static_cast<char>(HideByte(static_cast<uint8_t>(*p))));
  return hidden;
}

// Block 1 as its author would lay it out by hand.
std::vector<uint8_t> QuizBlock(uint8_t modePlusOne, uint8_t count, uint8_t perQuestion,
                               const std::vector<std::string>& texts, uint8_t type,
                               const std::vector<std::string>& typeTexts,
                               std::vector<uint8_t> colour = {1, 2, 3}) {
  // Layout checked by the parser: a zero byte, the mode plus one, the question count and the
  // answers per question; then '|'-terminated texts (five header texts, then for each question its
  // answers followed by its question text); then the type byte, the type section's texts, and
  // three colour bytes read as red, green and blue.
  std::vector<uint8_t> out = {0, modePlusOne, count, perQuestion};
  const auto add = [&out](const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back('|');
  };
  for (const std::string& text : texts) add(text);
  out.push_back(type);
  for (const std::string& text : typeTexts) add(text);
  out.insert(out.end(), colour.begin(), colour.end());
  return out;
}

// The five header texts, which the parser reads in order as title, author, description, first
// answer label and second answer label.
const std::vector<std::string> kHeader = {"Titre", "Auteur", "Description", "Nom", "Date"};

// Takes texts by value and returns the copy with more appended, so kHeader itself is never
// changed.
std::vector<std::string> With(std::vector<std::string> texts, std::initializer_list<std::string> more) {
  texts.insert(texts.end(), more);
  return texts;
}

// Passes the whole vector as the block, so every byte the builder wrote is visible to the parser.
bool Parse(const std::vector<uint8_t>& block, Quiz& state) {
  return ParseQuizBlock(block.data(), static_cast<uint32_t>(block.size()), state);
}

}  // namespace

TEST(HiddenForm, SwapNibblesExamples) {
  EXPECT_EQ(SwapNibbles(0x41), 0x14);
  EXPECT_EQ(SwapNibbles(0x7F), 0xF7);
  EXPECT_EQ(SwapNibbles(0xC9), 0x8C);
  EXPECT_EQ(SwapNibbles(0xC0), 0xFC);
  // Like 0xC0, this input has a zero low nibble, and the result's high nibble is 0xF rather than
  // 0, so 0x80 gives 0xF8 instead of 0x08.
  EXPECT_EQ(SwapNibbles(0x80), 0x08 | 0xF0);
}

// Checks all 256 inputs: UnswapNibbles must undo each one, no two inputs may share a result, and
// only input 0 may give 0.
TEST(HiddenForm, SwapNibblesIsOneToOneAndNeverZero) {
  std::set<int> seen;
  for (int b = 0; b < 256; ++b) {
    const uint8_t h = SwapNibbles(static_cast<uint8_t>(b));
    seen.insert(h);
    EXPECT_EQ(UnswapNibbles(h), b);
    if (b != 0) {
      EXPECT_NE(h, 0);
    }
  }
  EXPECT_EQ(seen.size(), 256u);
}

TEST(HiddenForm, UpperCasing) {
  const std::pair<uint8_t, uint8_t> cases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'{', '{'},   {'`', '`'},   {0xE9, 0xC9}, {0xE0, 0xC0},
      {0xF7, 0xD7}, {0xFF, 0xDF}, {0xDF, 0xDF}, {' ', ' '},   {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},
      {0x9F, 0xDF}, {0x8A, 0x8A}, {0x8C, 0x8C}, {0x8E, 0x8E}, {0xB5, 0xB5}, {0x83, 0x83}};
  for (const auto& [plain, upper] : cases) EXPECT_EQ(UpperCaseByte(plain), upper) << int(plain);
  // š, œ, ž and Ÿ aside, every byte is upper-cased by the bare rule (a-z
  // and 0xE0-0xFF lowered by 0x20): no verdict on a text without them moves.
  for (int b = 0; b < 256; ++b) {
    // These four bytes are skipped because the tabled cases above give them their own results:
    // 0x9A, 0x9C and 0x9E map to 0x8A, 0x8C and 0x8E, and 0x9F maps to 0xDF.
    if (b == 0x9A || b == 0x9C || b == 0x9E || b == 0x9F) continue;
    // Worked example: 'a' (0x61) becomes 0x41 and 0xE9 becomes 0xC9. Every byte below 'a', from
    // '{' to 0xDF, and any other byte outside the two ranges, is returned unchanged.
    const int bare = (b >= 'a' && b <= 'z') || b >= 0xE0 ? b - 0x20 : b;
    EXPECT_EQ(UpperCaseByte(static_cast<uint8_t>(b)), bare) << b;
  }
}

TEST(CipherKey, KeyIsTheWindows1252Text) {
  const char expected[] = "Lignes vides oubliées";
  // The length check comes first, so that the memcmp never reads past either buffer.
  ASSERT_EQ(sizeof expected - 1, kCipherKeyLength);
  EXPECT_EQ(std::memcmp(kCipherKey, expected, kCipherKeyLength), 0);
}

// Applying the key to zeros leaves the key bytes themselves in the buffer, so the positions show
// where each key byte lands.
TEST(CipherKey, SkipsTheFirstByteAndWraps) {
  std::vector<uint8_t> bytes(30, 0);
  CipherKey key;
  key.Apply(bytes.data(), bytes.size());
  // Byte 0 is never enciphered. Byte 1 takes key byte 0, byte 21 takes the last key byte (index
  // 20), and byte 22 wraps back to key byte 0.
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 'L');
  EXPECT_EQ(bytes[21], 's');
  EXPECT_EQ(bytes[22], 'L');
  // Twenty-nine bytes were enciphered (bytes 1 to 29), so the key stops at 29 mod 21, which is 8,
  // ready for the next block.
  EXPECT_EQ(key.position, 29u % kCipherKeyLength);
}

TEST(ParseQuizBlock, OneAnswerPerQuestion) {
  Quiz state;
  ASSERT_TRUE(Parse(QuizBlock(1, 2, 1, With(kHeader, {"\xE9t\xE9", "Saison ?", "Paris", "Ville ?"}), 0, {},
                              {0x20, 0x40, 0x60}),
                    state));
  EXPECT_EQ(state.quizMode, QuizMode::kText);
  EXPECT_EQ(state.questionCount, 2);
  EXPECT_EQ(state.answersPerQuestion, 1);
  EXPECT_STREQ(state.title, "Titre");
  EXPECT_STREQ(state.author, "Auteur");
  EXPECT_STREQ(state.description, "Description");
  EXPECT_STREQ(state.firstAnswerLabel, "Nom");
  EXPECT_STREQ(state.secondAnswerLabel, "Date");
  const AnswerNode* first = AnswerAt(state.answers, 0);
  // The stored answer is the upper-cased text with SwapNibbles applied to each byte: 0xE9
  // upper-cases to 0xC9, which hides to 0x8C, and 'T' (0x54) hides to 0x45.
  EXPECT_EQ(std::string(first->answer), std::string("\x8C\x45\x8C"));
  EXPECT_STREQ(first->secondAnswer, "");
  EXPECT_STREQ(first->questionText, "Saison ?");
  // "Paris" is stored as the hidden form of "PARIS", so a typed answer can be compared whatever
  // its case.
  EXPECT_EQ(std::string(AnswerAt(state.answers, 1)->answer), HiddenOf("PARIS"));
  EXPECT_STREQ(AnswerAt(state.answers, 1)->questionText, "Ville ?");
  // The list's last pointer must follow the appended nodes, so after two questions it points at
  // the second node.
  EXPECT_EQ(state.answers.last, AnswerAt(state.answers, 1));
  // The three colour bytes passed to QuizBlock become the page colour in the same order.
  EXPECT_EQ(state.pageRed, 0x20);
  EXPECT_EQ(state.pageGreen, 0x40);
  EXPECT_EQ(state.pageBlue, 0x60);
}

TEST(ParseQuizBlock, TwoAnswersPerQuestion) {
  Quiz state;
  ASSERT_TRUE(Parse(QuizBlock(2, 1, 2, With(kHeader, {"hugo", "victor", "Qui ?"}), 0, {}), state));
  // Mode byte 2 is stored as mode 1, which is kPicture. Each question's two answers are read in
  // order as answer and secondAnswer.
  EXPECT_EQ(state.quizMode, QuizMode::kPicture);
  const AnswerNode* node = state.answers.first;
  EXPECT_EQ(std::string(node->answer), HiddenOf("HUGO"));
  EXPECT_EQ(std::string(node->secondAnswer), HiddenOf("VICTOR"));
  EXPECT_STREQ(node->questionText, "Qui ?");
}

// The loader holds the answers of any package, whoever made it, with œ and
// Œ (and š Š, ž Ž, ÿ Ÿ) as one letter: "CŒUR" typed is "cœur".
TEST(ParseQuizBlock, LetterPairsHeldInOneCase) {
  Quiz state;
  ASSERT_TRUE(
      Parse(QuizBlock(1, 1, 1, With(kHeader, {"c\x9Cur \x9A\x9E\xFF \x8A\x8E\x9F", "Q ?"}), 0, {}), state));
  std::string capitals;
  // Both the lower-case input and the mixed-case input must end up as these capitals, hidden with
  // SwapNibbles.
  for (uint8_t b : std::string("C\x8CUR \x8A\x8E\xDF \x8A\x8E\xDF"))
    capitals.push_back(static_cast<char>(SwapNibbles(b)));
  EXPECT_EQ(std::string(state.answers.first->answer), capitals);
}

TEST(ParseQuizBlock, TypeSections) {
  const auto questions = With(kHeader, {"a", "Q1", "b", "Q2"});
  // Types 1, 2, 4, 7 and 8 carry one text per question, which becomes extraText. Types 3 and 6
  // carry two texts per question, and only the first is kept. Types 0, 5, 9 and 255 carry no
  // section, so extraText stays empty.
  const struct {
    uint8_t type;
    std::vector<std::string> section;
    const char* extra1;
    const char* extra2;
  } cases[] = {
      {0, {}, "", ""},
      {5, {}, "", ""},
      {9, {}, "", ""},
      {255, {}, "", ""},
      {1, {"x1", "x2"}, "x1", "x2"},
      {2, {"x1", "x2"}, "x1", "x2"},
      {4, {"x1", "x2"}, "x1", "x2"},
      {7, {"x1", "x2"}, "x1", "x2"},
      {8, {"x1", "x2"}, "x1", "x2"},
      {3, {"x1", "unused", "x2", "unused"}, "x1", "x2"},
      {6, {"x1", "unused", "x2", "unused"}, "x1", "x2"},
  };
  // The colour checks show that the parser consumed exactly the type section's texts for each
  // type; misreading one text would shift the colour bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    Quiz state;
    ASSERT_TRUE(Parse(QuizBlock(1, 2, 1, questions, c.type, c.section, {7, 8, 9}), state));
    EXPECT_EQ(static_cast<int>(state.questionType), c.type);
    EXPECT_STREQ(AnswerAt(state.answers, 0)->extraText, c.extra1);
    EXPECT_STREQ(AnswerAt(state.answers, 1)->extraText, c.extra2);
    EXPECT_EQ(state.pageRed, 7);
    EXPECT_EQ(state.pageGreen, 8);
    EXPECT_EQ(state.pageBlue, 9);
  }
}

TEST(ParseQuizBlock, ModeByteZeroWrapsAround) {
  Quiz state;
  // A count of zero is accepted, so the header alone is enough. The mode is the byte minus one,
  // and 0 minus 1 wraps to 0xFFFFFFFF.
  ASSERT_TRUE(Parse(QuizBlock(0, 0, 1, kHeader, 0, {}), state));
  EXPECT_EQ(static_cast<uint32_t>(state.quizMode), 0xFFFFFFFFu);
}

TEST(ParseQuizBlock, EveryCutShortBlockFailsAndTrailingBytesAreIgnored) {
  std::vector<uint8_t> block =
      QuizBlock(2, 2, 2, With(kHeader, {"a", "b", "Q1", "c", "d", "Q2"}), 3, {"e1", "f1", "e2", "f2"});
  // Every prefix shorter than the full block must fail, including the one that lacks only the
  // final colour byte.
  for (size_t size = 0; size < block.size(); ++size) {
    Quiz state;
    EXPECT_FALSE(ParseQuizBlock(block.data(), static_cast<uint32_t>(size), state)) << size;
  }
  // An extra byte after the colour bytes does not cause a failure, and the blue value still comes
  // from the last byte of the default colour {1, 2, 3}.
  block.push_back('z');
  Quiz state;
  EXPECT_TRUE(Parse(block, state));
  EXPECT_EQ(state.pageBlue, 3);
}

TEST(ParseQuizBlock, AtMost96Questions) {
  for (int count : {96, 97, 255}) {
    std::vector<std::string> texts = kHeader;
    for (int q = 0; q < count; ++q) {
      texts.push_back("r");
      texts.push_back("q");
    }
    Quiz state;
    EXPECT_EQ(Parse(QuizBlock(1, static_cast<uint8_t>(count), 1, texts, 0, {}), state), count <= 96) << count;
    // The count is limited even when the parse fails, so a rejected block cannot leave a question
    // count above kMaxQuestions for later code to index with.
    EXPECT_LE(state.questionCount, kMaxQuestions) << "the record never holds more";
  }
}

// A count of answer fields the page cannot build would leave fields that
// are never judged: such a quiz fails to load. So does a text layout with
// two answers per question: it has one answer field per question, which
// would be judged against another question's answer.
TEST(ParseQuizBlock, OneOrTwoAnswersPerQuestion) {
  for (int modePlusOne : {1, 2, 3, 4}) {
    for (int perQuestion : {0, 1, 2, 3, 255}) {
      std::vector<std::string> texts = kHeader;
      texts.insert(texts.end(), {"a", "b", "q"});
      Quiz state;
      // Only two combinations load: one answer per question in any mode, and two answers per
      // question in any mode except mode byte 1 (kText).
      EXPECT_EQ(Parse(QuizBlock(static_cast<uint8_t>(modePlusOne), 1, static_cast<uint8_t>(perQuestion),
                                texts, 0, {}),
                      state),
                perQuestion == 1 || (perQuestion == 2 && modePlusOne != 1))
          << "mode " << modePlusOne - 1 << ", " << perQuestion << " per question";
    }
  }
}

// Type 7 has one extra text per question, so the 270-byte section text is that question's
// extraText.
TEST(ParseQuizBlock, OverLongTextsAreCutAndTheRestStaysInStep) {
  const std::string longTitle(300, 'T');
  const std::string longAnswer(400, 'a');
  Quiz state;
  ASSERT_TRUE(Parse(
      QuizBlock(1, 1, 1, {longTitle, "Auteur", "D", "L1", "L2", longAnswer, "Q"}, 7, {std::string(270, 'x')}),
      state));
  // Texts are cut to 259 bytes, but the parser still skips to the '|' terminator, so the later
  // fields stay aligned.
  EXPECT_EQ(std::string(state.title), std::string(259, 'T'));
  EXPECT_STREQ(state.author, "Auteur");
  EXPECT_EQ(std::string(state.answers.first->answer), HiddenOf(std::string(259, 'A').c_str()));
  EXPECT_STREQ(state.answers.first->questionText, "Q");
  EXPECT_EQ(std::string(state.answers.first->extraText), std::string(259, 'x'));
  // Red is 1 from the default colour, which shows that the colour bytes were found after all three
  // long texts.
  EXPECT_EQ(state.pageRed, 1);
}

// The block 0 a quiz template carries unpacks as stored, to no link and no
// credits line.
TEST(UnpackStoredBlock, TheEmptyLinkBlock) {
  // The template bytes are copied into a zeroed buffer of the full link-block size, so the block
  // is padded with zeros after its data.
  uint8_t block[kLinkBlockSize] = {};
  std::memcpy(block, kEmptyLinkBlock, sizeof kEmptyLinkBlock);
  CipherKey key;
  LzwOutput out;
  ASSERT_EQ(UnpackStoredBlock(block, kLinkBlockSize, key, &out), kLzwOk);
  // The key did not advance, which shows that the block was not deciphered.
  EXPECT_EQ(key.position, 0u) << "unpacked as stored";
  // The four bytes fit the link-block layout that ParseLinkBlock reads: two skipped bytes, then an
  // empty link and empty credits, each ending in '|'.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.bytes), out.size), std::string("\0\0||", 4));
  LzwFreeOutput(&out);
}

// The first two bytes are skipped. The link runs to the first '|' and the credits to the next '|',
// and anything after that is ignored. Over-long fields are cut (to 24 and 42 characters in the
// second case) and parsing continues after their terminators.
TEST(ParseLinkBlock, LinkAndCredits) {
  const struct {
    std::string data;
    bool ok;
    const char* link;
    const char* credits;
  } cases[] = {
      {"xxhttp://a.fr|Merci|tail", true, "http://a.fr", "Merci"},
      {"xx" + std::string(30, 'l') + "|" + std::string(50, 'c') + "|", true, "llllllllllllllllllllllll",
       "cccccccccccccccccccccccccccccccccccccccccc"},
      {"xx|", false, "", ""},
      {"xxlink|credits", false, "link", ""},
      {"x", false, "", ""},
  };
  // In the failing cases a missing terminator ends the parse; the stored fields are checked only
  // for the cases that succeed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    Quiz state;
    EXPECT_EQ(ParseLinkBlock(reinterpret_cast<const uint8_t*>(c.data.data()),
                             static_cast<uint32_t>(c.data.size()), state),
              c.ok);
    if (c.ok) {
      EXPECT_STREQ(state.linkTarget, c.link);
      EXPECT_STREQ(state.creditsText, c.credits);
    }
  }
}

// Splits the block on "\r\n" into exactly questionCount codes and always succeeds. Codes that are
// absent stay empty, lines beyond the count are ignored, and a bare '\n' stays inside a code.
TEST(ParseRewardBlock, Lines) {
  const struct {
    std::string data;
    int count;
    std::vector<std::string> codes;
  } cases[] = {
      {"A\r\nB\r\nC\r\n", 3, {"A", "B", "C"}},
      {"A\r\nB\r\n", 3, {"A", "B", ""}},
      {"A\r\nB", 3, {"A", "B", ""}},
      {"A\r\nB\r\nC\r\nD\r\n", 2, {"A", "B"}},
      {"\r\n\r\nC\r\n", 3, {"", "", "C"}},
      {"A\nB\r\nC\r\n", 2, {"A\nB", "C"}},
      {"A\r", 2, {"A", ""}},
      {std::string(300, 'k') + "\r\nB\r\n", 2, {std::string(259, 'k'), "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    Quiz state;
    // The reward parser reads questionCount from the state, so it must be set before the block is
    // parsed.
    state.questionCount = c.count;
    EXPECT_TRUE(ParseRewardBlock(reinterpret_cast<const uint8_t*>(c.data.data()),
                                 static_cast<uint32_t>(c.data.size()), state));
    // In the "A\r" case, a trailing '\r' with no '\n' still ends the first code without becoming
    // part of it.
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(state.rewardCodes[i], c.codes[i]) << i;
  }
}

namespace {

// Enciphers the way the stored blocks are written, independently of the
// loader's own key code: byte i (from 1) uses key byte (start + i - 1) mod 21.
std::vector<uint8_t> Encipher(std::vector<uint8_t> bytes, size_t start) {
  const char key[] = "Lignes vides oubliées";
  // The loop starts at 1, so byte 0 is left plain, just as CipherKey::Apply leaves it. The key
  // index continues from start, so consecutive blocks can share one running key.
  for (size_t i = 1; i < bytes.size(); ++i) bytes[i] ^= static_cast<uint8_t>(key[(start + i - 1) % 21]);
  return bytes;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& content, size_t size = 0) {
  std::vector<uint8_t> packed = LzwEncode(content.data(), content.size());
  // With a nonzero size, the encoded bytes are padded with zeros (or cut) to exactly that size;
  // the padding follows the end code.
  if (size != 0) packed.resize(size, 0);
  return packed;
}

class TestBlocks : public StoredBlocks {
 public:
  std::vector<uint8_t> blocks[3];
  std::vector<int> fetched;
  std::vector<int> released;

  void Fetch(int index, const uint8_t** bytes, uint32_t* size) override {
    // An empty block is reported as a null pointer with size 0, which is how the load tests
    // simulate a missing block.
    fetched.push_back(index);
    *bytes = blocks[index].empty() ? nullptr : blocks[index].data();
    *size = static_cast<uint32_t>(blocks[index].size());
  }
  // Records each release so the tests can check that every fetched block is released, and in what
  // order.
  void Release(int index) override { released.push_back(index); }
};

// The two leading dots fill the two bytes that ParseLinkBlock skips.
const std::vector<uint8_t> kLink = Bytes("..http://x.fr|Merci|");
const std::vector<uint8_t> kQuiz = QuizBlock(1, 2, 1, With(kHeader, {"oui", "Q1", "non", "Q2"}), 0, {});
const std::vector<uint8_t> kRewards = Bytes("CODE1\r\nCODE2\r\n");

// Blocks whose enciphered parts start at the given key positions.
TestBlocks MakeBlocks(bool cipher0, bool cipher1, bool cipher2) {
  // One key position is shared by all three stores. Each enciphered block moves it forward by its
  // size minus one, because its first byte is not enciphered; a plain block leaves it unchanged.
  TestBlocks blocks;
  size_t position = 0;
  const auto store = [&position](const std::vector<uint8_t>& packed, bool cipher) {
    if (!cipher) return packed;
    std::vector<uint8_t> stored = Encipher(packed, position);
    position += packed.size() - 1;
    return stored;
  };
  // Block 0 is padded to kLinkBlockSize, matching the fixed size of a link block.
  blocks.blocks[0] = store(Pack(kLink, kLinkBlockSize), cipher0);
  blocks.blocks[1] = store(Pack(kQuiz), cipher1);
  blocks.blocks[2] = store(Pack(kRewards), cipher2);
  return blocks;
}

void ExpectFullyLoaded(const Quiz& state) {
  EXPECT_STREQ(state.linkTarget, "http://x.fr");
  EXPECT_STREQ(state.creditsText, "Merci");
  EXPECT_STREQ(state.title, "Titre");
  EXPECT_EQ(state.questionCount, 2);
  EXPECT_STREQ(state.rewardCodes[0], "CODE1");
  EXPECT_STREQ(state.rewardCodes[1], "CODE2");
}

}  // namespace

// The three mask bits choose which blocks are enciphered, so all eight plain and enciphered mixes
// are loaded.
TEST(LoadQuizBlocks, PlainAndEncipheredBlocksInAnyMix) {
  for (int mask = 0; mask < 8; ++mask) {
    SCOPED_TRACE(mask);
    TestBlocks blocks = MakeBlocks(mask & 1, mask & 2, mask & 4);
    // A copy is kept so the test can check afterwards that loading never changed the bytes the
    // blocks served.
    const TestBlocks original = blocks;
    Quiz state;
    const QuizLoadResult result = LoadQuizBlocks(state, blocks);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.colourRead);
    ExpectFullyLoaded(state);
    EXPECT_EQ(blocks.fetched, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(blocks.released, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks.blocks[i], original.blocks[i]) << "stored bytes changed";
  }
}

// Blocks 0 and 1 move the key forward, so a block 2 enciphered from key position 0 no longer
// matches the running key.
TEST(LoadQuizBlocks, KeyDoesNotRestartBetweenBlocks) {
  // Block 2 enciphered as if the key had started again at its first byte.
  TestBlocks blocks = MakeBlocks(true, true, false);
  blocks.blocks[2] = Encipher(Pack(kRewards), 0);
  Quiz state;
  const QuizLoadResult result = LoadQuizBlocks(state, blocks);
  // The failure is reported on block 2, which shows that the key position was carried over from
  // block 1 rather than reset.
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedBlock, 2);
}

TEST(LoadQuizBlocks, FailingBlockStopsTheLoad) {
  const std::vector<uint8_t> garbage = Hex("01");
  for (int failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE(failing);
    TestBlocks blocks = MakeBlocks(true, true, true);
    // Block 0 is replaced with zeros of its full size, and block 1 or 2 is replaced with the
    // single byte 0x01.
    blocks.blocks[failing] = failing == 0 ? std::vector<uint8_t>(kLinkBlockSize, 0) : garbage;
    Quiz state;
    const QuizLoadResult result = LoadQuizBlocks(state, blocks);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedBlock, failing);
    // The question count is zero after any failure, even when block 1 parsed before block 2
    // failed; the title and answers from block 1 remain.
    EXPECT_EQ(state.questionCount, 0);
    EXPECT_EQ(blocks.fetched.size(), static_cast<size_t>(failing + 1));
    // The page colour is read only once block 1 has parsed, so only a failure in block 2 comes
    // after it.
    EXPECT_EQ(result.colourRead, failing == 2);
    // When block 1 was never parsed, the title keeps the default value that Quiz starts with.
    EXPECT_STREQ(state.title, failing == 2 ? "Titre" : "nom du morvi");
    EXPECT_STREQ(state.linkTarget, failing == 0 ? "" : "http://x.fr");
    EXPECT_EQ(state.answers.first != nullptr, failing == 2);
  }
}

TEST(LoadQuizBlocks, MissingBlockFails) {
  TestBlocks blocks = MakeBlocks(false, false, false);
  // The cleared block is served as a null pointer, and the load fails on it.
  blocks.blocks[1].clear();
  Quiz state;
  EXPECT_EQ(LoadQuizBlocks(state, blocks).failedBlock, 1);
}

TEST(LoadQuizBlocks, BlockThatUnpacksButBreaksItsLayoutFails) {
  TestBlocks blocks = MakeBlocks(false, false, false);
  std::vector<uint8_t> cut = kQuiz;
  // Removing the last byte leaves an LZW stream that unpacks but a quiz layout that is one byte
  // short.
  cut.pop_back();  // no blue byte
  blocks.blocks[1] = Pack(cut);
  Quiz state;
  const QuizLoadResult result = LoadQuizBlocks(state, blocks);
  EXPECT_EQ(result.failedBlock, 1);
  EXPECT_FALSE(result.colourRead);
  // Because parsing failed, neither the colour nor the question count is kept.
  EXPECT_EQ(state.questionCount, 0);
}

TEST(LoadQuizBlocks, StoredBlockUpToTheDecodersInputSize) {
  // A block padded after its end code to exactly 32768 bytes still loads;
  // one byte more and it is refused, as the decoder refuses such input.
  for (const uint32_t size : {kLzwMaxPacked, kLzwMaxPacked + 1}) {
    SCOPED_TRACE(size);
    TestBlocks blocks = MakeBlocks(false, false, false);
    // Pack pads the encoded stream with zeros after its end code up to the requested size.
    blocks.blocks[1] = Pack(kQuiz, size);
    Quiz state;
    const QuizLoadResult result = LoadQuizBlocks(state, blocks);
    EXPECT_EQ(result.ok, size == kLzwMaxPacked);
    EXPECT_EQ(result.failedBlock, size == kLzwMaxPacked ? -1 : 1);
  }
}

namespace {

// Blocks whose unpacker memory has no room for an output buffer, and
// counts who was told.
class NoOutputBlocks : public TestBlocks {
 public:
  // Static so that the plain function pointers in memory_ can reach it. The test resets it before
  // each use.
  static inline int told = 0;
  // Refuses only the allocation of one full output buffer (kLzwMaxUnpacked bytes); all other sizes
  // go to malloc.
  static void* Allocate(size_t size) { return size == kLzwMaxUnpacked ? nullptr : std::malloc(size); }
  static void Tell() { ++told; }
  // The loader takes its allocator from the blocks, so this override sends every unpack through
  // the functions below.
  const LzwMemory& Memory() const override { return memory_; }

 private:
  // The allocator, release function and out-of-memory hook, in that order.
  const LzwMemory memory_ = {Allocate, std::free, Tell};
};

}  // namespace

TEST(LoadQuizBlocks, TheBlocksSayWhereTheUnpackersMemoryComesFrom) {
  NoOutputBlocks blocks;
  // Assigns only the TestBlocks part, so the new blocks arrive while memory_ and its refusing
  // allocator stay in place.
  static_cast<TestBlocks&>(blocks) = MakeBlocks(false, false, false);
  NoOutputBlocks::told = 0;
  Quiz state;
  const QuizLoadResult result = LoadQuizBlocks(state, blocks);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failedBlock, 0);
  EXPECT_TRUE(result.outOfMemory);
  // Block 0 is unpacked twice, first as stored and then deciphered. Each attempt fails to get its
  // output buffer and calls Tell once, and the load stops at block 0 with outOfMemory set.
  EXPECT_EQ(NoOutputBlocks::told, 2) << "as stored, then deciphered";
}
