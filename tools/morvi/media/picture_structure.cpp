/*
 * Recognises a picture's format by its leading bytes and walks the format's structure, without
 * decoding pixels, to tell whether the file holds the whole picture. JPEG is walked segment by
 * segment to its end marker, with scans skipped. PNG is walked chunk by chunk, checking the
 * checksums of critical chunks, and GIF block by block to its trailer. For BMP the header's pixel
 * data is checked against the file's size, and for WebP the RIFF length. The checks return an
 * empty string when the file is whole or of no known format, otherwise a message. NextSegment also
 * serves JpegOrientation, which reads the EXIF orientation from a header segment.
 */
#include "media/picture_structure.h"

#include <array>
#include <cstring>

#include "messages/messages.h"

namespace {

std::string CutShort() { return Say(Msg::kCutShort); }

std::string Damaged(const std::string& what) { return DamagedPicture(what); }

// False when the file is shorter than offset plus the magic's length, so short files are never
// read past their end.
bool StartsWith(const std::vector<uint8_t>& file, const char* magic, size_t offset = 0) {
  const size_t length = std::strlen(magic);
  return file.size() >= offset + length && std::memcmp(file.data() + offset, magic, length) == 0;
}

// Byte-order readers; every caller checks the bounds before reading.
uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
uint32_t Big32(const uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }
uint32_t Little16(const uint8_t* p) { return static_cast<uint32_t>(p[1] << 8 | p[0]); }
uint32_t Little32(const uint8_t* p) { return Little16(p + 2) << 16 | Little16(p); }

// JPEG markers (the byte after 0xFF).
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kExifSegment = 0xE1;  // APP1
constexpr uint8_t kTemporary = 0x01;    // TEM, which has no length
constexpr bool IsRestart(uint8_t marker) { return marker >= 0xD0 && marker <= 0xD7; }
// SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
constexpr bool IsFrame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// One marker segment of a JPEG: its marker, and its body after the length.
struct Segment {
  uint8_t marker = 0;
  size_t body = 0;    // offset of the bytes after the length
  size_t length = 0;  // of the body
};

// kSegment: a segment was read; kEnd: the end-of-image marker; kCutShort: the file ends before the
// segment does; kDamaged: the bytes cannot form a segment, with the reason in why.
enum class Step { kSegment, kEnd, kCutShort, kDamaged };

// The segment at *at (fill bytes before its marker skipped), *at moved past
// it; kEnd at the end-of-image marker.
Step NextSegment(const std::vector<uint8_t>& file, size_t* at, Segment* segment, std::string* why) {
  // Example: at FF E1 00 10 the marker is E1, and the length 16 counts its own two bytes, so the
  // body starts after them, is 14 bytes long, and *at ends 16 bytes past the length's first byte.
  const size_t size = file.size();
  // Bytes before the marker are skipped, as decoders do.
  const void* marker = *at < size ? std::memchr(file.data() + *at, 0xFF, size - *at) : nullptr;
  if (marker == nullptr) return Step::kCutShort;
  *at = static_cast<size_t>(static_cast<const uint8_t*>(marker) - file.data());
  while (*at < size && file[*at] == 0xFF) ++*at;
  if (*at >= size) return Step::kCutShort;
  segment->marker = file[(*at)++];
  if (segment->marker == kEndOfImage) return Step::kEnd;
  // TEM stands alone with no length, so its body is empty and *at stays just after it.
  if (segment->marker == kTemporary) {
    segment->length = 0;
    segment->body = *at;
    return Step::kSegment;
  }
  // A 0x00 (a stuffed byte), a second start-of-image or a restart marker cannot begin a segment
  // here.
  if (segment->marker == 0x00 || segment->marker == kStartOfImage || IsRestart(segment->marker)) {
    *why = Say(Msg::kJpegMarkerMisplaced);
    return Step::kDamaged;
  }
  if (*at + 2 > size) return Step::kCutShort;
  const size_t length = Big16(&file[*at]);
  // The length counts its own two bytes, so a value below 2 is impossible.
  if (length < 2) {
    *why = Say(Msg::kJpegSegmentLength);
    return Step::kDamaged;
  }
  if (*at + length > size) return Step::kCutShort;
  segment->body = *at + 2;
  segment->length = length - 2;
  *at += length;
  return Step::kSegment;
}

// Past the entropy-coded data at *at: to the first marker that is neither
// a stuffed 0xFF nor a restart marker.
bool SkipEntropyCodedData(const std::vector<uint8_t>& file, size_t* at) {
  // Restart markers and stuffed 0xFF 0x00 pairs belong to the data; on true, *at is at the 0xFF of
  // the next marker, where NextSegment picks it up, and on false no marker follows before the file
  // ends.
  const uint8_t* data = file.data();
  const size_t size = file.size();
  while (*at < size) {
    const void* found = std::memchr(data + *at, 0xFF, size - *at);
    if (found == nullptr) return false;
    *at = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
    if (*at + 1 >= size) return false;
    const uint8_t next = data[*at + 1];
    if (next == 0x00 || IsRestart(next)) {
      *at += 2;
    } else if (next == 0xFF) {
      *at += 1;  // a fill byte before a marker
    } else {
      return true;
    }
  }
  return false;
}

std::string JpegDamage(const std::vector<uint8_t>& file) {
  // Starts past the start-of-image marker that SniffPictureFormat has already matched.
  size_t at = 2;  // after the start-of-image marker
  bool frame = false, scan = false;
  for (;;) {
    Segment segment;
    std::string why;
    switch (NextSegment(file, &at, &segment, &why)) {
      case Step::kCutShort: return CutShort();
      case Step::kDamaged: return Damaged(why);
      // The file counts as whole only when it reaches end-of-image after at least one scan.
      case Step::kEnd: return scan ? "" : Damaged(Say(Msg::kJpegEndsEarly));
      case Step::kSegment: break;
    }
    if (IsFrame(segment.marker)) frame = true;
    if (segment.marker != kStartOfScan) continue;
    // A scan that comes before any frame header is damage.
    if (!frame) return Damaged(Say(Msg::kJpegDataBeforeFrame));
    scan = true;
    // A scan whose data runs off the end of the file means the file was cut short.
    if (!SkipEntropyCodedData(file, &at)) return CutShort();
  }
}

// Built once, on first use, and shared by every Crc32 call.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> made{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  return table;
}

