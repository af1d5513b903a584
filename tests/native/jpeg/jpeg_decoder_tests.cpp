// The JPEG decoder against libjpeg-turbo on files libjpeg-turbo and
// stb_image_write made, its refusals, and its behaviour on damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "images/jpeg/jpeg_decoder.h"
#include "native/jpeg/jpeg_oracle.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

// Largest per-channel difference allowed against libjpeg-turbo's accurate
// integer decode with replicated chroma. Both compute the inverse DCT and
// the JFIF colour equations in fixed point, but factorised and rounded
// differently: a luma or chroma sample may come out one step apart, and
// B = Y + 1.772 (Cb - 128) turns one chroma step into two, plus one of
// luma. A systematic error (a misplaced chroma sample, a wrong constant)
// shows in many samples: at most kStrayShare of them may differ by more
// than one step (about 1% do, on these images).
constexpr int kTolerance = 3;
constexpr double kStrayShare = 0.03;
// Scaled decoding against the mean of the whole image's pixels: the mean
// difference, and the difference few samples (kStrayShare) may exceed.
constexpr double kScaledMeanTolerance = 1.0;
constexpr int kScaledTolerance = 4;

struct Case {
  const char* name;
  uint32_t width, height;
  JpegSettings settings;
};

JpegSettings Sampling(int h, int v, int quality = 90, unsigned restart = 0) {
  JpegSettings s;
  s.lumaH = h;
  s.lumaV = v;
  s.quality = quality;
  s.restartMcus = restart;
  return s;
}

JpegSettings Grey(int quality, unsigned restart = 0) {
  JpegSettings s;
  s.grey = true;
  s.quality = quality;
  s.restartMcus = restart;
  return s;
}

class JpegMatchesLibjpeg : public ::testing::TestWithParam<Case> {};

