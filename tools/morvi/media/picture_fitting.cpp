#include "media/picture_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "images/jpeg/jpeg_decoder.h"
#include "images/picture_bytes.h"
#include "messages/messages.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#if MORVI_HAVE_WEBP
#include <webp/decode.h>
#endif
#if MORVI_HAVE_LIBJPEG
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
#endif

namespace {

constexpr int kJpegQuality = 90;
constexpr size_t kFewColours = 256;  // at most this many colours: a drawing, stored as PNG
constexpr uint8_t kOpaque = 0xFF;

bool PlayerReadsAsItIs(PictureFormat format) {
  return format == PictureFormat::kJpeg || format == PictureFormat::kPng;
}

bool PlayerReads(PictureFormat format) {
  return PlayerReadsAsItIs(format) || format == PictureFormat::kGif || format == PictureFormat::kBmp;
}

bool FewColours(const DecodedPicture& picture) {
  std::unordered_set<uint32_t> colours;
  const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t colour;
    std::memcpy(&colour, &picture.rgba[i * 4], 4);
    colours.insert(colour);
    if (colours.size() > kFewColours) return false;
  }
  return true;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// An opaque picture as PNG (few colours) or JPEG.
// lossless: as PNG whatever its colours.
bool Encode(const DecodedPicture& picture, bool lossless, StoredPicture* stored, std::string* error) {
  stored->bytes.clear();
  stored->width = picture.width;
  stored->height = picture.height;
  int written;
  if (lossless || FewColours(picture)) {
    stored->format = PictureFormat::kPng;
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
    for (size_t i = 0, j = 0; i < picture.rgba.size(); i += 4, j += 3)
      std::memcpy(&rgb[j], &picture.rgba[i], 3);
    written = stbi_write_png_to_func(AppendBytes, &stored->bytes, picture.width, picture.height, 3,
                                     rgb.data(), picture.width * 3);
  } else {
    stored->format = PictureFormat::kJpeg;
    written = stbi_write_jpg_to_func(AppendBytes, &stored->bytes, picture.width, picture.height, 4,
                                     picture.rgba.data(), kJpegQuality);
  }
  if (written == 0) {
    *error = Say(Msg::kPictureNotEncoded);
    return false;
  }
  return true;
}

// The stored picture as it is to be shown (TIFF orientations: see
// JpegOrientation).
DecodedPicture Upright(DecodedPicture stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int w = stored.width, h = stored.height;
  DecodedPicture shown;
  shown.alpha = stored.alpha;
  shown.width = SwapsSides(orientation) ? h : w;
  shown.height = SwapsSides(orientation) ? w : h;
  shown.rgba.resize(stored.rgba.size());
  uint8_t* to = shown.rgba.data();
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x, to += 4) {
      int sx = x, sy = y;  // the stored pixel shown at x, y
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = h - 1 - x; break;
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;
        case 8: sx = w - 1 - y, sy = x; break;
      }
      std::memcpy(to, &stored.rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
    }
  }
  return shown;
}

// Every pixel made opaque, laid on background as it would show on it.
void LayOn(DecodedPicture* picture, Rgb background) {
  if (!picture->alpha) return;
  const uint8_t under[3] = {background.red, background.green, background.blue};
  for (size_t i = 0; i < picture->rgba.size(); i += 4) {
    uint8_t* pixel = &picture->rgba[i];
    const unsigned alpha = pixel[3];
    for (int c = 0; c < 3; ++c)
      pixel[c] = static_cast<uint8_t>((pixel[c] * alpha + under[c] * (kOpaque - alpha) + 127) / kOpaque);
    pixel[3] = kOpaque;
  }
  picture->alpha = false;
}

enum class JpegDecoding { kDone, kRefused, kDamaged };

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
JpegDecoding DecodeJpegNear(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture,
                            std::string* damage) {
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

// The file's pixels as stored, decoded at no less than width x height
// where the decoder can save work by it (0 x 0: its own size); the file's
// structure is already known whole.
bool Decode(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture,
            std::string* error) {
  const PictureFormat format = SniffPictureFormat(file);
  if (format == PictureFormat::kJpeg) {
    std::string said;
#if MORVI_HAVE_LIBJPEG
    JpegDecoding decoding = DecodeJpegNear(file, width, height, picture, &said);
#else
    JpegDecoding decoding = JpegDecoding::kRefused;
#endif
    if (decoding == JpegDecoding::kRefused)
      decoding = DecodeJpegAsThePlayer(file, width, height, picture, &said);
    switch (decoding) {
      case JpegDecoding::kDone: return true;
      case JpegDecoding::kDamaged:
        *error = DamagedPicture(Say(Msg::kJpegDoesNotDecode, {{"value", said}}));
        return false;
      case JpegDecoding::kRefused: break;  // the general decoder may take it
    }
  }
  int decodedWidth = 0, decodedHeight = 0;
  uint8_t* pixels = nullptr;
  if (format == PictureFormat::kWebp) {
#if MORVI_HAVE_WEBP
    pixels = WebPDecodeRGBA(file.data(), file.size(), &decodedWidth, &decodedHeight);
#else
    *error = Say(Msg::kNoWebp);
    return false;
#endif
  } else if (format != PictureFormat::kUnknown && file.size() <= 0x7FFFFFFF) {
    int channels;
    pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &decodedWidth, &decodedHeight,
                                   &channels, 4);
  }
  if (pixels == nullptr || decodedWidth <= 0 || decodedHeight <= 0) {
    *error =
        format == PictureFormat::kUnknown
            ? Say(Msg::kPictureNotRead, {{"value", kReadPictureFormats}})
            : DamagedPicture(Say(Msg::kFormatDoesNotDecode, {{"value", PictureFormatName(format)}}));
    if (pixels != nullptr) free(pixels);
    return false;
  }
  picture->width = decodedWidth;
  picture->height = decodedHeight;
  picture->rgba.assign(pixels, pixels + static_cast<size_t>(decodedWidth) * decodedHeight * 4);
  free(pixels);  // both decoders allocate with malloc
  picture->alpha = false;
  for (size_t i = 3; i < picture->rgba.size(); i += 4) {
    if (picture->rgba[i] != kOpaque) {
      picture->alpha = true;
      break;
    }
  }
  return true;
}

}  // namespace

