// Chunk walk, format rules, stage rules and allocation failures.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "images/png/png_internal.h"
#include "png_test_support.h"

namespace {

// Because OpenError never decodes, many cases below pair this one-pixel stream with headers of
// other sizes or types; only the header and the chunk layout decide the result.
const Bytes kGrey1x1 = ZlibCompress({0, 0x80});  // one 8-bit grey pixel, filter None

// The bytes count up from 0 and wrap past 255. Only the length matters here, entries times 3; for
// example, Plte(257) gives 771 bytes.
Bytes Plte(int entries) {
  Bytes out;
  for (int i = 0; i < entries * 3; ++i) out.push_back(static_cast<uint8_t>(i));
  return out;
}

// Opens a freshly reset record. It checks that success leaves the record opened with a resource
// source, and that failure leaves both the stage and the source empty. It then returns kPngOk or
// the stored error code.
int32_t OpenError(const Bytes& file) {
  PngInfo info;
  PngReset(&info);
  const bool ok = PngOpenMemory(&info, file.data(), static_cast<uint32_t>(file.size()));
  EXPECT_EQ(info.stage, ok ? PngStage::kOpened : PngStage::kEmpty);
  EXPECT_EQ(info.inputSource, ok ? PngSource::kResource : PngSource::kNone);
  return ok ? kPngOk : info.error;
}

TEST(PngChunks, WalkAcceptsAndRefuses) {
  const Bytes ihdr = Ihdr(1, 1, 8, 0);
  Bytes valid = MakeImage(ihdr, {kGrey1x1});
  Bytes badSignature = valid;
  // Flips the low bit of the signature's eighth byte, so the eight-byte signature no longer
  // matches.
  badSignature[7] ^= 1;
  // The IHDR payload here is 12 bytes instead of 13.
  Bytes shortIhdr = MakePng({{"IHDR", Bytes(ihdr.begin(), ihdr.end() - 1)}, {"IDAT", kGrey1x1}});
  // Keeps the signature, IHDR's length and type, and 10 of its 13 data bytes, so the declared
  // chunk runs past the end.
  Bytes cutIhdr(valid.begin(), valid.begin() + 8 + 8 + 10);
  Bytes badCrcs = valid;
  // Bytes 29 and 30 lie in IHDR's CRC, since IHDR data spans bytes 16 to 28. The file's last byte
  // ends the final chunk's CRC. The case still opens, so open does not check CRCs.
  for (size_t at : {static_cast<size_t>(29), static_cast<size_t>(30), valid.size() - 1}) badCrcs[at] ^= 0xFF;
  Bytes palette = Ihdr(1, 1, 8, 3);
  struct Case {
    const char* what;
    Bytes file;
    int32_t error;
  };
  // A chunk whose first letter is upper case is critical, and an unknown one is refused even after
  // IEND, so the walk goes on past IEND. iHDR passes, as pLTE and iEND match in ReadChunkKinds. A
  // 0xFFFFFFFF-wide 1-bit row needs 0x20000000 data bytes, which fits. 0x10000 x 0x10000 8-bit
  // grey needs 0x10000 rows of 0x10001 bytes, which is past 32 bits.
  const Case cases[] = {
      {"valid", valid, kPngOk},
      {"15 bytes", Bytes(valid.begin(), valid.begin() + 15), kPngErrorNotPng},
      {"wrong signature", badSignature, kPngErrorNotPng},
      {"PLTE first", MakePng({{"PLTE", Plte(1)}, {"IHDR", ihdr}}), kPngErrorNotPng},
      {"IHDR of 12 bytes", shortIhdr, kPngErrorNotPng},
      {"IHDR cut off by the end", cutIhdr, kPngErrorNotPng},
      {"width 0", MakeImage(Ihdr(0, 1, 8, 0), {kGrey1x1}), kPngErrorNotPng},
      {"height 0", MakeImage(Ihdr(1, 0, 8, 0), {kGrey1x1}), kPngErrorNotPng},
      {"lower-case iHDR", MakePng({{"iHDR", ihdr}, {"IDAT", kGrey1x1}}), kPngOk},
      {"wrong CRCs", badCrcs, kPngOk},
      {"no IEND", MakePng({{"IHDR", ihdr}, {"IDAT", kGrey1x1}}), kPngOk},
      {"ancillary chunks", MakePng({{"IHDR", ihdr}, {"tEXt", {'a'}}, {"IDAT", kGrey1x1}, {"zzZz", {}}}),
       kPngOk},
      {"critical unknown", MakePng({{"IHDR", ihdr}, {"ABCD", {}}, {"IDAT", kGrey1x1}}), kPngErrorUnsupported},
      {"critical unknown after IEND",
       MakePng({{"IHDR", ihdr}, {"IDAT", kGrey1x1}, {"IEND", {}}, {"XYZW", {}}}), kPngErrorUnsupported},
      {"16-bit palette", MakeImage(Ihdr(1, 1, 16, 3), {kGrey1x1}, Plte(1)), kPngErrorUnsupported},
      {"colour type 1", MakeImage(Ihdr(1, 1, 8, 1), {kGrey1x1}), kPngErrorUnsupported},
      {"colour type 5", MakeImage(Ihdr(1, 1, 8, 5), {kGrey1x1}), kPngErrorUnsupported},
      {"8-bit grey alpha is fine", MakeImage(Ihdr(1, 1, 8, 4), {kGrey1x1}), kPngOk},
      {"4-bit RGB", MakeImage(Ihdr(1, 1, 4, 2), {kGrey1x1}), kPngErrorUnsupported},
      {"interlace method 2", MakeImage(Ihdr(1, 1, 8, 0, 2), {kGrey1x1}), kPngErrorUnsupported},
      {"palette without PLTE", MakeImage(palette, {kGrey1x1}), kPngErrorNotPng},
      {"PLTE of 257 entries", MakeImage(palette, {kGrey1x1}, Plte(257)), kPngErrorNotPng},
      {"PLTE of 256 entries", MakeImage(palette, {kGrey1x1}, Plte(256)), kPngOk},
      {"raw size beyond 32 bits", MakeImage(Ihdr(0x10000, 0x10000, 8, 0), {kGrey1x1}), kPngErrorUnsupported},
      {"pixel buffer beyond 32 bits", MakeImage(Ihdr(0x8000, 0x4000, 16, 6), {kGrey1x1}),
       kPngErrorUnsupported},
      {"widest 1-bit row", MakeImage(Ihdr(0xFFFFFFFF, 1, 1, 0), {kGrey1x1}), kPngOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenError(c.file), c.error);
  }
  // Offsets 26 and 27 are IHDR's compression and filter method bytes: 16 bytes of signature and
  // chunk header come first, then width, height, depth and colour type take 10 bytes. Any non-zero
  // method is unsupported.
  Bytes compression = MakeImage(ihdr, {kGrey1x1}), filter = compression;
  compression[8 + 8 + 10] = 1;
  filter[8 + 8 + 11] = 1;
  EXPECT_EQ(OpenError(compression), kPngErrorUnsupported);
  EXPECT_EQ(OpenError(filter), kPngErrorUnsupported);
}

// The file has two PLTE and two IDAT chunks. Only the first of each is recorded, and the later
// ones do not replace it.
TEST(PngChunks, RecordsFirstPaletteAndIdat) {
  Bytes file = MakePng({{"IHDR", Ihdr(1, 1, 8, 3)},
                        {"PLTE", Bytes(8, 0x11)},
                        {"IDAT", kGrey1x1},
                        {"PLTE", Plte(3)},
                        {"IDAT", kGrey1x1},
                        {"IEND", {}}});
  PngInfo info;
  PngReset(&info);
  ASSERT_TRUE(PngOpenMemory(&info, file.data(), static_cast<uint32_t>(file.size())));
  EXPECT_EQ(info.paletteCount, 2u);  // 8 bytes: two entries
  // The IHDR chunk takes 12 + 13 bytes after the 8-byte signature, so the first PLTE chunk starts
  // at 33 and its data 8 bytes later. That 20-byte chunk puts the first IDAT at 53, and firstIdat
  // points at the chunk itself, not its data.
  EXPECT_EQ(info.paletteData, file.data() + 33 + 8);
  EXPECT_EQ(info.firstIdat, file.data() + 33 + 20);
  // ihdrData points at IHDR's data, just past its length and type.
  EXPECT_EQ(info.ihdrData, file.data() + 16);
  EXPECT_EQ(info.inputData, file.data());
  EXPECT_EQ(info.colorType, 3);
  EXPECT_EQ(info.bitDepth, 8);
  EXPECT_EQ(info.error, kPngOk);
}

// Sets the cursor by hand to just past the signature and steps through the chunks as the walk
// would. Each chunk takes its length plus 12 bytes for length, type and CRC.
TEST(PngChunks, ReadChunkKinds) {
  Bytes file =
      MakePng({{"IHDR", {}}, {"pLTE", {}}, {"IDAT", {}}, {"iEND", {}}, {"teXt", {1, 2}}, {"ZZZZ", {}}});
  file.resize(file.size() + 1);  // a stray byte: not a chunk
  PngInfo info;
  PngReset(&info);
  info.inputData = file.data();
  info.inputSize = static_cast<uint32_t>(file.size());
  info.chunkCursor = file.data() + 8;
  // pLTE and iEND still count as PLTE and IEND. teXt is ancillary because its first letter is
  // lower case, and ZZZZ is an unknown critical chunk.
  const PngChunkKind kinds[] = {PngChunkKind::kIhdr, PngChunkKind::kPlte,      PngChunkKind::kIdat,
                                PngChunkKind::kIend, PngChunkKind::kAncillary, PngChunkKind::kCritical};
  PngChunk chunk;
  for (PngChunkKind kind : kinds) {
    ASSERT_TRUE(PngReadChunk(&info, &chunk));
    EXPECT_EQ(chunk.kind, kind);
    info.chunkCursor += chunk.length + 12;
  }
  // The one stray byte left is too short for a chunk header, so the read fails.
  EXPECT_FALSE(PngReadChunk(&info, &chunk));
  // A length that runs past the end is no chunk.
  Bytes longer = MakePng({{"tEXt", {1, 2, 3}}});
  // Byte 11 is the low byte of the big-endian length. 4 data bytes and a 4-byte CRC need one more
  // byte than the file holds.
  longer[11] = 4;
  info.inputData = longer.data();
  info.inputSize = static_cast<uint32_t>(longer.size());
  info.chunkCursor = longer.data() + 8;
  EXPECT_FALSE(PngReadChunk(&info, &chunk));
}

// Decode needs an opened record, and bitmap preparation needs a decoded one. A call made out of
// that order fails with kPngErrorWrongStage.
TEST(PngChunks, StageRules) {
  Bytes file = MakeImage(Ihdr(1, 1, 8, 0), {kGrey1x1});
  PngInfo info;
  PngBitmapInfo bitmap;
  uint32_t code;
  PngReset(&info);
  EXPECT_FALSE(PngDecodeImage(&info));
  EXPECT_EQ(info.error, kPngErrorWrongStage);
  ASSERT_TRUE(PngOpenMemory(&info, file.data(), static_cast<uint32_t>(file.size())));
  EXPECT_FALSE(PngPrepareBitmap(&info, kPngFormatDefault, &bitmap, &code));
  EXPECT_EQ(info.error, kPngErrorWrongStage);

  // This snapshot proves that a second open, on a record that already has input, only sets the
  // error.
  PngInfo before = info;
  Bytes other = MakeImage(Ihdr(2, 2, 8, 0), {kGrey1x1});
  EXPECT_FALSE(PngOpenMemory(&info, other.data(), static_cast<uint32_t>(other.size())));
  EXPECT_EQ(info.error, kPngErrorHasInput);
  // Restores the one field the failed open changes, so the byte compare covers everything else.
  info.error = before.error;
  EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0) << "second open changed the record";

