// Picture files made in memory for the tests of picture fitting and
// checking: photos and drawings encoded as a camera or an editor stores
// them, and the EXIF orientation a phone records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // 4 bytes a pixel, rows top first

  Pixels(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0xFF) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// width x height in four quadrants of one colour each: red at the top left,
// green at the top right, blue at the bottom left, yellow at the bottom
// right.
Pixels Quadrants(int width, int height);
// width x height of noise, which no encoder makes small.
Pixels Noise(int width, int height);

std::string Jpeg(const Pixels& pixels);
std::string Png(const Pixels& pixels);  // with its alpha channel

// The JPEG with an EXIF segment right after its start marker, recording
// that orientation (1 to 8) in little- or big-endian TIFF.
std::string WithOrientation(const std::string& jpeg, int orientation, bool littleEndian);
