// The JPEG decoder's marker walk: start of image, frame header, tables,
// restart interval and the scan header, with every length checked against
// the bytes that are there.
#include <cstdlib>
#include <cstring>

#include "images/jpeg/jpeg_internal.h"

namespace {

// The standard allocator's pair passes malloc and free straight through, so a null from malloc
// reaches JpegReadSize and JpegDecodeBgrScaled, which report kJpegErrorMemory.
void* DefaultAllocate(size_t size) { return std::malloc(size); }
void DefaultRelease(void* block) { std::free(block); }

// Marker codes (the byte after 0xFF).
constexpr uint8_t kMarkerSof0 = 0xC0;  // baseline sequential, Huffman
constexpr uint8_t kMarkerSof1 = 0xC1;  // extended sequential, Huffman
constexpr uint8_t kMarkerDht = 0xC4;
constexpr uint8_t kMarkerDac = 0xCC;  // arithmetic coding conditioning
constexpr uint8_t kMarkerRst0 = 0xD0;
constexpr uint8_t kMarkerRst7 = 0xD7;
constexpr uint8_t kMarkerEoi = 0xD9;
constexpr uint8_t kMarkerSos = 0xDA;
constexpr uint8_t kMarkerDqt = 0xDB;
constexpr uint8_t kMarkerDnl = 0xDC;
constexpr uint8_t kMarkerDri = 0xDD;
constexpr uint8_t kMarkerApp14 = 0xEE;  // Adobe's colour transform flag
// TEM, like SOI, EOI and RSTn, has no length field; JpegReadHeaders rejects it instead of reading
// a length after it.
constexpr uint8_t kMarkerTem = 0x01;

// Only 8-bit samples: the first byte of the frame header must equal this.
constexpr uint32_t kSamplePrecision = 8;

// Two bytes, high byte first: 0x01 0x2C gives 300. Callers make sure both bytes are inside the
// input.
uint32_t ReadBigEndian16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// True for the other frame types: progressive, lossless, hierarchical and
// arithmetic-coded (0xC2..0xCF but for DHT, JPG and DAC).
bool IsOtherFrame(uint8_t marker) {
  // JPG (0xC8) falls through to the skipped markers in JpegReadHeaders, while DAC is rejected
  // there by its own test.
  return marker >= 0xC2 && marker <= 0xCF && marker != kMarkerDht && marker != 0xC8 && marker != kMarkerDac;
}

// SOF0/SOF1: precision, height, width, components (id, sampling, table).
// A single component's sampling factors do not matter (its scan is not
// interleaved): they are taken as 1.
int32_t ReadFrameHeader(const uint8_t* p, uint32_t length, JpegFrame* frame) {
  if (frame->sawFrame) return kJpegErrorBadData;  // a second frame
  if (length < 6) return kJpegErrorBadData;
  if (p[0] != kSamplePrecision) return kJpegErrorUnsupported;  // 12-bit
  // The fixed part is six bytes (precision, height, width, count); each component then adds three.
  const uint32_t height = ReadBigEndian16(p + 1), width = ReadBigEndian16(p + 3), count = p[5];
  if (height == 0) return kJpegErrorUnsupported;  // height given later by DNL
  if (width == 0) return kJpegErrorBadData;
  if (count != 1 && count != kJpegMaxComponents) return kJpegErrorUnsupported;  // CMYK, grey + alpha
  // The length must match exactly: 6 + 3 = 9 bytes for one component, 15 for three.
  if (length != 6 + 3 * count) return kJpegErrorBadData;
  // Each side is at most 65535, so their product stays below 2^32 and the pixel check cannot
  // overflow.
  if (width > kJpegMaxSide || height > kJpegMaxSide || width * height > kJpegMaxPixels)
    return kJpegErrorTooLarge;
  frame->width = width;
  frame->height = height;
  frame->componentCount = count;
  // hMax and vMax grow to the largest factors, which set the MCU size: luma at 2 x 2 with chroma
  // at 1 x 1 gives 2 and 2, a 16 x 16 MCU.
  frame->hMax = frame->vMax = 1;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* c = p + 6 + 3 * i;
    JpegComponent& component = frame->components[i];
    component.id = c[0];
    // Ids must differ because ReadScanHeader finds components by id and takes the first match.
    for (uint32_t j = 0; j < i; ++j) {
      if (frame->components[j].id == component.id) return kJpegErrorBadData;
    }
    // High nibble horizontal, low nibble vertical: 0x21 gives h 2, v 1.
    component.h = static_cast<uint8_t>(count == 1 ? 1 : c[1] >> 4);
    component.v = static_cast<uint8_t>(count == 1 ? 1 : c[1] & 15);
    if (component.h < 1 || component.h > 2 || component.v < 1 || component.v > 2)
      return kJpegErrorUnsupported;
    // The table itself may be defined later; only its number is checked here, and ReadScanHeader
    // checks quantDefined.
    component.quantTable = c[2];
    if (component.quantTable >= kJpegTableSlots) return kJpegErrorBadData;
    if (component.h > frame->hMax) frame->hMax = component.h;
    if (component.v > frame->vMax) frame->vMax = component.v;
  }
  // sawFrame lets ReadScanHeader use the components and makes a second SOF an error.
  frame->sawFrame = true;
  return kJpegOk;
}

