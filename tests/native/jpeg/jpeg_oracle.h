// JPEG files for the decoder's tests and benchmark, written by libjpeg-turbo
// with chosen settings, and the same files decoded by libjpeg-turbo and by
// morvi's decoder into the same B, G, R layout.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A photo-like pattern: smooth waves, a ramp and some noise per channel,
// with a few sharp-edged bars so chroma placement shows. channels is 1 or 3.
Bytes PhotoPixels(uint32_t width, uint32_t height, int channels, uint32_t seed = 12345);

struct JpegSettings {
  int quality = 90;
  int lumaH = 2, lumaV = 2;  // luma sampling factors; chroma stays 1 x 1
  unsigned restartMcus = 0;  // restart interval in MCUs, 0 for none
  bool grey = false;         // one component; pixels have one channel
  bool progressive = false;
  bool arithmetic = false;
  bool adobeRgb = false;       // three components stored as R, G, B
  bool cmyk = false;           // four components
  bool separateScans = false;  // sequential, one scan per component
};

// The pixels (channels interleaved, 1 or 3 of them as settings.grey says;
// 4 made from 3 for CMYK) encoded by libjpeg-turbo.
Bytes EncodeJpeg(const Bytes& pixels, uint32_t width, uint32_t height, const JpegSettings& settings);

// A decoded image: rows of JpegBgrStride(width) bytes, top-down, B, G, R.
struct DecodedJpeg {
  int32_t error = 0;  // morvi's code; for libjpeg 0 or -1
  uint32_t width = 0, height = 0;
  Bytes bgr;
};

// At 1/2^scaleShift of the size each way (0: whole).
DecodedJpeg DecodeWithOurs(const Bytes& file, uint32_t scaleShift = 0);

// libjpeg-turbo's accurate integer IDCT with chroma replicated (no fancy
// upsampling), as morvi's decoder places it.
DecodedJpeg DecodeWithLibjpeg(const Bytes& file);

// The largest difference of any channel of any pixel; -1 when the sizes
// differ.
int MaxDifference(const DecodedJpeg& a, const DecodedJpeg& b);

// The share of all channel samples that differ by more than limit.
double ShareOver(const DecodedJpeg& a, const DecodedJpeg& b, int limit);