// A table-driven CRC, as PNG chunks carry it, started and finished by inverting all bits.
uint32_t Crc32(const uint8_t* data, size_t size) {
  const std::array<uint32_t, 256>& table = CrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

constexpr size_t kPngSignature = 8;
// The bytes a whole PNG ends with, compared against the tail by PictureEndsWhole.
constexpr uint8_t kPngEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
static_assert(sizeof kPngEnd == kPictureEndBytes, "the tail holds a PNG's last chunk");

std::string PngDamage(const std::vector<uint8_t>& file) {
  const size_t size = file.size();
  size_t at = kPngSignature;
  bool data = false;
  for (;;) {
    // Each chunk needs 12 bytes besides its data: its length, its type and its checksum.
    if (at + 12 > size) return CutShort();
    const size_t length = Big32(&file[at]);
    // Lengths above 2^31 - 1 are not valid PNG lengths, so they count as damage rather than a
    // short file.
    if (length > 0x7FFFFFFF) return Damaged(Say(Msg::kPngChunkLength));
    // Written as size - at - 12 so that the sum cannot overflow; at + 12 <= size already holds
    // here.
    if (length > size - at - 12) return CutShort();
    const uint8_t* type = &file[at + 4];
    // Critical chunks, named with a capital first: the picture's own. A
    // damaged text or other ancillary chunk leaves the picture whole.
    const bool critical = (type[0] & 0x20) == 0;
    // The checksum covers the type and the data, length + 4 bytes, and follows them directly.
    if (critical && Crc32(type, length + 4) != Big32(type + 4 + length)) {
      return Damaged(Say(Msg::kPngChecksum));
    }
    const bool first = at == kPngSignature;
    at += length + 12;
    // IHDR must be the first chunk and only the first, so a missing or repeated header is damage.
    if (first != (std::memcmp(type, "IHDR", 4) == 0))
      return Damaged(Say(Msg::kPngNoHeader));
    if (std::memcmp(type, "IDAT", 4) == 0) data = true;
    // The walk stops at the first IEND, so bytes after it are not looked at; reaching IEND without
    // any IDAT is damage.
    if (std::memcmp(type, "IEND", 4) == 0) {
      return data ? "" : Damaged(Say(Msg::kPngEndsEarly));
    }
  }
}

// The sub-blocks from *at up to their terminating empty one.
bool SkipGifSubBlocks(const std::vector<uint8_t>& file, size_t* at) {
  // Each sub-block is a length byte followed by that many bytes; a jump may take *at past the end,
  // and the next round then returns false.
  for (;;) {
    if (*at >= file.size()) return false;
    const size_t length = file[(*at)++];
    if (length == 0) return true;
    *at += length;
  }
}

std::string GifDamage(const std::vector<uint8_t>& file) {
  constexpr size_t kScreenDescriptor = 13;  // signature, then the logical screen
  constexpr uint8_t kColourTableFlag = 0x80;
  auto colourTable = [](uint8_t flags) -> size_t {
    // Example: flags 0x82 have the table bit set and size field 2, so the table holds 8 colours, 3
    // << 3 = 24 bytes.
    return (flags & kColourTableFlag) != 0 ? 3u << ((flags & 7) + 1) : 0;
  };
  if (file.size() < kScreenDescriptor) return CutShort();
  // file[10] holds the logical screen's flags, and its colour table follows the 13-byte head.
  size_t at = kScreenDescriptor + colourTable(file[10]);
  bool image = false;
  for (;;) {
    if (at >= file.size()) return CutShort();
    const uint8_t block = file[at++];
    if (block == 0x3B) return image ? "" : Damaged(Say(Msg::kGifEndsEarly));  // trailer
    if (block == 0x21) {                                                                // an extension
      ++at;                                                                             // its label
      if (!SkipGifSubBlocks(file, &at)) return CutShort();
    } else if (block == 0x2C) {  // an image: its descriptor, colour table, LZW code size, data
      if (at + 9 > file.size()) return CutShort();
      // The descriptor's 9 bytes end with its flags at offset 8; its local colour table and the
      // LZW code size byte follow before the data's sub-blocks.
      at += 9 + colourTable(file[at + 8]) + 1;
      if (!SkipGifSubBlocks(file, &at)) return CutShort();
      image = true;
    } else {
      // Any other byte where a block should start counts as damage, not as a short file.
      return Damaged(Say(Msg::kGifUnknownBlock));
    }
  }
}

std::string BmpDamage(const std::vector<uint8_t>& file) {
  constexpr size_t kInfoHeaderEnd = 34;  // BITMAPFILEHEADER and the BITMAPINFOHEADER up to its compression
  constexpr uint32_t kUncompressed = 0, kBitFields = 3;
  if (file.size() < kInfoHeaderEnd) return CutShort();
  const uint32_t pixelsAt = Little32(&file[10]);
  const uint32_t headerSize = Little32(&file[14]);
  if (headerSize < 40) return "";  // an old OS/2 header: left to the decoder
  const uint32_t compression = Little32(&file[30]);
  if (compression != kUncompressed && compression != kBitFields) return "";  // run lengths: the decoder
  const int32_t width = static_cast<int32_t>(Little32(&file[18]));
  const int32_t height = static_cast<int32_t>(Little32(&file[22]));
  const uint32_t bits = Little16(&file[28]);
  // A width of zero or less, a height of zero, or zero or more than 32 bits per pixel cannot be
  // laid out.
  if (width <= 0 || height == 0 || bits == 0 || bits > 32)
    return Damaged(Say(Msg::kBmpHeader));
  // Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes. A negative
  // height, for rows stored top down, counts the same as a positive one.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  // Computed in 64 bits so that large header values cannot wrap; a file shorter than the pixel
  // data the header claims is cut short.
  return pixelsAt + stride * rows > file.size() ? CutShort() : "";
}

std::string WebpDamage(const std::vector<uint8_t>& file) {
  constexpr size_t kRiffHeader = 8;
  // SniffPictureFormat has seen at least 12 bytes, so reading offset 4 and subtracting 8 stay in
  // range; the RIFF size counts what follows the first 8 bytes.
  return Little32(&file[4]) > file.size() - kRiffHeader ? CutShort() : "";
}

}  // namespace

