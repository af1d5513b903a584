#include "page/clip_format.h"

namespace {

// The byte at index, or -1 past the end (a value no byte has).
int ByteAt(const uint8_t* bytes, size_t size, size_t index) { return index < size ? bytes[index] : -1; }

}  // namespace

const char* ClipExtension(ClipFormat format) {
  switch (format) {
    case ClipFormat::kWav: return "WAV";
    case ClipFormat::kAvi: return "AVI";
    case ClipFormat::kMp3: return "MP3";
    case ClipFormat::kMpg: return "MPG";
    case ClipFormat::kWmv: return "WMV";
    case ClipFormat::kMid: return "MID";
  }
  return "MP3";
}

ClipFormat FormatOfClip(const uint8_t* bytes, size_t size) {
  const int first = ByteAt(bytes, size, 0);
  const int ninth = ByteAt(bytes, size, 8);
  switch (first) {
    case 'R':
      if (ninth == 'W') return ClipFormat::kWav;
      if (ninth == 'A') return ClipFormat::kAvi;
      return ClipFormat::kMp3;
    case 0x00: return ninth == 'A' || ninth == 'W' ? ClipFormat::kAvi : ClipFormat::kMpg;
    case '0': return ClipFormat::kWmv;
    case 'M': return ClipFormat::kMid;
    case 0xFF: return ByteAt(bytes, size, 1) == 0x00 ? ClipFormat::kMpg : ClipFormat::kMp3;
    default: return ClipFormat::kMp3;
  }
}