// DHT: one or more tables, each class/number, 16 counts, then the symbols.
int32_t ReadHuffmanTables(const uint8_t* p, uint32_t length, JpegFrame* frame) {
  // length counts the bytes left in the segment; each table takes 17 + total of them, so the loop
  // ends at exactly zero or fails.
  while (length > 0) {
    if (length < 1 + kJpegMaxCodeLength) return kJpegErrorBadData;
    const uint32_t tableClass = p[0] >> 4, number = p[0] & 15;
    if (tableClass > 1 || number >= kJpegTableSlots) return kJpegErrorBadData;
    const uint8_t* counts = p + 1;
    uint32_t total = 0;
    // total is at most 16 x 255 = 4080, so it cannot overflow; above 256 it would not fit values.
    for (int i = 0; i < kJpegMaxCodeLength; ++i) total += counts[i];
    if (total > kJpegMaxSymbols || length < 1 + kJpegMaxCodeLength + total) return kJpegErrorBadData;
    // A later table with the same class and number replaces this one, since the build clears it
    // first.
    JpegHuffmanTable* table = tableClass == 0 ? &frame->dc[number] : &frame->ac[number];
    if (!JpegBuildHuffmanTable(counts, p + 1 + kJpegMaxCodeLength, table)) return kJpegErrorBadData;
    // fastAc is built only for AC tables; DC tables keep it zero from the build's memset.
    if (tableClass != 0) JpegBuildFastAc(table);
    p += 1 + kJpegMaxCodeLength + total;
    length -= 1 + kJpegMaxCodeLength + total;
  }
  return kJpegOk;
}

// DQT: one or more tables, each precision/number then 64 values of 8 or
// 16 bits in zig-zag order.
int32_t ReadQuantTables(const uint8_t* p, uint32_t length, JpegFrame* frame) {
  // length is above zero, so p[0] lies inside the segment.
  while (length > 0) {
    const uint32_t precision = p[0] >> 4, number = p[0] & 15;
    if (precision > 1 || number >= kJpegTableSlots) return kJpegErrorBadData;
    // An 8-bit table takes 1 + 64 = 65 bytes, a 16-bit one 1 + 128 = 129.
    const uint32_t valueSize = precision + 1, need = 1 + kJpegBlockSize * valueSize;
    if (length < need) return kJpegErrorBadData;
    for (int k = 0; k < kJpegBlockSize; ++k) {
      const uint8_t* v = p + 1 + k * valueSize;
      // Kept in zig-zag order as stored, so DecodeBlock multiplies the coefficient at zig-zag
      // index k by quant[k].
      frame->quant[number][k] = static_cast<uint16_t>(precision != 0 ? ReadBigEndian16(v) : v[0]);
    }
    frame->quantDefined[number] = true;
    p += need;
    length -= need;
  }
  return kJpegOk;
}

// APP14 "Adobe": transform 0 means the three components are R, G, B, which
// this decoder does not convert; 1 (YCbCr) and no marker are taken.
int32_t ReadAdobeSegment(const uint8_t* p, uint32_t length) {
  // The transform byte is at offset 11; a shorter segment, or one without the five-byte tag, is
  // passed over.
  constexpr uint32_t kTransformAt = 11;
  if (length <= kTransformAt || std::memcmp(p, "Adobe", 5) != 0) return kJpegOk;
  return p[kTransformAt] == 0 ? kJpegErrorUnsupported : kJpegOk;
}