std::string DamagedPicture(const std::string& what) {
  return Say(Msg::kDamaged, {{"what", what}});
}

// Tested in order on the leading bytes; WebP needs both RIFF at 0 and WEBP at 8.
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

// Empty when the file is whole, or when its format is unknown and left for the decoder to refuse.
std::string PictureDamage(const std::vector<uint8_t>& file) {
  switch (SniffPictureFormat(file)) {
    case PictureFormat::kJpeg: return JpegDamage(file);
    case PictureFormat::kPng: return PngDamage(file);
    case PictureFormat::kGif: return GifDamage(file);
    case PictureFormat::kBmp: return BmpDamage(file);
    case PictureFormat::kWebp: return WebpDamage(file);
    case PictureFormat::kUnknown: break;
  }
  return "";
}

// Looks only at the last bytes: a JPEG must end in its end-of-image marker and a PNG in kPngEnd;
// no other format is ever taken as whole from its tail.
bool PictureEndsWhole(PictureFormat format, const std::vector<uint8_t>& tail) {
  const size_t size = tail.size();
  switch (format) {
    case PictureFormat::kJpeg: return size >= 2 && tail[size - 2] == 0xFF && tail[size - 1] == kEndOfImage;
    case PictureFormat::kPng:
      return size >= sizeof kPngEnd &&
             std::memcmp(&tail[size - sizeof kPngEnd], kPngEnd, sizeof kPngEnd) == 0;
    default: return false;
  }
}