bool DecodePicture(const std::vector<uint8_t>& file, DecodedPicture* picture, std::string* error) {
  *error = PictureDamage(file);
  return error->empty() && Decode(file, 0, 0, picture, error);
}

bool PictureSize(const std::vector<uint8_t>& file, int* width, int* height) {
  bool known;
  if (SniffPictureFormat(file) == PictureFormat::kWebp) {
#if MORVI_HAVE_WEBP
    known = WebPGetInfo(file.data(), file.size(), width, height) != 0;
#else
    known = false;
#endif
  } else {
    int channels;
    known = file.size() <= 0x7FFFFFFF &&
            stbi_info_from_memory(file.data(), static_cast<int>(file.size()), width, height, &channels) != 0;
  }
  if (known && SwapsSides(JpegOrientation(file))) std::swap(*width, *height);
  return known;
}

bool FitPictureFile(const std::vector<uint8_t>& file, int boxWidth, int boxHeight, bool keep, Rgb background,
                    StoredPicture* stored, std::string* error, bool lossless) {
  *error = PictureDamage(file);
  if (!error->empty()) return false;
  const PictureFormat format = SniffPictureFormat(file);
  int width = 0, height = 0;  // as shown
  if (!PictureSize(file, &width, &height) || width <= 0 || height <= 0) {
    DecodedPicture unused;
    if (!Decode(file, 0, 0, &unused, error)) return false;  // names the cause
    *error = Say(Msg::kPictureSizeUnread);
    return false;
  }
  const int orientation = JpegOrientation(file);
  const FittedSize fitted = FitToBox(width, height, boxWidth, boxHeight);
  const bool resize = !keep && fitted.width > 0 && fitted.height > 0;
  const bool fittedAlready = fitted.width == width && fitted.height == height;
  const bool asGiven = orientation == 1 && (resize     ? PlayerReadsAsItIs(format) && fittedAlready
                                            : lossless ? PlayerReadsAsItIs(format)
                                                       : PlayerReads(format));
  // The size to store, as the file's rows run.
  const bool swap = SwapsSides(orientation);
  const int storedWidth = resize ? (swap ? fitted.height : fitted.width) : 0;
  const int storedHeight = resize ? (swap ? fitted.width : fitted.height) : 0;
  // A file stored as given is decoded all the same: what does not decode
  // whole, or shows through to black where it is transparent, is not.
  DecodedPicture picture;
  if (!Decode(file, storedWidth, storedHeight, &picture, error)) return false;
  if (asGiven && !picture.alpha) {
    stored->bytes = file;
    stored->format = format;
    stored->width = width;
    stored->height = height;
    return true;
  }
  if (resize && (picture.width != storedWidth || picture.height != storedHeight)) {
    DecodedPicture target;
    target.width = storedWidth;
    target.height = storedHeight;
    target.alpha = picture.alpha;
    target.rgba.resize(static_cast<size_t>(storedWidth) * storedHeight * 4);
    const bool larger = storedWidth > picture.width;
    const stbir_filter filter = larger ? STBIR_FILTER_CATMULLROM : STBIR_FILTER_MITCHELL;
    if (!stbir_resize_uint8_generic(picture.rgba.data(), picture.width, picture.height, picture.width * 4,
                                    target.rgba.data(), storedWidth, storedHeight, storedWidth * 4, 4, 3, 0,
                                    STBIR_EDGE_CLAMP, filter, STBIR_COLORSPACE_SRGB, nullptr)) {
      *error = Say(Msg::kPictureNotResized);
      return false;
    }
    picture = std::move(target);
  }
  picture = Upright(std::move(picture), orientation);
  LayOn(&picture, background);
  return Encode(picture, lossless, stored, error);
}
