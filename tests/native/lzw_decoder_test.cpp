/*
 * Tests LzwDecode on hand-packed code streams, on its limits (packed input size, unpacked output
 * size, entries up to code 4095) and on its memory use through a counting allocator. Decode wraps
 * each call, checks that a failed call leaves no output, and frees the output after copying it, so
 * each case compares only the result code and the bytes. Streams are lists of codes with their
 * widths, packed by PackCodes; 256 ends a stream, and kLzwGrowCode and kLzwResetCode change the
 * width of the codes after them.
 */
#include "package/lzw_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pack/lzw_encoder.h"
#include "support/code_stream.h"
#include "support/hex.h"

namespace {

struct Decoded {
  int32_t result;
  std::string bytes;
};

// On failure the output has to be null with size 0; the copy is taken before LzwFreeOutput
// releases the buffer.
Decoded Decode(const std::vector<uint8_t>& block) {
  LzwOutput out;
  const int32_t result = LzwDecode(block.data(), static_cast<uint32_t>(block.size()), &out);
  Decoded decoded{result, std::string(reinterpret_cast<const char*>(out.bytes), out.size)};
  if (result != kLzwOk) {
    EXPECT_EQ(out.bytes, nullptr);
    EXPECT_EQ(out.size, 0u);
  }
  LzwFreeOutput(&out);
  return decoded;
}

// Nine bits is the width every stream starts at and goes back to after a reset.
std::vector<Code> At9(std::initializer_list<uint32_t> values) {
  std::vector<Code> codes;
  for (uint32_t v : values) codes.push_back({v, 9});
  return codes;
}

struct StreamCase {
  const char* name;
  std::vector<uint8_t> block;
  int32_t result;
  std::string bytes;
};

// One grow code for each step from 9 bits up to width, each written at the width then in force:
// GrowTo(11, c) adds one at 9 bits and one at 10.
std::vector<Code> GrowTo(int width, std::vector<Code> codes) {
  for (int w = 9; w < width; ++w) codes.push_back({kLzwGrowCode, w});
  return codes;
}

std::vector<Code> Then(std::vector<Code> codes, std::initializer_list<Code> more) {
  codes.insert(codes.end(), more);
  return codes;
}

}  // namespace

TEST(LzwDecode, HandMadeStreams) {
  // The first dictionary entry is 259, and each code after the first defines one entry: 97, 98, 99
  // make 259 = "ab" and 260 = "bc". A code equal to the next free one means the previous string
  // plus its own first byte: 97, 98, 260 gives "b" + "b". After a reset the next free code is 259
  // again, so 260 there is above it and is refused.
  const StreamCase cases[] = {
      {"dictionary entries", Hex("30 98 A0 70 00"), kLzwOk, "abab"},
      {"code equal to the next free code", Hex("30 C0 E0 00"), kLzwOk, "aaa"},
      {"bytes after the end code are ignored", Hex("30 98 A0 70 00 FF FF 12"), kLzwOk, "abab"},
      {"empty block", {}, kLzwTooShort, ""},
      {"one byte: first code incomplete", Hex("30"), kLzwTooShort, ""},
      {"only the first code", Hex("30 80"), kLzwMalformed, ""},
      {"first code then end", PackCodes(At9({97, 256})), kLzwOk, "a"},
      {"first code is not looked up", PackCodes(At9({0x161, 256})), kLzwOk, "a"},
      {"code above the next free code", PackCodes(At9({97, 98, 261, 256})), kLzwMalformed, ""},
      {"earlier entry", PackCodes(At9({97, 98, 99, 259, 256})), kLzwOk, "abcab"},
      {"entry defined by the same code", PackCodes(At9({97, 98, 260, 256})), kLzwOk, "abbb"},
      {"reset keeps the previous string", PackCodes(At9({97, 98, 258, 259, 256})), kLzwOk, "abbb"},
      {"reset forgets the entries", PackCodes(At9({97, 98, 99, 258, 260, 256})), kLzwMalformed, ""},
      {"grow changes only later codes",
       PackCodes({{97, 9}, {kLzwGrowCode, 9}, {98, 10}, {259, 10}, {256, 10}}), kLzwOk, "abab"},
      {"reset goes back to 9 bits",
       PackCodes({{97, 9}, {kLzwGrowCode, 9}, {98, 10}, {kLzwResetCode, 10}, {99, 9}, {256, 9}}), kLzwOk,
       "abc"},
      {"32-bit codes", PackCodes(Then(GrowTo(32, {{97, 9}}), {{98, 32}, {256, 32}})), kLzwOk, "ab"},
      {"width grown past 32 bits", PackCodes(Then(GrowTo(33, {{97, 9}}), {{98, 33}})), kLzwMalformed, ""},
      {"input ends inside a code", PackCodes(At9({97, 98})), kLzwMalformed, ""},
  };
  // SCOPED_TRACE adds the case's name to every failure inside the loop.
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded decoded = Decode(c.block);
    EXPECT_EQ(decoded.result, c.result);
    EXPECT_EQ(decoded.bytes, c.bytes);
  }
}

