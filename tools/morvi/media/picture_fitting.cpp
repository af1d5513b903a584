#include "media/picture_fitting.h"

#include <cstring>
#include <unordered_set>

#include "images/picture_bytes.h"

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

#include <csetjmp>
#include <cstdio>
#endif

namespace {

constexpr int kJpegQuality = 90;
constexpr size_t kFewColours = 256;  // at most this many colours: a drawing, stored as PNG

bool StartsWith(const std::vector<uint8_t>& file, const char* magic, size_t offset = 0) {
  const size_t length = std::strlen(magic);
  return file.size() >= offset + length && std::memcmp(file.data() + offset, magic, length) == 0;
}

bool PlayerReadsAsItIs(PictureFormat format) {
  return format == PictureFormat::kJpeg || format == PictureFormat::kPng;
}

bool PlayerReads(PictureFormat format) {
  return PlayerReadsAsItIs(format) || format == PictureFormat::kGif || format == PictureFormat::kBmp;
}

bool FewColoursOrTransparent(const DecodedPicture& picture) {
  if (picture.alpha) return true;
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

// PNG with an alpha channel only when some pixel needs it.
bool Encode(const DecodedPicture& picture, StoredPicture* stored, std::string* error) {
  stored->bytes.clear();
  stored->width = picture.width;
  stored->height = picture.height;
  int written;
  if (FewColoursOrTransparent(picture)) {
    stored->format = PictureFormat::kPng;
    if (picture.alpha) {
      written = stbi_write_png_to_func(AppendBytes, &stored->bytes, picture.width, picture.height, 4,
                                       picture.rgba.data(), picture.width * 4);
    } else {
      std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
      for (size_t i = 0, j = 0; i < picture.rgba.size(); i += 4, j += 3)
        std::memcpy(&rgb[j], &picture.rgba[i], 3);
      written = stbi_write_png_to_func(AppendBytes, &stored->bytes, picture.width, picture.height, 3,
                                       rgb.data(), picture.width * 3);
    }
  } else {
    stored->format = PictureFormat::kJpeg;
    written = stbi_write_jpg_to_func(AppendBytes, &stored->bytes, picture.width, picture.height, 4,
                                     picture.rgba.data(), kJpegQuality);
  }
  if (written == 0) {
    *error = "the picture could not be encoded";
    return false;
  }
  return true;
}

#if MORVI_HAVE_LIBJPEG
struct JpegFailure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void ThrowJpegFailure(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// A JPEG decoded at 1/2, 1/4 or 1/8 of its size, the smallest that still
// holds width x height: the decoder skips most of its work, and the
// resizer's filter does the rest. Camera photos fitted to a 260-pixel box
// decode several times faster. False when libjpeg refuses the file (the
// caller then tries the general decoder).
bool DecodeJpegNear(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture) {
  jpeg_decompress_struct info;
  JpegFailure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = ThrowJpegFailure;
  uint8_t* volatile pixels = nullptr;  // still known after a jump back
  if (setjmp(failure.jump) != 0) {
    jpeg_destroy_decompress(&info);
    free(pixels);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  info.scale_num = 1;
  info.scale_denom = 1;
  for (unsigned denominator = 8; denominator > 1; denominator /= 2) {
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
  return true;
}
#endif

}  // namespace

PictureFormat SniffPictureFormat(const std::vector<uint8_t>& file) {
  if (StartsWith(file, "\xFF\xD8\xFF")) return PictureFormat::kJpeg;
  if (StartsWith(file, "\x89PNG\r\n\x1A\n")) return PictureFormat::kPng;
  if (StartsWith(file, "GIF87a") || StartsWith(file, "GIF89a")) return PictureFormat::kGif;
  if (StartsWith(file, "BM")) return PictureFormat::kBmp;
  if (StartsWith(file, "RIFF") && StartsWith(file, "WEBP", 8)) return PictureFormat::kWebp;
  return PictureFormat::kUnknown;
}

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg: return "JPEG";
    case PictureFormat::kPng: return "PNG";
    case PictureFormat::kGif: return "GIF";
    case PictureFormat::kBmp: return "BMP";
    case PictureFormat::kWebp: return "WebP";
    case PictureFormat::kUnknown: break;
  }
  return "unknown";
}

bool DecodePicture(const std::vector<uint8_t>& file, DecodedPicture* picture, std::string* error) {
  const PictureFormat format = SniffPictureFormat(file);
  int width = 0, height = 0;
  uint8_t* pixels = nullptr;
  if (format == PictureFormat::kWebp) {
#if MORVI_HAVE_WEBP
    pixels = WebPDecodeRGBA(file.data(), file.size(), &width, &height);
#else
    *error = "WebP pictures are not read by this build of morvi";
    return false;
#endif
  } else if (format != PictureFormat::kUnknown && file.size() <= 0x7FFFFFFF) {
    int channels;
    pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
  }
  if (pixels == nullptr || width <= 0 || height <= 0) {
    *error = format == PictureFormat::kUnknown
                 ? std::string("not a picture morvi reads (") + kReadPictureFormats + ")"
                 : std::string("this ") + PictureFormatName(format) + " file cannot be decoded";
    if (pixels != nullptr) free(pixels);
    return false;
  }
  picture->width = width;
  picture->height = height;
  picture->rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  free(pixels);  // both decoders allocate with malloc
  picture->alpha = false;
  for (size_t i = 3; i < picture->rgba.size(); i += 4) {
    if (picture->rgba[i] != 0xFF) {
      picture->alpha = true;
      break;
    }
  }
  return true;
}

bool PictureSize(const std::vector<uint8_t>& file, int* width, int* height) {
  if (SniffPictureFormat(file) == PictureFormat::kWebp) {
#if MORVI_HAVE_WEBP
    return WebPGetInfo(file.data(), file.size(), width, height) != 0;
#else
    return false;
#endif
  }
  int channels;
  return file.size() <= 0x7FFFFFFF &&
         stbi_info_from_memory(file.data(), static_cast<int>(file.size()), width, height, &channels) != 0;
}

bool FitPictureFile(const std::vector<uint8_t>& file, int boxWidth, int boxHeight, bool keep,
                    StoredPicture* stored, std::string* error) {
  const PictureFormat format = SniffPictureFormat(file);
  int width = 0, height = 0;
  if (!PictureSize(file, &width, &height) || width <= 0 || height <= 0) {
    DecodedPicture unused;
    if (!DecodePicture(file, &unused, error)) return false;  // names the cause
    *error = "the picture's size cannot be read";
    return false;
  }
  const FittedSize fitted = FitToBox(width, height, boxWidth, boxHeight);
  const bool fits = fitted.width > 0 && fitted.height > 0;
  const bool asGiven = (keep || !fits)
                           ? PlayerReads(format)
                           : PlayerReadsAsItIs(format) && fitted.width == width && fitted.height == height;
  if (asGiven) {
    stored->bytes = file;
    stored->format = format;
    stored->width = width;
    stored->height = height;
    return true;
  }
  DecodedPicture source;
  bool decoded = false;
#if MORVI_HAVE_LIBJPEG
  if (format == PictureFormat::kJpeg && !keep && fits) {
    decoded = DecodeJpegNear(file, fitted.width, fitted.height, &source);
  }
#endif
  if (!decoded && !DecodePicture(file, &source, error)) return false;
  if (keep || !fits) return Encode(source, stored, error);
  width = source.width;
  height = source.height;
  DecodedPicture target;
  target.width = fitted.width;
  target.height = fitted.height;
  target.alpha = source.alpha;
  target.rgba.resize(static_cast<size_t>(fitted.width) * fitted.height * 4);
  const bool larger = fitted.width > width;
  const stbir_filter filter = larger ? STBIR_FILTER_CATMULLROM : STBIR_FILTER_MITCHELL;
  if (!stbir_resize_uint8_generic(source.rgba.data(), width, height, width * 4, target.rgba.data(),
                                  fitted.width, fitted.height, fitted.width * 4, 4, 3, 0, STBIR_EDGE_CLAMP,
                                  filter, STBIR_COLORSPACE_SRGB, nullptr)) {
    *error = "the picture could not be resized";
    return false;
  }
  return Encode(target, stored, error);
}