// Walks the segments up to the first scan; whenever no well-formed orientation is found, the
// result is 1, upright.
int JpegOrientation(const std::vector<uint8_t>& file) {
  constexpr uint32_t kOrientationTag = 0x0112;
  constexpr uint32_t kShort = 3;  // the TIFF type of the tag's value
  constexpr size_t kEntry = 12;   // bytes of one IFD entry
  if (SniffPictureFormat(file) != PictureFormat::kJpeg) return 1;
  size_t at = 2;
  for (;;) {
    Segment segment;
    std::string unused;
    // The orientation is read only from a segment before the first scan, so a scan, the end or a
    // bad segment gives 1.
    if (NextSegment(file, &at, &segment, &unused) != Step::kSegment || segment.marker == kStartOfScan)
      return 1;
    if (segment.marker != kExifSegment || segment.length < 6 + 8 ||
        std::memcmp(&file[segment.body], "Exif\0\0", 6) != 0) {
      continue;
    }
    // A TIFF structure: byte order, 42, the offset of the first IFD.
    const uint8_t* tiff = &file[segment.body + 6];
    const size_t size = segment.length - 6;
    const bool little = std::memcmp(tiff, "II", 2) == 0;
    if (!little && std::memcmp(tiff, "MM", 2) != 0) return 1;
    auto u16 = [&](size_t offset) { return little ? Little16(tiff + offset) : Big16(tiff + offset); };
    auto u32 = [&](size_t offset) { return little ? Little32(tiff + offset) : Big32(tiff + offset); };
    if (u16(2) != 42) return 1;
    const size_t ifd = u32(4);
    // size is at least 8 here, so size - 2 cannot wrap; the IFD's entry count must lie inside the
    // segment.
    if (ifd > size - 2) return 1;
    const size_t entries = u16(ifd);
    // Entries are read only while the whole 12-byte entry lies inside the segment, so a count
    // larger than the data stops early without an error.
    for (size_t i = 0; i < entries && ifd + 2 + (i + 1) * kEntry <= size; ++i) {
      const size_t entry = ifd + 2 + i * kEntry;
      if (u16(entry) != kOrientationTag) continue;
      // A SHORT value sits at the start of the entry's 4-byte value field, in the file's byte
      // order.
      const uint32_t value = u16(entry + 8);
      // A value outside 1 to 8, or one of another type, is taken as upright.
      return u16(entry + 2) == kShort && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
  }
}
