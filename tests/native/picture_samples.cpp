/*
 * Builds test pictures in memory: RGBA buffers of four coloured quadrants or of noise, encoded to
 * JPEG or PNG strings by stb_image_write, and a JPEG given an EXIF segment with an orientation.
 * The defines compile stb's writer into this file as static code without file output.
 */
#include "picture_samples.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// stb's write callback: context is the output string, and each chunk is appended to it as it
// comes.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

void Colour(uint8_t* pixel, uint8_t red, uint8_t green, uint8_t blue) {
  pixel[0] = red;
  pixel[1] = green;
  pixel[2] = blue;
  pixel[3] = 0xFF;
}

}  // namespace

Pixels Quadrants(int width, int height) {
  Pixels pixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      static constexpr uint8_t kColours[4][3] = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}, {0xFF, 0xFF, 0}};
      // Bottom adds 2 and right adds 1. With an odd side the extra row falls in the bottom half:
      // height 5 makes rows 2 to 4 bottom.
      const uint8_t* colour = kColours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
      Colour(pixels.At(x, y), colour[0], colour[1], colour[2]);
    }
  }
  return pixels;
}

Pixels Noise(int width, int height) {
  Pixels pixels(width, height);
  // The fixed seed gives the same noise on every run; alpha bytes keep the constructor's 0xFF.
  uint32_t state = 12345;
  for (size_t i = 0; i < pixels.rgba.size(); ++i) {
    state = state * 1103515245u + 12345u;
    if (i % 4 != 3) pixels.rgba[i] = static_cast<uint8_t>(state >> 16);
  }
  return pixels;
}

std::string Jpeg(const Pixels& pixels) {
  std::string out;
  stbi_write_jpg_to_func(Append, &out, pixels.width, pixels.height, 4, pixels.rgba.data(), 95);
  return out;
}

std::string Png(const Pixels& pixels) {
  std::string out;
  stbi_write_png_to_func(Append, &out, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4);
  return out;
}

std::string WithOrientation(const std::string& jpeg, int orientation, bool littleEndian) {
  auto u16 = [&](uint32_t v) {
    const char bytes[2] = {static_cast<char>(v >> 8), static_cast<char>(v)};
    return littleEndian ? std::string{bytes[1], bytes[0]} : std::string(bytes, 2);
  };
  auto u32 = [&](uint32_t v) { return littleEndian ? u16(v) + u16(v >> 16) : u16(v >> 16) + u16(v); };
  // A TIFF header and one IFD of one entry: orientation, a SHORT, count 1,
  // its value in the first two bytes of the value field.
  std::string tiff = std::string(littleEndian ? "II" : "MM") + u16(42) + u32(8);
  // One entry, then a zero next-IFD offset; with the 8-byte header the TIFF part is 26 bytes.
  tiff += u16(1) + u16(0x0112) + u16(3) + u32(1) + u16(static_cast<uint32_t>(orientation)) + u16(0) + u32(0);
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  // The segment length counts its own two bytes but not the marker: 6 + 26 + 2 = 34.
  const size_t length = body.size() + 2;
  const std::string segment =
      std::string("\xFF\xE1") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + body;
  // Inserted right after the two-byte start-of-image marker.
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}