  ASSERT_TRUE(PngDecodeImage(&info));
  EXPECT_EQ(info.stage, PngStage::kDecoded);
  EXPECT_FALSE(PngDecodeImage(&info));
  EXPECT_EQ(info.error, kPngErrorWrongStage);
  EXPECT_EQ(info.stage, PngStage::kDecoded);
  // Release clears the whole record to zero bytes, and that is all a new open needs; no PngReset
  // follows.
  PngRelease(&info);
  PngInfo zero;
  std::memset(&zero, 0, sizeof zero);
  EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
  EXPECT_TRUE(PngOpenMemory(&info, other.data(), static_cast<uint32_t>(other.size())));
  EXPECT_EQ(info.width, 2u);
  PngRelease(&info);

  // A failed open leaves the record empty but for the error.
  Bytes bad = file;
  bad[0] = 0;
  EXPECT_FALSE(PngOpenMemory(&info, bad.data(), static_cast<uint32_t>(bad.size())));
  // Clears the error so the compare checks that every other byte is zero.
  info.error = 0;
  EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
  // The Win32 layer's resource lookup runs between these two.
  EXPECT_TRUE(PngBeginOpen(&info));
  EXPECT_EQ(info.error, kPngOk);
}

TEST(PngChunks, DecodeWithoutIdatFailsAndStaysOpened) {
  Bytes file = MakePng({{"IHDR", Ihdr(1, 1, 8, 0)}, {"IEND", {}}});
  PngInfo info;
  PngReset(&info);
  ASSERT_TRUE(PngOpenMemory(&info, file.data(), static_cast<uint32_t>(file.size())));
  // Open accepts a file without IDAT, but decode finds none. It fails with kPngErrorNotPng and
  // leaves the stage and the absent raw buffer as they were.
  EXPECT_FALSE(PngDecodeImage(&info));
  EXPECT_EQ(info.error, kPngErrorNotPng);
  EXPECT_EQ(info.stage, PngStage::kOpened);
  EXPECT_EQ(info.rawData, nullptr);
  PngRelease(&info);
}