// SOS: the components of the scan with their tables, then the spectral
// selection and approximation, which a sequential scan has as 0, 63, 0.
// Only one scan holding every component is taken.
int32_t ReadScanHeader(const uint8_t* p, uint32_t length, JpegFrame* frame) {
  if (!frame->sawFrame || length < 1) return kJpegErrorBadData;
  const uint32_t count = p[0];
  // Count byte, two bytes a component, three selection bytes: for three components 1 + 6 + 3 = 10.
  if (length != 1 + 2 * count + 3) return kJpegErrorBadData;
  if (count != frame->componentCount) return kJpegErrorUnsupported;  // components in separate scans
  bool used[kJpegMaxComponents] = {};
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* s = p + 1 + 2 * i;
    uint32_t index = 0;
    while (index < frame->componentCount && frame->components[index].id != s[0]) ++index;
    // An id absent from the frame or named twice is malformed; used keeps scanOrder a permutation
    // of the frame's components.
    if (index == frame->componentCount || used[index]) return kJpegErrorBadData;
    used[index] = true;
    JpegComponent& component = frame->components[index];
    // High nibble DC table, low nibble AC: 0x10 selects DC 1 and AC 0.
    component.dcTable = static_cast<uint8_t>(s[1] >> 4);
    component.acTable = static_cast<uint8_t>(s[1] & 15);
    if (component.dcTable >= kJpegTableSlots || component.acTable >= kJpegTableSlots)
      return kJpegErrorBadData;
    // Tables must exist already because decoding starts at the bytes right after this header.
    if (!frame->dc[component.dcTable].defined || !frame->ac[component.acTable].defined ||
        !frame->quantDefined[component.quantTable]) {
      return kJpegErrorBadData;
    }
    // scanOrder sets the order in which DecodeScan reads each component's blocks within every MCU.
    frame->scanOrder[i] = index;
  }
  const uint8_t* selection = p + 1 + 2 * count;
  if (selection[0] != 0 || selection[1] != kJpegBlockSize - 1 || selection[2] != 0)
    return kJpegErrorUnsupported;
  return kJpegOk;
}

}  // namespace

const JpegAllocator kJpegStandardAllocator = {DefaultAllocate, DefaultRelease};

// Entry k is the row-major index of the k-th zig-zag coefficient: k = 2 is at 8, row 1, column 0.
const uint8_t kJpegZigzag[kJpegBlockSize] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

const char* JpegErrorText(int32_t error) {
  switch (error) {
    case kJpegOk: return "no error";
    case kJpegErrorNotJpeg: return "not a JPEG file";
    case kJpegErrorUnsupported: return "a kind of JPEG this decoder does not handle";
    case kJpegErrorTooLarge: return "image too large";
    case kJpegErrorBadData: return "malformed JPEG data";
    case kJpegErrorTruncated: return "JPEG data cut short";
    case kJpegErrorMemory: return "out of memory";
    case kJpegErrorBadOutput: return "output buffer too small";
    case kJpegErrorNoBitmap: return "the system did not create the bitmap";
    default: return "unknown error";
  }
}

bool JpegBuildHuffmanTable(const uint8_t* counts, const uint8_t* values, JpegHuffmanTable* table) {
  // Clearing first leaves every fast slot 0 (a longer code) and defined false if the build fails
  // partway.
  std::memset(table, 0, sizeof *table);
  int32_t code = 0, index = 0;
  for (int length = 1; length <= kJpegMaxCodeLength; ++length) {
    const int32_t count = counts[length - 1];
    // code is the first code of this length. With one code of length 1 and two of length 2 the
    // codes are 0, then 10 and 11; a third length-2 code makes 2 + 3 > 4.
    if (code + count > (1 << length)) return false;  // more codes than the length has
    // In that example length 2 gets 1 - 2 = -1, so code 11 (3) maps to index 2 of values.
    table->valueOffset[length] = index - code;
    // Codes are never negative, so -1 makes DecodeSymbol's search pass over lengths without codes.
    table->maxCode[length] = count != 0 ? code + count - 1 : -1;
    for (int32_t i = 0; i < count; ++i, ++code, ++index) {
      table->values[index] = values[index];
      if (length <= kJpegFastBits) {
        const int spread = kJpegFastBits - length;
        const uint16_t entry = static_cast<uint16_t>(length << kJpegEntryShift | values[index]);
        // A code of length l fills every slot whose top l bits it is: the 3-bit code 101 fills
        // 101000000 to 101111111, 64 slots. Entries are never 0 since length is at least 1.
        for (int32_t j = 0; j < (1 << spread); ++j) table->fast[code << spread | j] = entry;
      }
    }
    // Shifting after each length gives the first code of the next length.
    code <<= 1;
  }
  table->defined = true;
  return true;
}

