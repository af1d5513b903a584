#include "page/clip_format.h"

namespace {

// The byte at index, or -1 past the end (a value no byte has).
int ByteAt(const uint8_t* bytes, size_t size, size_t index) { return index < size ? bytes[index] : -1; }

// The little-endian number of count bytes at index; the clip holds them.
uint64_t LittleEndian(const uint8_t* bytes, size_t index, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[index + static_cast<size_t>(i)];
  return value;
}

// The big-endian 32-bit number at index; the clip holds it.
uint64_t BigEndian32(const uint8_t* bytes, size_t index) {
  uint64_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | bytes[index + i];
  return value;
}

// Sizes of the headers whose length fields ClipIsCutShort reads.
constexpr size_t kRiffHeader = 12;      // "RIFF", size, form type
constexpr size_t kAsfHeaderStart = 30;  // GUID, 64-bit size, count, two reserved bytes
constexpr size_t kMidiHeader = 14;      // "MThd", 6, format, tracks, division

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

bool ClipIsCutShort(const uint8_t* bytes, size_t size) {
  switch (FormatOfClip(bytes, size)) {
    case ClipFormat::kWav:
    case ClipFormat::kAvi:
      if (ByteAt(bytes, size, 0) != 'R') return false;  // an AVI row of the table that is no RIFF file
      return size < kRiffHeader || LittleEndian(bytes, 4, 4) + 8 > size;
    case ClipFormat::kWmv: return size < kAsfHeaderStart || LittleEndian(bytes, 16, 8) > size;
    case ClipFormat::kMid: return size < kMidiHeader || 8 + BigEndian32(bytes, 4) > size;
    case ClipFormat::kMp3:
    case ClipFormat::kMpg: break;
  }
  return false;
}