TEST(PngChunks, FailedAllocations) {
  Bytes file = MakeImage(Ihdr(1, 1, 8, 0), {kGrey1x1});
  CountingAllocator allocator;
  PngInfo info;
  PngReset(&info);
  ASSERT_TRUE(PngOpenMemory(&info, file.data(), static_cast<uint32_t>(file.size())));
  CountingAllocator::failAt = 1;  // rawData
  // Decode takes the allocator hooks. A failed allocation leaves the record opened with no raw
  // buffer, which is why the retry below can succeed.
  EXPECT_FALSE(PngDecodeImage(&info, &allocator.hooks));
  EXPECT_EQ(info.error, kPngErrorMemory);
  EXPECT_EQ(info.rawData, nullptr);
  EXPECT_EQ(info.stage, PngStage::kOpened);
  ASSERT_TRUE(PngDecodeImage(&info, &allocator.hooks));
  CountingAllocator::failAt = 3;  // the scanline buffers
  uint8_t dest[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // 0x00080100 is the 8-bit grey code. A failed buffer allocation stops before any byte of dest is
  // written.
  EXPECT_FALSE(PngConvertRows(&info, dest, 0x00080100));
  EXPECT_EQ(dest[0], 0xEE);
  EXPECT_TRUE(PngConvertRows(&info, dest, 0x00080100));
  // 0x80 is kGrey1x1's one pixel, copied unchanged.
  EXPECT_EQ(dest[0], 0x80);
  EXPECT_EQ(info.error, kPngOk);
  PngRelease(&info);
  // Every block allocated through the hooks has been freed by the release.
  EXPECT_EQ(CountingAllocator::live, 0);
}

TEST(PngChunks, ErrorTexts) {
  const int32_t codes[] = {kPngOk,
                           kPngErrorMemory,
                           kPngErrorHasInput,
                           kPngErrorNotPng,
                           kPngErrorUnsupported,
                           kPngErrorBadFormat,
                           kPngErrorWrongStage,
                           kPngErrorNoBitmap,
                           kPngErrorNoResource,
                           kPngErrorBadResource};
  std::set<std::string> texts;
  for (int32_t code : codes) texts.insert(PngErrorText(code));
  // Every listed code has its own text, and the unlisted code 1234 gets a text matching none of
  // them.
  EXPECT_EQ(texts.size(), std::size(codes));
  EXPECT_EQ(texts.count(PngErrorText(1234)), 0u);
}

}  // namespace
