/*
 * Turns picture files into the bytes stored for the player by first checking their structure
 * (PictureDamage), then reading the shown size from the file's head, fitting it to the box and
 * decoding near the size to store. FitPictureFile then either keeps the file's own bytes or
 * resizes, turns, lays on the background and encodes. Decode tries the JPEG decoder first, then
 * stb_image or libwebp. The order of the later steps matters. Resizing runs in the file's row
 * order before Upright turns the picture. LayOn must run before Encode, whose PNG path drops the
 * alpha byte.
 */
#include "media/picture_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "images/picture_bytes.h"
#include "media/jpeg_decoding.h"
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

namespace {

constexpr int kJpegQuality = 90;
constexpr size_t kFewColours = 256;  // at most this many colours: a drawing, stored as PNG

// Formats a file may be kept in byte for byte when it is resized or lossless; PlayerReads adds GIF
// and BMP, which are kept only when neither holds.
bool PlayerReadsAsItIs(PictureFormat format) {
  return format == PictureFormat::kJpeg || format == PictureFormat::kPng;
}

bool PlayerReads(PictureFormat format) {
  return PlayerReadsAsItIs(format) || format == PictureFormat::kGif || format == PictureFormat::kBmp;
}

// Counts distinct 4-byte pixel values and stops at the first one past kFewColours, so a photo
// returns false after its 257th distinct value rather than after every pixel; it is only called on
// opaque pixels, so alpha never splits a colour.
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

// stb_image_write's output callback: context is the vector the encoded bytes are appended to, one
// chunk per call.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// An opaque picture as PNG (few colours) or JPEG.
// lossless: as PNG whatever its colours.
bool Encode(const DecodedPicture& picture, bool lossless, StoredPicture* stored, std::string* error) {
  // Precondition: the picture is opaque (LayOn has run), since the PNG path keeps only the colour
  // bytes of each pixel.
  stored->bytes.clear();
  stored->width = picture.width;
  stored->height = picture.height;
  int written;
  if (lossless || FewColours(picture)) {
    stored->format = PictureFormat::kPng;
    // Packs RGBA into RGB, 4 bytes in and 3 out per pixel, so the PNG carries no alpha channel.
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
  // Both writers return 0 on failure, which becomes kPictureNotEncoded.
  if (written == 0) {
    *error = Say(Msg::kPictureNotEncoded);
    return false;
  }
  return true;
}

// The stored picture as it is to be shown (TIFF orientations: see
// JpegOrientation).
DecodedPicture Upright(DecodedPicture stored, int orientation) {
  // Orientation 1 and values outside 2 to 8 leave the picture as stored; orientations 5 to 8 swap
  // width and height.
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
      // Example for 6 with a stored 4 x 3 picture: the shown picture is 3 x 4, and shown row 0
      // takes stored (0, 2), (0, 1), (0, 0), so the stored left column, read bottom to top,
      // becomes the top row.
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
  // Opaque pictures are left alone; afterwards alpha is false, which lets Encode drop the alpha
  // bytes.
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

// The file's pixels as stored, decoded at no less than width x height
// where the decoder can save work by it (0 x 0: its own size); the file's
// structure is already known whole.
bool Decode(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture,
            std::string* error) {
  // The JPEG decoder is tried first because it can decode near width x height; only when it
  // refuses does the file fall through to the general decoders.
  const PictureFormat format = SniffPictureFormat(file);
  if (format == PictureFormat::kJpeg) {
    std::string said;
    switch (DecodeJpegNear(file, width, height, picture, &said)) {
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
  // An unknown format is reported as unreadable, together with the formats that are read; a known
  // format that fails is reported as damaged.
  if (pixels == nullptr || decodedWidth <= 0 || decodedHeight <= 0) {
    *error = format == PictureFormat::kUnknown
                 ? Say(Msg::kPictureNotRead, {{"value", Say(Msg::kPictureFormatsRead)}})
                 : DamagedPicture(Say(Msg::kFormatDoesNotDecode, {{"value", PictureFormatName(format)}}));
    if (pixels != nullptr) free(pixels);
    return false;
  }
  picture->width = decodedWidth;
  picture->height = decodedHeight;
  picture->rgba.assign(pixels, pixels + static_cast<size_t>(decodedWidth) * decodedHeight * 4);
  free(pixels);  // both decoders allocate with malloc
  picture->alpha = false;
  // alpha is set only when some pixel is not fully opaque, so an opaque PNG with an alpha channel
  // still counts as opaque and may be kept as given.
  for (size_t i = 3; i < picture->rgba.size(); i += 4) {
    if (picture->rgba[i] != kOpaque) {
      picture->alpha = true;
      break;
    }
  }
  return true;
}

}  // namespace

// The structure check runs first, so a file that is cut short or damaged is refused before any
// decoding; 0 x 0 asks Decode for the file's own size.
bool DecodePicture(const std::vector<uint8_t>& file, DecodedPicture* picture, std::string* error) {
  *error = PictureDamage(file);
  return error->empty() && Decode(file, 0, 0, picture, error);
}

bool ReadsWebp() {
#if MORVI_HAVE_WEBP
  return true;
#else
  return false;
#endif
}

// Reads only the head of the file, with libwebp for WebP and stb_image's info call for the rest,
// then swaps the sides for orientations 5 to 8 so the size is as shown.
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
  // When the head gives no size, decoding is tried only to name the cause; a file that decodes all
  // the same still fails with kPictureSizeUnread.
  if (!PictureSize(file, &width, &height) || width <= 0 || height <= 0) {
    DecodedPicture unused;
    if (!Decode(file, 0, 0, &unused, error)) return false;  // names the cause
    *error = Say(Msg::kPictureSizeUnread);
    return false;
  }
  const int orientation = JpegOrientation(file);
  const FittedSize fitted = FitToBox(width, height, boxWidth, boxHeight);
  // With keep, or a box that cannot be fitted into (a zero side), the picture is stored at its own
  // size.
  const bool resize = !keep && fitted.width > 0 && fitted.height > 0;
  const bool fittedAlready = fitted.width == width && fitted.height == height;
  // The file's own bytes are kept only when it is upright; when resized, it must also already be
  // at its fitted size and be JPEG or PNG. lossless narrows the kept formats to JPEG and PNG;
  // otherwise GIF and BMP are kept too.
  const bool asGiven = orientation == 1 && (resize     ? PlayerReadsAsItIs(format) && fittedAlready
                                            : lossless ? PlayerReadsAsItIs(format)
                                                       : PlayerReads(format));
  // The size to store, as the file's rows run.
  const bool swap = SwapsSides(orientation);
  // Decoding and resizing run before Upright, in the file's row order, so for orientation 6 a
  // fitted 300 x 400 is stored as 400 x 300 and turned afterwards; 0 asks Decode for the file's
  // own size.
  const int storedWidth = resize ? (swap ? fitted.height : fitted.width) : 0;
  const int storedHeight = resize ? (swap ? fitted.width : fitted.height) : 0;
  // A file stored as given is decoded all the same: what does not decode
  // whole, or shows through to black where it is transparent, is not.
  DecodedPicture picture;
  if (!Decode(file, storedWidth, storedHeight, &picture, error)) return false;
  // Here the orientation is 1, so the shown width and height are also the stored ones.
  if (asGiven && !picture.alpha) {
    stored->bytes = file;
    stored->format = format;
    stored->width = width;
    stored->height = height;
    return true;
  }
  // The JPEG decoder may return a size larger than asked, so a resample is still needed unless the
  // decoder hit the size exactly.
  if (resize && (picture.width != storedWidth || picture.height != storedHeight)) {
    DecodedPicture target;
    target.width = storedWidth;
    target.height = storedHeight;
    target.alpha = picture.alpha;
    target.rgba.resize(static_cast<size_t>(storedWidth) * storedHeight * 4);
    // Catmull-Rom when enlarging and Mitchell when reducing, judged by width alone.
    const bool larger = storedWidth > picture.width;
    const stbir_filter filter = larger ? STBIR_FILTER_CATMULLROM : STBIR_FILTER_MITCHELL;
    // Four channels with alpha in channel 3, edges clamped, filtered in sRGB.
    if (!stbir_resize_uint8_generic(picture.rgba.data(), picture.width, picture.height, picture.width * 4,
                                    target.rgba.data(), storedWidth, storedHeight, storedWidth * 4, 4, 3, 0,
                                    STBIR_EDGE_CLAMP, filter, STBIR_COLORSPACE_SRGB, nullptr)) {
      *error = Say(Msg::kPictureNotResized);
      return false;
    }
    picture = std::move(target);
  }
  // Turning after the resize matches the swapped storedWidth and storedHeight, and LayOn before
  // Encode makes every pixel opaque for the PNG path.
  picture = Upright(std::move(picture), orientation);
  LayOn(&picture, background);
  return Encode(picture, lossless, stored, error);
}
