#include "media/clips.h"

#include <algorithm>

#include "messages/messages.h"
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
    case ClipContent::kMpegStream:
    case ClipContent::kMp4: return ClipFormat::kMpg;
    case ClipContent::kMpegAudio:
    case ClipContent::kOgg:
    case ClipContent::kWebm:
    case ClipContent::kUnknown: break;
  }
  return ClipFormat::kMp3;
}

std::string ContentName(ClipContent content) {
  switch (content) {
    case ClipContent::kWave: return Say(Msg::kClipWave);
    case ClipContent::kAvi: return Say(Msg::kClipAvi);
    case ClipContent::kAsf: return Say(Msg::kClipAsf);
    case ClipContent::kMidi: return Say(Msg::kClipMidi);
    case ClipContent::kMpegAudio: return Say(Msg::kClipMp3);
    case ClipContent::kMpegStream: return Say(Msg::kClipMpegStream);
    case ClipContent::kMp4: return Say(Msg::kClipMp4);
    case ClipContent::kOgg: return Say(Msg::kClipOgg);
    case ClipContent::kWebm: return Say(Msg::kClipWebm);
    case ClipContent::kUnknown: break;
  }
  return Say(Msg::kClipUnknown);
}

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

// The sample entries (codecs) of every track of the MP4 boxes between
// begin and end: what each stsd box lists, inside moov, trak, mdia, minf
// and stbl.
void CollectSampleEntries(const std::vector<uint8_t>& bytes, size_t begin, size_t end, int depth,
                          std::vector<std::string>* entries) {
  constexpr int kDeepest = 5;  // moov trak mdia minf stbl
  size_t at = begin;
  while (at + 8 <= end) {
    uint64_t size = BigEndian(bytes, at);
    const std::string type(bytes.begin() + static_cast<long>(at) + 4,
                           bytes.begin() + static_cast<long>(at) + 8);
    size_t header = 8;
    if (size == 1) {
      if (at + 16 > end) return;
      size = static_cast<uint64_t>(BigEndian(bytes, at + 8)) << 32 | BigEndian(bytes, at + 12);
      header = 16;
    } else if (size == 0) {
      size = end - at;
    }
    if (size < header || size > end - at) return;
    const size_t inside = at + header, next = at + static_cast<size_t>(size);
    if (depth < kDeepest &&
        (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl")) {
      CollectSampleEntries(bytes, inside, next, depth + 1, entries);
    } else if (type == "stsd" && inside + 8 <= next) {
      // Version and flags, the number of entries, then each entry as a box.
      size_t entry = inside + 8;
      for (uint32_t count = BigEndian(bytes, inside + 4); count > 0 && entry + 8 <= next; --count) {
        entries->emplace_back(bytes.begin() + static_cast<long>(entry) + 4,
                              bytes.begin() + static_cast<long>(entry) + 8);
        const uint32_t entrySize = BigEndian(bytes, entry);
        if (entrySize < 8 || entrySize > next - entry) break;
        entry += entrySize;
      }
    }
    at = next;
  }
}

// Why browsers do not play an MP4 clip, or nothing when they do: every
// track H.264 video, or AAC or MP3 sound ("mp4a").
std::string Mp4Refusal(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> entries;
  CollectSampleEntries(bytes, 0, bytes.size(), 0, &entries);
  if (entries.empty()) return Say(Msg::kMp4NoIndex);
  for (const std::string& entry : entries) {
    if (entry != "avc1" && entry != "avc3" && entry != "mp4a") {
      std::string shown;
      for (char c : entry) shown += c >= 0x20 && c < 0x7F ? c : '?';
      return Say(Msg::kMp4Holding, {{"value", shown}});
    }
  }
  return "";
}

// The format tag of a WAVE file's "fmt " chunk, or -1 when it has none.
int WaveFormatTag(const std::vector<uint8_t>& bytes) {
  constexpr size_t kFirstChunk = 12;
  for (size_t at = kFirstChunk; at + 10 <= bytes.size();) {
    const uint32_t size =
        bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | static_cast<uint32_t>(bytes[at + 7]) << 24;
    if (StartsWith(bytes, at, "fmt ")) return bytes[at + 8] | bytes[at + 9] << 8;
    if (size > bytes.size() - at - 8) break;
    at += 8 + size + (size & 1);
  }
  return -1;
}

// Whether an Ogg file's first packet starts a Vorbis or an Opus stream.
bool OggHoldsVorbisOrOpus(const std::vector<uint8_t>& bytes) {
  constexpr size_t kSegmentCount = 26;  // then the segment table, then the packet
  if (bytes.size() <= kSegmentCount) return false;
  const size_t packet = kSegmentCount + 1 + bytes[kSegmentCount];
  return StartsWith(bytes, packet, std::string_view("\x01vorbis", 7)) ||
         StartsWith(bytes, packet, "OpusHead");
}

// Whether an EBML file says it is WebM (its DocType, near its start).
bool EbmlIsWebm(const std::vector<uint8_t>& bytes) {
  constexpr size_t kHeaderRoom = 64;
  const std::string_view docType("\x42\x82", 2);
  for (size_t at = 4; at + 7 <= bytes.size() && at < kHeaderRoom; ++at) {
    if (StartsWith(bytes, at, docType)) return StartsWith(bytes, at + 3, "webm");
  }
  return false;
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
  if (StartsWith(bytes, 4, "ftyp")) return ClipContent::kMp4;
  if (StartsWith(bytes, 0, "OggS")) return ClipContent::kOgg;
  if (StartsWith(bytes, 0, std::string_view("\x1A\x45\xDF\xA3", 4))) return ClipContent::kWebm;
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

bool ClipSizeCarried(uintmax_t size, bool page, std::string* why) {
  // Rounded up: a clip just over the limit is not said to be at it.
  const uintmax_t megabytes = (size + kMegabyte - 1) / kMegabyte;
  if (size > kMostClipMegabytes * kMegabyte) {
    *why = Say(Msg::kClipTooLarge, {{"value", megabytes}, {"limit", kMostClipMegabytes}});
    return false;
  }
  if (page && size > kMostPageClipMegabytes * kMegabyte) {
    *why = Say(Msg::kClipTooLargeForPage, {{"value", megabytes}, {"limit", kMostPageClipMegabytes}});
    return false;
  }
  return true;
}

bool ClipIsPlayable(const std::vector<uint8_t>& bytes, std::string* why) {
  const ClipContent content = RecogniseClip(bytes);
  const std::string played = Say(Msg::kPlayedClips);
  if (content == ClipContent::kUnknown) {
    *why = Say(Msg::kNotPlayable, {{"value", played}});
    return false;
  }
  if (content == ClipContent::kOgg || content == ClipContent::kWebm) {
    *why = Say(Msg::kPlayerCannotPlay, {{"what", ContentName(content)}, {"value", played}});
    return false;
  }
  const ClipFormat named = FormatOfClip(bytes.data(), bytes.size());
  if (named != FormatFor(content)) {
    *why = Say(Msg::kWrongClipName, {{"what", ContentName(content)}, {"value", ClipExtension(named)}});
    return false;
  }
  return true;
}

bool ClipPlaysInBrowsers(const std::vector<uint8_t>& bytes, std::string* why) {
  std::string refusal;
  const ClipContent content = RecogniseClip(bytes);
  switch (content) {
    case ClipContent::kMpegAudio: break;
    case ClipContent::kWave: {
      // PCM, floating point, or either behind the extensible header.
      const int tag = WaveFormatTag(bytes);
      if (tag != 1 && tag != 3 && tag != 0xFFFE) refusal = Say(Msg::kWaveNotPcm);
      break;
    }
    case ClipContent::kOgg:
      if (!OggHoldsVorbisOrOpus(bytes)) refusal = Say(Msg::kOggNotVorbis);
      break;
    case ClipContent::kWebm:
      if (!EbmlIsWebm(bytes)) refusal = Say(Msg::kMatroskaNotWebm);
      break;
    case ClipContent::kMp4: refusal = Mp4Refusal(bytes); break;
    case ClipContent::kAvi:
    case ClipContent::kAsf:
    case ClipContent::kMidi:
    case ClipContent::kMpegStream: refusal = ContentName(content); break;
    case ClipContent::kUnknown: refusal = Say(Msg::kClipNotKnown); break;
  }
  if (refusal.empty()) return true;
  *why = Say(Msg::kBrowsersDoNotPlay, {{"what", refusal}});
  return false;
}

std::string ClipMimeType(const std::vector<uint8_t>& bytes, bool video) {
  switch (RecogniseClip(bytes)) {
    case ClipContent::kMpegAudio: return "audio/mpeg";
    case ClipContent::kWave: return "audio/wav";
    case ClipContent::kOgg: return video ? "video/ogg" : "audio/ogg";
    case ClipContent::kWebm: return video ? "video/webm" : "audio/webm";
    case ClipContent::kMp4: return video ? "video/mp4" : "audio/mp4";
    case ClipContent::kAvi: return "video/x-msvideo";
    case ClipContent::kAsf: return "video/x-ms-asf";
    case ClipContent::kMidi: return "audio/midi";
    case ClipContent::kMpegStream: return "video/mpeg";
    case ClipContent::kUnknown: break;
  }
  return "application/octet-stream";
}
