#include "media/jpeg_decoding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "images/jpeg/jpeg_decoder.h"

#if MORVI_HAVE_LIBJPEG
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
#endif

namespace {

#if MORVI_HAVE_LIBJPEG
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  std::string damage;  // what the first warning of a damaged file said
};

void ThrowJpegFailure(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// libjpeg's warnings, noted instead of printed: those that say the picture
// data ends early or does not decode leave part of the picture grey.
void NoteJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // a trace
  auto* failure = reinterpret_cast<JpegFailure*>(info->err);
  ++failure->manager.num_warnings;
  const int code = failure->manager.msg_code;
  const bool damage = code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE ||
                      code == JWRN_ARITH_BAD_CODE || code == JWRN_MUST_RESYNC;
  if (damage && failure->damage.empty()) {
    char text[JMSG_LENGTH_MAX];
    failure->manager.format_message(info, text);
    failure->damage = text;
  }
}

// A JPEG decoded at 1/2, 1/4 or 1/8 of its size, the smallest that still
// holds width x height (0 x 0: its own size): the decoder skips most of its
// work, and the resizer's filter does the rest. Camera photos fitted to a
// 260-pixel box decode several times faster. kRefused when libjpeg does
// not take the file (the caller then tries the general decoder); kDamaged,
// with what libjpeg said, when its picture data does not decode whole.
JpegDecoding DecodeWithLibjpeg(const std::vector<uint8_t>& file, int width, int height,
                               DecodedPicture* picture, std::string* damage) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = ThrowJpegFailure;
  failure.manager.emit_message = NoteJpegMessage;
  uint8_t* volatile pixels = nullptr;  // still known after a jump back
  if (setjmp(failure.jump) != 0) {
    jpeg_destroy_decompress(&info);
    free(pixels);
    return JpegDecoding::kRefused;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  info.scale_num = 1;
  info.scale_denom = 1;
  for (unsigned denominator = 8; denominator > 1 && width > 0 && height > 0; denominator /= 2) {
    if (info.image_width / denominator >= static_cast<unsigned>(width) &&
        info.image_height / denominator >= static_cast<unsigned>(height)) {
      info.scale_denom = denominator;
      break;
    }
  }
  jpeg_start_decompress(&info);
  const size_t stride = static_cast<size_t>(info.output_width) * 4;
  pixels = static_cast<uint8_t*>(malloc(stride * info.output_height));
  if (pixels == nullptr) std::longjmp(failure.jump, 1);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  picture->width = static_cast<int>(info.output_width);
  picture->height = static_cast<int>(info.output_height);
  picture->alpha = false;
  picture->rgba.assign(pixels, pixels + stride * info.output_height);
  free(pixels);
  jpeg_destroy_decompress(&info);
  if (failure.damage.empty()) return JpegDecoding::kDone;
  *damage = failure.damage;
  return JpegDecoding::kDamaged;
}
#endif

// Samples in linear light, 0 to kLinearOne, from sRGB bytes, and back from
// linear values taken to kLinearSteps steps: what a box of pixels averages
// in, as light mixes (averaged as stored, a fine pattern of black and
// white would come out too dark).
constexpr uint32_t kLinearOne = 65535;
constexpr int kLinearBits = 12;
constexpr uint32_t kLinearSteps = 1u << kLinearBits;

// The largest factor a box of kLinearOne samples adds up within 32 bits at.
constexpr int kMostReduced = 64;
static_assert(uint64_t{kMostReduced} * kMostReduced * kLinearOne < (uint64_t{1} << 32), "box sums fit");

struct LightTables {
  uint16_t linear[256];
  uint8_t srgb[kLinearSteps];
};

const LightTables& Light() {
  static const LightTables tables = [] {
    LightTables made{};
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      const double l = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      made.linear[i] = static_cast<uint16_t>(l * kLinearOne + 0.5);
    }
    for (uint32_t i = 0; i < kLinearSteps; ++i) {
      const double l = (i + 0.5) / kLinearSteps;
      const double v = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
      made.srgb[i] = static_cast<uint8_t>(std::min(255.0, v * 255 + 0.5));
    }
    return made;
  }();
  return tables;
}

// B, G, R rows reduced by factor each way into opaque RGBA, each pixel the
// mean light of its factor x factor box (the right and bottom edges that
// fill no whole box are left out).
DecodedPicture ReduceBgr(const uint8_t* bgr, size_t stride, int width, int height, int factor) {
  const LightTables& light = Light();
  DecodedPicture reduced;
  reduced.width = width / factor;
  reduced.height = height / factor;
  reduced.rgba.resize(static_cast<size_t>(reduced.width) * reduced.height * 4);
  const uint32_t box = static_cast<uint32_t>(factor * factor);
  std::vector<uint32_t> sums(static_cast<size_t>(reduced.width) * 3);
  uint8_t* to = reduced.rgba.data();
  for (int y = 0; y < reduced.height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int row = 0; row < factor; ++row) {
      const uint8_t* from = bgr + stride * (static_cast<size_t>(y) * factor + row);
      uint32_t* sum = sums.data();
      for (int x = 0; x < reduced.width; ++x, sum += 3) {
        for (int column = 0; column < factor; ++column, from += 3) {
          sum[0] += light.linear[from[2]];
          sum[1] += light.linear[from[1]];
          sum[2] += light.linear[from[0]];
        }
      }
    }
    for (size_t i = 0; i < sums.size(); i += 3, to += 4) {
      for (int c = 0; c < 3; ++c) to[c] = light.srgb[sums[i + c] / box * kLinearSteps / (kLinearOne + 1)];
      to[3] = kOpaque;
    }
  }
  return reduced;
}

// A JPEG decoded by the player's own decoder, which takes the baseline
// JPEGs cameras and phones write, then reduced by a whole factor when it
// still holds twice width x height after it (0 x 0: kept at its own size),
// so the resizer's filter has little left to do. kRefused for a JPEG the
// decoder does not take (progressive, CMYK ...); kDamaged, with why, when
// the picture data ends early or does not decode.
JpegDecoding DecodeJpegAsThePlayer(const std::vector<uint8_t>& file, int width, int height,
                                   DecodedPicture* picture, std::string* why) {
  JpegSize size;
  int32_t result = JpegReadSize(file.data(), file.size(), &size);
  if (result == kJpegOk) {
    const size_t stride = JpegBgrStride(size.width);
    std::vector<uint8_t> bgr(stride * size.height);
    result = JpegDecodeBgr(file.data(), file.size(), bgr.data(), stride, bgr.size());
    if (result == kJpegOk) {
      const int sides[2] = {static_cast<int>(size.width), static_cast<int>(size.height)};
      const int factor =
          width > 0 && height > 0 ? std::min(sides[0] / (2 * width), sides[1] / (2 * height)) : 1;
      *picture = ReduceBgr(bgr.data(), stride, sides[0], sides[1], std::clamp(factor, 1, kMostReduced));
      return JpegDecoding::kDone;
    }
  }
  if (result != kJpegErrorTruncated && result != kJpegErrorBadData) return JpegDecoding::kRefused;
  *why = JpegErrorText(result);
  return JpegDecoding::kDamaged;
}

}  // namespace

JpegDecoding DecodeJpegNear(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture,
                            std::string* said) {
#if MORVI_HAVE_LIBJPEG
  const JpegDecoding decoding = DecodeWithLibjpeg(file, width, height, picture, said);
  if (decoding != JpegDecoding::kRefused) return decoding;
#endif
  return DecodeJpegAsThePlayer(file, width, height, picture, said);
}