// Bytes after the end code are ignored, so zero padding up to kLzwMaxPacked still decodes; one
// byte more is refused whatever it holds.
TEST(LzwDecode, RefusesBlocksLargerThanTheInputBuffer) {
  std::vector<uint8_t> block = Hex("30 98 A0 70 00");
  block.resize(kLzwMaxPacked, 0);
  EXPECT_EQ(Decode(block).result, kLzwOk);
  block.push_back(0);
  EXPECT_EQ(Decode(block).result, kLzwMalformed);
}

// An encoding of exactly kLzwMaxUnpacked bytes decodes in full; one byte more is refused.
TEST(LzwDecode, RefusesMoreThan30000UnpackedBytes) {
  const std::string full(kLzwMaxUnpacked, 'a');
  const std::vector<uint8_t> fits = LzwEncode(reinterpret_cast<const uint8_t*>(full.data()), full.size());
  EXPECT_EQ(Decode(fits).bytes, full);
  const std::string over = full + "a";
  const std::vector<uint8_t> tooLong = LzwEncode(reinterpret_cast<const uint8_t*>(over.data()), over.size());
  EXPECT_EQ(Decode(tooLong).result, kLzwMalformed);
}

TEST(LzwDecode, RefusesAnEntryBeyondCode4095) {
  // Every literal after the first defines one entry: 3837 of them fill
  // codes 259 to 4095.
  const auto literals = [](int count) {
    // count + 1 codes, because the first literal defines no entry.
    std::vector<Code> codes(1 + count, Code{'x', 9});
    return codes;
  };
  std::vector<Code> full = literals(3837);
  full.push_back({256, 9});
  EXPECT_EQ(Decode(PackCodes(full)).bytes, std::string(3838, 'x'));

  // The 3838th entry would need code 4096.
  std::vector<Code> over = literals(3838);
  over.push_back({256, 9});
  EXPECT_EQ(Decode(PackCodes(over)).result, kLzwMalformed);

  // A reset on a full dictionary frees the codes again, so decoding carries on with one more 'x'.
  std::vector<Code> reset = literals(3837);
  reset.push_back({kLzwResetCode, 9});
  reset.push_back({'x', 9});
  reset.push_back({256, 9});
  EXPECT_EQ(Decode(PackCodes(reset)).bytes, std::string(3839, 'x'));
}

// Counts the decoder's allocations and fails those of one size.
class MemoryTest : public ::testing::Test {
 protected:
  // Static, so the plain function pointers in counted_ can reach the counters; failSize fails only
  // requests of exactly that size.
  static inline size_t failSize = 0;
  static inline int live = 0;
  static inline int notices = 0;

  static void* Allocate(size_t size) {
    if (size == failSize) return nullptr;
    // live counts successful allocations; Release takes one off for each non-null block.
    ++live;
    return std::malloc(size);
  }
  static void Release(void* block) {
    if (block != nullptr) --live;
    std::free(block);
  }
  static void Notice() { ++notices; }

  void SetUp() override {
    live = 0;
    notices = 0;
  }

  // The allocator, releaser and notice hook this fixture hands to LzwDecode.
  const LzwMemory counted_ = {Allocate, Release, Notice};
};

TEST_F(MemoryTest, EveryCallReleasesItsWorkingMemory) {
  // failSize is static and would carry over from another test, so it is set here.
  failSize = 0;
  LzwOutput out;
  ASSERT_EQ(LzwDecode(Hex("30 98 A0 70 00").data(), 5, &out, counted_), kLzwOk);
  // The working memory is already released; only the output block the caller owns is still live.
  EXPECT_EQ(live, 1);  // only the output, which the caller now owns
  LzwFreeOutput(&out);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(LzwDecode(Hex("30 80").data(), 2, &out, counted_), kLzwMalformed);
  EXPECT_EQ(live, 0);
}

// Whichever allocation fails, the call returns kLzwNoMemory and releases everything; only a
// failure of the output buffer (kLzwMaxUnpacked bytes) calls Notice.
TEST_F(MemoryTest, MissingMemoryGivesMinus4AndOnlyTheOutputIsReported) {
  const struct {
    size_t failSize;
    int notices;
  } cases[] = {
      {kLzwMaxUnpacked, 1},  // the output buffer
      {kLzwMaxPacked, 0},    // the input buffer
      {2, 0},                // a dictionary string made while decoding
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failSize);
    failSize = c.failSize;
    notices = 0;
    LzwOutput out;
    EXPECT_EQ(LzwDecode(Hex("30 98 A0 70 00").data(), 5, &out, counted_), kLzwNoMemory);
    EXPECT_EQ(out.bytes, nullptr);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(live, 0);
  }
}
