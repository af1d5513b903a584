/*
 * Checks the version resource byte by byte. One test compares the builder's output with the block
 * a resource compiler left in a PE fixture. Another reads the output back with ParseBlock, its own
 * walker of the length, value length, type, key, value and children layout, and checks the fields
 * it finds. The last two check that text which cannot be stored is refused with a named reason,
 * and that UTF-8 and UTF-16 conversion accepts only well-formed input and round trips it.
 */
#include "version_info.h"

#include <gtest/gtest.h>

#include "pe_bytes.h"
#include "pe_test_support.h"
#include "pe_text.h"

namespace {

// A block of the version tree as read back, without trusting the builder.
struct ParsedBlock {
  // Stored as read, without its terminating zero unit.
  std::u16string key;
  uint16_t type = 0;
  uint16_t valueLength = 0;
  std::vector<uint8_t> value;
  std::vector<ParsedBlock> children;
};

// Rounds up to a multiple of four: 37 gives 40, and 40 stays 40.
size_t Align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Reads the block at `offset`; its wLength must end exactly where its last
// child (or its value) does. Returns the end of the block.
size_t ParseBlock(const std::vector<uint8_t>& bytes, size_t offset, ParsedBlock* block) {
  const size_t end = offset + Get16(&bytes[offset]);
  EXPECT_LE(end, bytes.size());
  block->valueLength = Get16(&bytes[offset + 2]);
  block->type = Get16(&bytes[offset + 4]);
  size_t at = offset + 6;
  // The key runs up to its zero unit, and at then steps past that terminator.
  while (Get16(&bytes[at]) != 0) {
    block->key.push_back(static_cast<char16_t>(Get16(&bytes[at])));
    at += 2;
  }
  at += 2;
  // Padding to a four-byte boundary comes before a value only when there is one; a block without a
  // value goes straight on to its children.
  if (block->valueLength != 0) {
    at = Align4(at);
    // For text (type 1), wValueLength counts UTF-16 units, so a value length of 8 means 16 bytes;
    // otherwise it counts bytes.
    const size_t valueBytes = block->type == 1 ? 2u * block->valueLength : block->valueLength;
    block->value.assign(bytes.begin() + at, bytes.begin() + at + valueBytes);
    at += valueBytes;
  }
  // Children start on four-byte boundaries, and padding that reaches end starts no child.
  while (Align4(at) < end) {
    block->children.emplace_back();
    at = ParseBlock(bytes, Align4(at), &block->children.back());
  }
  // So wLength must stop at the last byte of the last child or value, not after trailing padding.
  // The declared end is returned either way, so the parent keeps walking from it.
  EXPECT_EQ(at, end) << "block " << Utf16ToUtf8(block->key);
  return end;
}

// Each unit goes through Append16, then a zero unit, the form a string value holds with its
// terminator.
std::vector<uint8_t> Utf16Bytes(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) Append16(&bytes, unit);
  Append16(&bytes, 0);
  return bytes;
}

// The resource compiler made the fixture's block from the same fields.
TEST(VersionInfo, GivesTheResourceCompilersBytes) {
  const std::vector<uint8_t> fixture = LoadFixture(32);
  SKIP_WITHOUT(fixture);
  PeImage image;
  std::string error;
  ASSERT_TRUE(ReadPeImage(fixture, &image, &error)) << error;
  // The first resource of the version type in the fixture.
  const auto found = std::find_if(image.resources.begin(), image.resources.end(),
                                  [](const Resource& r) { return r.type == ResourceName::Id(kRtVersion); });
  ASSERT_NE(found, image.resources.end());
  const uint16_t version[4] = {0, 1, 0, 0};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(BuildVersionInfo(QuizVersionInfo("Morvi Fixture", "Fixture, lecteur de quiz", "Morvi", version,
                                               {kFrenchWindows1252, kEnglishUnicode}),
                               &bytes, &error))
      << error;
  EXPECT_EQ(bytes, found->bytes);
}