void JpegBuildFastAc(JpegHuffmanTable* table) {
  for (int32_t prefix = 0; prefix < (1 << kJpegFastBits); ++prefix) {
    table->fastAc[prefix] = 0;
    const int32_t entry = table->fast[prefix];
    if (entry == 0) continue;
    const int length = entry >> kJpegEntryShift, symbol = entry & kJpegSymbolMask, run = symbol >> 4,
              size = symbol & kJpegNibbleMask;
    // Size-0 symbols (end of block, sixteen zeros) and codes whose value bits pass the 9 look-up
    // bits stay 0, leaving them to DecodeSymbol.
    if (size == 0 || length + size > kJpegFastBits) continue;
    // The value bits follow the code in the prefix: code 101 and size 2 in 10110xxxx give (prefix
    // >> 4) & 3 = 2.
    const int32_t bits = (prefix >> (kJpegFastBits - length - size)) & ((1 << size) - 1);
    // The value is a multiple of 256, so a negative one leaves the low byte intact; run fits 4
    // bits and length + size (2..9) the other 4, so the entry is never 0.
    table->fastAc[prefix] =
        JpegExtend(bits, size) * (1 << kJpegEntryShift) + (run << kJpegRunShift | (length + size));
  }
}

int32_t JpegReadHeaders(const uint8_t* data, size_t size, JpegFrame* frame) {
  // Zeroing clears every defined flag, sawFrame and restartInterval, since the allocator's memory
  // starts undefined.
  std::memset(frame, 0, sizeof *frame);
  if (size < 2 || data[0] != kJpegMarkerPrefix || data[1] != kJpegStartOfImage) return kJpegErrorNotJpeg;
  const uint8_t* end = data + size;
  const uint8_t* p = data + 2;
  for (;;) {
    // Running out before SOS is truncation: nothing before a scan header makes an image.
    if (p == end) return kJpegErrorTruncated;
    if (*p != kJpegMarkerPrefix) return kJpegErrorBadData;  // bytes between segments
    while (p != end && *p == kJpegMarkerPrefix) ++p;        // fill bytes
    if (p == end) return kJpegErrorTruncated;
    const uint8_t marker = *p++;
    if (marker == kJpegStartOfImage || marker == kMarkerEoi || marker == kMarkerTem ||
        (marker >= kMarkerRst0 && marker <= kMarkerRst7)) {
      return kJpegErrorBadData;  // no image before these, or out of place
    }
    // Every remaining marker has a two-byte length that counts itself, so 2 is an empty segment.
    if (end - p < 2) return kJpegErrorTruncated;
    const uint32_t length = ReadBigEndian16(p);
    if (length < 2) return kJpegErrorBadData;
    // length is measured from p, which includes the length bytes, so this covers the whole
    // segment.
    if (static_cast<size_t>(end - p) < length) return kJpegErrorTruncated;
    const uint8_t* segment = p + 2;
    const uint32_t segmentLength = length - 2;
    // p passes the segment before it is parsed, so the segment readers never move it.
    p += length;
    int32_t result = kJpegOk;
    if (marker == kMarkerSof0 || marker == kMarkerSof1) {
      result = ReadFrameHeader(segment, segmentLength, frame);
    } else if (IsOtherFrame(marker) || marker == kMarkerDac || marker == kMarkerDnl) {
      result = kJpegErrorUnsupported;
    } else if (marker == kMarkerDht) {
      result = ReadHuffmanTables(segment, segmentLength, frame);
    } else if (marker == kMarkerDqt) {
      result = ReadQuantTables(segment, segmentLength, frame);
    } else if (marker == kMarkerDri) {
      // Exactly two bytes; a later DRI replaces the interval, and 0 turns restarts off.
      if (segmentLength != 2) return kJpegErrorBadData;
      frame->restartInterval = ReadBigEndian16(segment);
    } else if (marker == kMarkerApp14) {
      result = ReadAdobeSegment(segment, segmentLength);
    } else if (marker == kMarkerSos) {
      result = ReadScanHeader(segment, segmentLength, frame);
      if (result != kJpegOk) return result;
      // Entropy-coded data starts right after SOS and runs to the end of input; the scan's bit
      // reader handles markers within it.
      frame->scanData = p;
      frame->end = end;
      return kJpegOk;
    }
    // Any other marker (APPn, COM, JPGn) is skipped.
    if (result != kJpegOk) return result;
  }
}

int32_t JpegReadSize(const uint8_t* data, size_t size, JpegSize* image, const JpegAllocator& allocator) {
  // The frame, with eight Huffman tables of about 3.4 KB each, comes from the allocator and is
  // released on every path after this.
  JpegFrame* frame = static_cast<JpegFrame*>(allocator.allocate(sizeof(JpegFrame)));
  if (frame == nullptr) return kJpegErrorMemory;
  const int32_t result = JpegReadHeaders(data, size, frame);
  // image is written only on success.
  if (result == kJpegOk) *image = {frame->width, frame->height, frame->componentCount};
  allocator.release(frame);
  return result;
}

// Each row takes 3 bytes a pixel, rounded up to a multiple of 4: width 5 gives 15, rounded to 16.
uint32_t JpegBgrStride(uint32_t width) { return (width * 3 + 3) & ~3u; }