TEST_P(JpegMatchesLibjpeg, SamePixelsWithinTolerance) {
  const Case& c = GetParam();
  const Bytes pixels = PhotoPixels(c.width, c.height, c.settings.grey ? 1 : 3);
  const Bytes file = EncodeJpeg(pixels, c.width, c.height, c.settings);
  ASSERT_FALSE(file.empty());
  const DecodedJpeg theirs = DecodeWithLibjpeg(file);
  ASSERT_EQ(theirs.error, 0);
  const DecodedJpeg ours = DecodeWithOurs(file);
  ASSERT_EQ(ours.error, kJpegOk) << JpegErrorText(ours.error);
  EXPECT_EQ(ours.width, c.width);
  EXPECT_EQ(ours.height, c.height);
  const int difference = MaxDifference(ours, theirs);
  EXPECT_GE(difference, 0);
  EXPECT_LE(difference, kTolerance);
  EXPECT_LE(ShareOver(ours, theirs, 1), kStrayShare);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegMatchesLibjpeg,
                         ::testing::Values(Case{"s420_260x200_q90", 260, 200, Sampling(2, 2)},
                                           Case{"s420_400x300_q75", 400, 300, Sampling(2, 2, 75)},
                                           Case{"s444_259x201_q90", 259, 201, Sampling(1, 1)},
                                           Case{"s422_37x23_q100", 37, 23, Sampling(2, 1, 100)},
                                           Case{"s440_23x37_q50", 23, 37, Sampling(1, 2, 50)},
                                           Case{"s420_1x1", 1, 1, Sampling(2, 2)},
                                           Case{"s420_17x9_q10", 17, 9, Sampling(2, 2, 10)},
                                           Case{"s420_restart1_61x45", 61, 45, Sampling(2, 2, 90, 1)},
                                           Case{"s444_restart7_130x70", 130, 70, Sampling(1, 1, 85, 7)},
                                           Case{"s422_restart9_97x33", 97, 33, Sampling(2, 1, 95, 9)},
                                           Case{"grey_203x151_q90", 203, 151, Grey(90)},
                                           Case{"grey_restart3_9x70_q60", 9, 70, Grey(60, 3)}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The whole image reduced by 2^shift each way, each pixel the mean of the
// pixels it stands for (fewer at the right and bottom edges when a side
// does not divide).
DecodedJpeg BoxMean(const DecodedJpeg& whole, uint32_t shift) {
  DecodedJpeg reduced;
  reduced.width = JpegScaledSide(whole.width, shift);
  reduced.height = JpegScaledSide(whole.height, shift);
  const size_t wholeStride = JpegBgrStride(whole.width), stride = JpegBgrStride(reduced.width);
  reduced.bgr.assign(stride * reduced.height, 0);
  const uint32_t box = 1u << shift;
  for (uint32_t y = 0; y < reduced.height; ++y) {
    for (uint32_t x = 0; x < reduced.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        uint32_t sum = 0, count = 0;
        for (uint32_t wy = y * box; wy < std::min(whole.height, (y + 1) * box); ++wy) {
          for (uint32_t wx = x * box; wx < std::min(whole.width, (x + 1) * box); ++wx, ++count) {
            sum += whole.bgr[wy * wholeStride + wx * 3 + c];
          }
        }
        reduced.bgr[y * stride + x * 3 + c] = static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return reduced;
}

// The mean of the per-channel differences; -1 when the sizes differ.
double MeanDifference(const DecodedJpeg& a, const DecodedJpeg& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  const size_t stride = JpegBgrStride(a.width);
  uint64_t sum = 0;
  for (uint32_t y = 0; y < a.height; ++y) {
    for (uint32_t i = 0; i < a.width * 3; ++i) {
      sum += static_cast<uint64_t>(std::abs(a.bgr[y * stride + i] - b.bgr[y * stride + i]));
    }
  }
  return static_cast<double>(sum) / (static_cast<double>(a.width) * a.height * 3);
}

// The image's luma in all three channels: where chroma is subsampled a
// scaled decode keeps chroma at the resolution it has (a chroma block gives
// as many samples as a luma block), so only luma is the mean of the whole
// image's.
DecodedJpeg Luma(DecodedJpeg image) {
  const size_t stride = JpegBgrStride(image.width);
  for (uint32_t row = 0; row < image.height; ++row) {
    uint8_t* pixel = image.bgr.data() + row * stride;
    for (uint32_t x = 0; x < image.width; ++x, pixel += 3) {
      const int y = (29 * pixel[0] + 150 * pixel[1] + 77 * pixel[2] + 128) >> 8;
      pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(y);
    }
  }
  return image;
}

// Scaled decoding against the whole image averaged down: each pixel the
// mean of those it stands for, as rounding allows, whatever the sampling,
// sides that do not divide and restart intervals. A wrong constant of the
// reduced transforms, a block or chroma sample out of place, shows as a
// mean difference of several steps.
TEST(JpegScaledDecoding, TheMeanOfTheWholeImage) {
  const Case cases[] = {{"s420_q90", 803, 601, Sampling(2, 2)},
                        {"s444_q95", 259, 201, Sampling(1, 1, 95)},
                        {"s422_q75_restart5", 300, 97, Sampling(2, 1, 75, 5)},
                        {"s440_q90", 97, 300, Sampling(1, 2)},
                        {"grey_q90", 203, 151, Grey(90)},
                        {"s420_16x8", 16, 8, Sampling(2, 2)}};
  for (const Case& c : cases) {
    // At half the contrast, so that no colour is clamped: the mean of
    // clamped samples is not the clamp of their mean.
    Bytes pixels = PhotoPixels(c.width, c.height, c.settings.grey ? 1 : 3);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(64 + p / 2);
    const Bytes file = EncodeJpeg(pixels, c.width, c.height, c.settings);
    const DecodedJpeg whole = DecodeWithOurs(file);
    ASSERT_EQ(whole.error, kJpegOk) << c.name;
    for (uint32_t shift = 1; shift <= kJpegMaxScaleShift; ++shift) {
      const DecodedJpeg scaled = DecodeWithOurs(file, shift);
      ASSERT_EQ(scaled.error, kJpegOk) << c.name << " 1/" << (1 << shift);
      EXPECT_EQ(scaled.width, (c.width + (1u << shift) - 1) >> shift) << c.name;
      EXPECT_EQ(scaled.height, (c.height + (1u << shift) - 1) >> shift) << c.name;
      const bool fullChroma = c.settings.grey || (c.settings.lumaH == 1 && c.settings.lumaV == 1);
      const DecodedJpeg mean = fullChroma ? BoxMean(whole, shift) : Luma(BoxMean(whole, shift));
      const DecodedJpeg compared = fullChroma ? scaled : Luma(scaled);
      EXPECT_LE(MeanDifference(compared, mean), kScaledMeanTolerance) << c.name << " 1/" << (1 << shift);
      EXPECT_LE(ShareOver(compared, mean, kScaledTolerance), kStrayShare) << c.name << " 1/" << (1 << shift);
    }
  }
}

TEST(JpegScaledDecoding, OutputMustHoldTheScaledImage) {
  const Bytes file = EncodeJpeg(PhotoPixels(37, 19, 3), 37, 19, Sampling(2, 2));
  // 1/4: 10 x 5 pixels.
  const size_t stride = JpegBgrStride(10);
  Bytes dest(stride * 5);
  EXPECT_EQ(JpegDecodeBgrScaled(file.data(), file.size(), 2, dest.data(), stride, stride * 4 + 30), kJpegOk);
  EXPECT_EQ(JpegDecodeBgrScaled(file.data(), file.size(), 2, dest.data(), stride, stride * 4 + 29),
            kJpegErrorBadOutput);
  EXPECT_EQ(JpegDecodeBgrScaled(file.data(), file.size(), 2, dest.data(), 29, dest.size()),
            kJpegErrorBadOutput);
  EXPECT_EQ(
      JpegDecodeBgrScaled(file.data(), file.size(), kJpegMaxScaleShift + 1, dest.data(), stride, dest.size()),
      kJpegErrorBadOutput);
}

void AppendBytes(void* context, void* data, int size) {
  Bytes* out = static_cast<Bytes*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// stb_image_write, as morvi build stores photos: 4:2:0 up to quality 90,
// 4:4:4 above; four-channel input written as three components.
TEST(JpegDecoder, ReadsStbImageWriteFiles) {
  for (int quality : {90, 95}) {
    const uint32_t width = 203, height = 97;
    const Bytes rgb = PhotoPixels(width, height, 3);
    Bytes rgba;
    for (size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    Bytes file;
    ASSERT_NE(stbi_write_jpg_to_func(AppendBytes, &file, width, height, 4, rgba.data(), quality), 0);
    const DecodedJpeg theirs = DecodeWithLibjpeg(file), ours = DecodeWithOurs(file);
    ASSERT_EQ(theirs.error, 0);
    ASSERT_EQ(ours.error, kJpegOk) << JpegErrorText(ours.error);
    EXPECT_LE(MaxDifference(ours, theirs), kTolerance) << "quality " << quality;
    EXPECT_LE(ShareOver(ours, theirs, 1), kStrayShare) << "quality " << quality;
  }
}

// Kinds of JPEG the decoder leaves to another reader: refused with a code,
// never decoded wrongly.
TEST(JpegDecoder, RefusesOtherKinds) {
  const uint32_t width = 48, height = 32;
  const Bytes rgb = PhotoPixels(width, height, 3);
  JpegSettings progressive, arithmetic, adobeRgb, cmyk, separate;
  progressive.progressive = true;
  arithmetic.arithmetic = true;
  adobeRgb.adobeRgb = true;
  cmyk.cmyk = true;
  separate.separateScans = true;
  const struct {
    const char* name;
    JpegSettings settings;
  } kinds[] = {{"progressive", progressive},
               {"arithmetic", arithmetic},
               {"Adobe RGB", adobeRgb},
               {"CMYK", cmyk},
               {"one scan per component", separate}};
  for (const auto& kind : kinds) {
    const Bytes file = EncodeJpeg(rgb, width, height, kind.settings);
    ASSERT_FALSE(file.empty()) << kind.name;
    // (libjpeg-turbo does not convert CMYK to B, G, R; it wrote the file.)
    if (!kind.settings.cmyk) {
      ASSERT_EQ(DecodeWithLibjpeg(file).error, 0) << kind.name;
    }
    JpegSize size;
    EXPECT_EQ(JpegReadSize(file.data(), file.size(), &size), kJpegErrorUnsupported) << kind.name;
    EXPECT_EQ(DecodeWithOurs(file).error, kJpegErrorUnsupported) << kind.name;
  }
}

// Offset of the first byte after the marker FF code's two-byte length
// field, or 0.
size_t SegmentAt(const Bytes& file, uint8_t code) {
  for (size_t i = 2; i + 4 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == code) return i + 4;
  }
  return 0;
}

TEST(JpegDecoder, FrameHeaderChecks) {
  const Bytes base = EncodeJpeg(PhotoPixels(40, 24, 3), 40, 24, Sampling(2, 2));
  const size_t sof = SegmentAt(base, 0xC0);
  ASSERT_NE(sof, 0u);
  const struct {
    const char* name;
    size_t offset;
    uint8_t value;
    int32_t expected;
  } edits[] = {
      {"12-bit samples", sof, 12, kJpegErrorUnsupported},
      {"width 9000", sof + 3, 0x23, kJpegErrorTooLarge},       // 0x2328
      {"height from DNL", sof + 1, 0, kJpegErrorUnsupported},  // height 0x0018 -> 0x0018 & 0xFF
      {"luma sampled 3 x 2", sof + 7, 0x32, kJpegErrorUnsupported},
      {"quantisation table 5", sof + 8, 5, kJpegErrorBadData},
      {"not a JPEG", 1, 0xD9, kJpegErrorNotJpeg},
  };
  for (const auto& edit : edits) {
    Bytes file = base;
    file[edit.offset] = edit.value;
    if (std::strcmp(edit.name, "width 9000") == 0) file[edit.offset + 1] = 0x28;
    if (std::strcmp(edit.name, "height from DNL") == 0) file[edit.offset + 1] = 0;
    JpegSize size;
    EXPECT_EQ(JpegReadSize(file.data(), file.size(), &size), edit.expected) << edit.name;
  }
}

TEST(JpegDecoder, OutputMustHoldTheImage) {
  const Bytes file = EncodeJpeg(PhotoPixels(10, 4, 3), 10, 4, Sampling(2, 2));
  const size_t stride = JpegBgrStride(10);
  EXPECT_EQ(stride, 32u);
  Bytes dest(stride * 4);
  EXPECT_EQ(JpegDecodeBgr(file.data(), file.size(), dest.data(), stride, dest.size()), kJpegOk);
  // The last row needs only its 30 pixel bytes, not the padding.
  EXPECT_EQ(JpegDecodeBgr(file.data(), file.size(), dest.data(), stride, stride * 3 + 30), kJpegOk);
  EXPECT_EQ(JpegDecodeBgr(file.data(), file.size(), dest.data(), stride, stride * 3 + 29),
            kJpegErrorBadOutput);
  EXPECT_EQ(JpegDecodeBgr(file.data(), file.size(), dest.data(), 29, dest.size()), kJpegErrorBadOutput);
}

// Every cut of a file short of its last entropy-coded byte fails cleanly
// (the end-of-image marker itself is not needed).
TEST(JpegDecoder, TruncatedFilesFail) {
  for (const JpegSettings& settings : {Sampling(2, 2), Sampling(1, 1, 90, 2), Grey(80)}) {
    const uint32_t width = 29, height = 19;
    const Bytes file = EncodeJpeg(PhotoPixels(width, height, settings.grey ? 1 : 3), width, height, settings);
    ASSERT_EQ(file[file.size() - 2], 0xFF);
    ASSERT_EQ(file[file.size() - 1], 0xD9);
    for (uint32_t shift = 0; shift <= kJpegMaxScaleShift; ++shift) {
      for (size_t length = 0; length < file.size() - 2; ++length) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        const int32_t error = DecodeWithOurs(cut, shift).error;
        EXPECT_TRUE(error == kJpegErrorTruncated || error == kJpegErrorNotJpeg || error == kJpegErrorBadData)
            << "length " << length << " at 1/" << (1 << shift) << ": " << JpegErrorText(error);
      }
      EXPECT_EQ(DecodeWithOurs(Bytes(file.begin(), file.end() - 2), shift).error, kJpegOk);
    }
  }
}

// Every single-bit flip of a small file, and restart markers swapped:
// decoded or refused, never a crash (the fuzz target checks the bounds
// under the sanitizers), and a damaged restart marker is always caught.
TEST(JpegDecoder, CorruptFilesFailOrDecode) {
  const Bytes file = EncodeJpeg(PhotoPixels(24, 16, 3), 24, 16, Sampling(2, 2, 90, 1));
  int refused = 0;
  for (size_t i = 0; i < file.size() * 8; ++i) {
    Bytes flipped = file;
    flipped[i / 8] ^= static_cast<uint8_t>(1u << (i % 8));
    const DecodedJpeg decoded = DecodeWithOurs(flipped);
    if (decoded.error != kJpegOk) ++refused;
  }
  EXPECT_GT(refused, 0);
  // The second MCU ends with RST0: renumbered, it is out of sequence.
  Bytes misnumbered = file;
  size_t rst = 0;
  for (size_t i = SegmentAt(file, 0xDA); i + 1 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xD0) {
      rst = i + 1;
      break;
    }
  }
  ASSERT_NE(rst, 0u);
  misnumbered[rst] = 0xD3;
  EXPECT_EQ(DecodeWithOurs(misnumbered).error, kJpegErrorBadData);
}

}  // namespace