TEST(VersionInfo, StoresUtf8StringsAsUtf16InTheirBlocks) {
  const uint16_t version[4] = {1, 2, 3, 4};
  const VersionInfo info = QuizVersionInfo("Quiz \xF0\x9F\x8E\xB2", "Les fêtes", "Société Générale", version,
                                           {kFrenchWindows1252});
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(BuildVersionInfo(info, &bytes, &error)) << error;
  ParsedBlock root;
  EXPECT_EQ(ParseBlock(bytes, 0, &root), bytes.size());

  EXPECT_EQ(root.key, u"VS_VERSION_INFO");
  EXPECT_EQ(root.type, 0);
  // The fixed part is 52 bytes; asserting that keeps the reads below inside value.
  ASSERT_EQ(root.valueLength, 52);
  const uint8_t* fixed = root.value.data();
  EXPECT_EQ(Get32(fixed), 0xFEEF04BDu);
  EXPECT_EQ(Get32(fixed + 8), 0x00010002u);   // dwFileVersionMS
  EXPECT_EQ(Get32(fixed + 12), 0x00030004u);  // dwFileVersionLS
  EXPECT_EQ(Get32(fixed + 16), 0x00010002u);  // dwProductVersionMS
  EXPECT_EQ(Get32(fixed + 32), kVosNtWindows32);
  EXPECT_EQ(Get32(fixed + 36), kVftApp);

  ASSERT_EQ(root.children.size(), 2u);
  const ParsedBlock& stringFileInfo = root.children[0];
  EXPECT_EQ(stringFileInfo.key, u"StringFileInfo");
  ASSERT_EQ(stringFileInfo.children.size(), 1u);
  const ParsedBlock& table = stringFileInfo.children[0];
  // The table key spells in hex the same language and code page that Translation stores
  // little-endian: 0x040C and 0x04E4.
  EXPECT_EQ(table.key, u"040C04E4");
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"CompanyName", u"Soci\u00E9t\u00E9 G\u00E9n\u00E9rale"},
      {u"FileDescription", u"Les f\u00EAtes"},
      {u"FileVersion", u"1.2.3.4"},
      {u"ProductName", u"Quiz \xD83C\xDFB2"},
      {u"ProductVersion", u"1.2.3.4"}};
  // The strings come in this order, and both version strings are built from the four numbers.
  ASSERT_EQ(table.children.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ParsedBlock& string = table.children[i];
    EXPECT_EQ(string.key, expected[i].first);
    EXPECT_EQ(string.type, 1);
    // Counted in UTF-16 units with the terminator: "Quiz " plus the die as a surrogate pair gives
    // 5 + 2 + 1 = 8.
    EXPECT_EQ(string.valueLength, expected[i].second.size() + 1);
    EXPECT_EQ(string.value, Utf16Bytes(expected[i].second));
  }

  const ParsedBlock& varFileInfo = root.children[1];
  EXPECT_EQ(varFileInfo.key, u"VarFileInfo");
  ASSERT_EQ(varFileInfo.children.size(), 1u);
  EXPECT_EQ(varFileInfo.children[0].key, u"Translation");
  EXPECT_EQ(varFileInfo.children[0].type, 0);
  EXPECT_EQ(varFileInfo.children[0].value, (std::vector<uint8_t>{0x0C, 0x04, 0xE4, 0x04}));
}

TEST(VersionInfo, RefusesWhatItCannotStore) {
  const uint16_t version[4] = {1, 0, 0, 0};
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(BuildVersionInfo(QuizVersionInfo("Quiz", "bad \xE9 byte", "Morvi", version, {kEnglishUnicode}),
                                &bytes, &error));
  EXPECT_NE(error.find("FileDescription is not UTF-8"), std::string::npos) << error;
  // 40000 ASCII bytes are 40000 in UTF-8, but as UTF-16 with a terminator they take 80002, beyond
  // a 16-bit block length.
  EXPECT_FALSE(BuildVersionInfo(
      QuizVersionInfo("Quiz", std::string(40000, 'x'), "Morvi", version, {kEnglishUnicode}), &bytes, &error));
  EXPECT_NE(error.find("longer than 65535 bytes"), std::string::npos) << error;
}

TEST(Utf8ToUtf16, ConvertsWellFormedTextAndRefusesTheRest) {
  const std::vector<std::pair<std::string, std::u16string>> good = {
      {"", u""},
      {"A\xC3\xA9", u"A\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x8E\xB2", u"\xD83C\xDFB2"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF
  };
  for (const auto& [utf8, utf16] : good) {
    std::u16string out;
    EXPECT_TRUE(Utf8ToUtf16(utf8, &out)) << utf8;
    EXPECT_EQ(out, utf16) << utf8;
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
  }
  // Refused in turn: a stray continuation byte, a cut lead byte, two overlong forms, an encoded
  // surrogate, a code point above U+10FFFF, a five-byte form, and a sequence cut by a letter. That
  // last literal is split so that A is not read into the hex escape.
  for (const std::string bad : {"\x80", "\xC3", "\xC0\x80", "\xE0\x80\xAF", "\xED\xA0\x80",
                                "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80",
                                "\xE2\x82"
                                "A"}) {
    std::u16string out;
    EXPECT_FALSE(Utf8ToUtf16(bad, &out)) << testing::PrintToString(bad);
  }
  // Unpaired surrogates come out as U+FFFD, which is EF BF BD in UTF-8; the literal is split so
  // that b is not read into the escape.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00)),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

}  // namespace
