/*
 * Checks that FormatOfClip names a clip's kind from its first bytes, read back through
 * ClipExtension, and that ClipIsCutShort compares the length a clip's own header states with the
 * clip's size. Each test is a table run in one loop, and each case streams its description or
 * sizes into the failure message so a failing row can be found.
 */
#include "page/clip_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes ints so that bytes above 0x7F can be listed in the tables without narrowing casts; each
// value keeps only its low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

// Fed by literals with the s suffix, so zero bytes inside them, such as those in RIFF sizes, are
// kept instead of ending the text.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

using namespace std::string_literals;

}  // namespace

// The first bytes of real files of each kind, and the near misses of each
// row of the table.
TEST(FormatOfClip, NamesRealFilesByTheirFirstBytes) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* extension;
  } cases[] = {
      {"RIFF WAVE", Bytes("RIFF\x24\x08\x00\x00WAVEfmt "s), "WAV"},
      {"RIFF AVI",
       Bytes("RIFF\x10\x20\x00\x00"
             "AVI LIST"s),
       "AVI"},
      {"RIFF of another kind", Bytes("RIFF\x10\x20\x00\x00RMIDdata"s), "MP3"},
      {"ASF (WMV, WMA)", Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9}), "WMV"},
      {"standard MIDI file", Bytes("MThd\x00\x00\x00\x06\x00\x01"s), "MID"},
      {"MP3 frame sync", Bytes({0xFF, 0xFB, 0x90, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}), "MP3"},
      {"MP3 with an ID3 tag", Bytes("ID3\x04\x00\x00\x00\x00\x01\x02"s), "MP3"},
      {"MPEG program stream", Bytes({0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04, 0x00, 0x04, 0x01}), "MPG"},
      {"MPEG video sequence", Bytes({0x00, 0x00, 0x01, 0xB3, 0x0A, 0x00, 0x78, 0x13, 0xFF, 0xFF}), "MPG"},
      {"zero first byte, 'A' ninth", Bytes({0x00, 0, 0, 0, 0, 0, 0, 0, 'A'}), "AVI"},
      {"zero first byte, 'W' ninth", Bytes({0x00, 0, 0, 0, 0, 0, 0, 0, 'W'}), "AVI"},
      {"0xFF then zero", Bytes({0xFF, 0x00, 0x12}), "MPG"},
      {"Ogg", Bytes("OggS\x00\x02"s), "MP3"},
      {"text", Bytes("hello world"s), "MP3"},
  };
  for (const auto& c : cases) {
    // The vector's size, not a terminator, bounds what FormatOfClip may read; starts no row names,
    // such as Ogg, plain text or another RIFF kind, fall back to MP3.
    EXPECT_STREQ(ClipExtension(FormatOfClip(c.bytes.data(), c.bytes.size())), c.extension) << c.what;
  }
}

// A clip cut short: the table never reads past its end. Each clip is the
// start of a buffer whose next byte would change the answer if it were read.
TEST(FormatOfClip, ShortClipsAreNeverReadPastTheirEnd) {
  const struct {
    std::string buffer;
    size_t size;
    const char* extension;
  } cases[] = {
      {std::string("RIFF\x00\x00\x00\x00W", 9), 8, "MP3"},  // "RIFF" and its size, no kind
      {std::string("RIFF\x00\x00\x00\x00W", 9), 9, "WAV"},  // one byte more
      {std::string("RA", 2), 1, "MP3"},
      {std::string("\x00\x00\x00\x00\x00\x00\x00\x00W", 9), 8, "MPG"},
      {std::string("\x00W", 2), 1, "MPG"},
      {std::string("\xFF\x00", 2), 1, "MP3"},  // a lone 0xFF: its second byte is not 0x00
      {std::string("0", 1), 1, "WMV"},
      {std::string("M", 1), 1, "MID"},
      {std::string("R", 1), 0, "MP3"},  // empty
  };
  for (const auto& c : cases) {
    // The size passed is the case's own, usually one short of the buffer, so the next byte is
    // present but must not be read.
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.buffer.data());
    EXPECT_STREQ(ClipExtension(FormatOfClip(bytes, c.size)), c.extension)
        << "first " << c.size << " bytes of a " << c.buffer.size() << "-byte buffer";
  }
  EXPECT_STREQ(ClipExtension(FormatOfClip(nullptr, 0)), "MP3");
}

// Clips whose own header says they are longer than they are; streams
// without a length never are.
TEST(ClipIsCutShort, ComparesTheHeadersLengthWithTheClip) {
  std::vector<uint8_t> wave = Bytes("RIFF\x24\x00\x00\x00WAVEfmt "s);
  // The RIFF size counts the bytes after its first eight, so 0x24 + 8 = 44 bytes make the clip
  // exactly as long as its header says; the added bytes are zeros.
  wave.resize(0x24 + 8);
  // A 16-byte GUID followed by the value 40 in eight bytes, low byte first, which the cases below
  // treat as the header's stated length.
  std::vector<uint8_t> asf = Bytes({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA,
                                    0x00, 0x62, 0xCE, 0x6C, 40,   0,    0,    0,    0,    0,    0,    0});
  // Padded with zeros to 40 bytes so the clip is exactly as long as that value.
  asf.resize(40);
  // A chunk length of 6 after the 8-byte "MThd" and length, so these 14 bytes are a whole header
  // and 13 are cut short.
  const std::vector<uint8_t> midi = Bytes("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60"s);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool cutShort;
  } cases[] = {
      {"whole WAVE", wave, false},
      {"WAVE one byte short", {wave.begin(), wave.end() - 1}, true},
      {"WAVE longer than its RIFF size",
       [&] {
         auto b = wave;
         b.push_back(0);
         return b;
       }(),
       false},
      {"RIFF header cut", Bytes("RIFF\x24\x08\x00\x00WA"s), true},
      {"AVI claiming 4 GB",
       Bytes("RIFF\xFF\xFF\xFF\xFF"
             "AVI LIST"s),
       true},
      {"AVI row that is no RIFF file", Bytes({0x00, 0, 0, 0, 0, 0, 0, 0, 'A'}), false},
      {"whole ASF header", asf, false},
      {"ASF header one byte short", {asf.begin(), asf.end() - 1}, true},
      {"ASF GUID alone", {asf.begin(), asf.begin() + 16}, true},
      {"whole MIDI header", midi, false},
      {"MIDI header cut", {midi.begin(), midi.end() - 1}, true},
      {"MP3 frame cut", Bytes({0xFF, 0xFB}), false},
      {"MPEG pack header cut", Bytes({0x00, 0x00, 0x01}), false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    // Streams with no length field (MP3, MPEG, empty) and the AVI row's bytes with no RIFF header
    // are never reported short.
    EXPECT_EQ(ClipIsCutShort(c.bytes.data(), c.bytes.size()), c.cutShort) << c.what;
  }
}
