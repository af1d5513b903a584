#include "media/clips.h"

#include <algorithm>

#include "page/clip_format.h"

namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, size_t at, std::string_view text) {
  if (bytes.size() < at + text.size()) return false;
  return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<long>(at),
                    [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

// The format the player must write each kind of clip as, for the media
// player to read it for what it is.
ClipFormat FormatFor(ClipContent content) {
  switch (content) {
    case ClipContent::kWave: return ClipFormat::kWav;
    case ClipContent::kAvi: return ClipFormat::kAvi;
    case ClipContent::kAsf: return ClipFormat::kWmv;
    case ClipContent::kMidi: return ClipFormat::kMid;
    case ClipContent::kMpegStream: return ClipFormat::kMpg;
    case ClipContent::kMpegAudio:
    case ClipContent::kUnknown: break;
  }
  return ClipFormat::kMp3;
}

const char* ContentName(ClipContent content) {
  switch (content) {
    case ClipContent::kWave: return "a WAVE sound";
    case ClipContent::kAvi: return "an AVI video";
    case ClipContent::kAsf: return "an ASF (WMV or WMA) clip";
    case ClipContent::kMidi: return "a MIDI file";
    case ClipContent::kMpegAudio: return "an MP3 sound";
    case ClipContent::kMpegStream: return "an MPEG stream";
    case ClipContent::kUnknown: break;
  }
  return "an unknown file";
}

}  // namespace

ClipContent RecogniseClip(const std::vector<uint8_t>& bytes) {
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return ClipContent::kWave;
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "AVI ")) return ClipContent::kAvi;
  // The ASF header object's GUID {75B22630-668E-11CF-A6D9-00AA0062CE6C}.
  if (StartsWith(bytes, 0,
                 std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16))) {
    return ClipContent::kAsf;
  }
  if (StartsWith(bytes, 0, "MThd")) return ClipContent::kMidi;
  if (StartsWith(bytes, 0, "ID3")) return ClipContent::kMpegAudio;  // an ID3v2 tag before the frames
  // An MPEG audio frame header: eleven set bits, then a version other than
  // the reserved 01 and a layer other than the reserved 00 (which AAC's
  // ADTS headers use).
  if (bytes.size() >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && ((bytes[1] >> 3) & 3) != 1 &&
      ((bytes[1] >> 1) & 3) != 0) {
    return ClipContent::kMpegAudio;
  }
  // A pack header (program stream) or a sequence header (video stream).
  if (StartsWith(bytes, 0, std::string_view("\x00\x00\x01\xBA", 4)) ||
      StartsWith(bytes, 0, std::string_view("\x00\x00\x01\xB3", 4))) {
    return ClipContent::kMpegStream;
  }
  return ClipContent::kUnknown;
}

bool ClipIsPlayable(const std::vector<uint8_t>& bytes, std::string* why) {
  const ClipContent content = RecogniseClip(bytes);
  if (content == ClipContent::kUnknown) {
    *why =
        "not a clip the player can play (WAVE, AVI, MP3, MPEG program or video stream, ASF/WMV/WMA or MIDI)";
    return false;
  }
  const ClipFormat named = FormatOfClip(bytes.data(), bytes.size());
  if (named != FormatFor(content)) {
    *why = std::string(ContentName(content)) + ", which the player would write as ." + ClipExtension(named) +
           " and the media player would not read as what it is";
    return false;
  }
  return true;
}
