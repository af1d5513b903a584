// The JPEG decoder's scan: the entropy-coded data read bit by bit,
// Huffman-decoded into blocks of coefficients, transformed one row of MCUs
// at a time, and the row converted to B, G, R.
#include <cstring>

#include "images/jpeg/jpeg_internal.h"

namespace {

// Reads the entropy-coded data MSB first, removing the 0x00 stuffed after
// each 0xFF byte. At a marker or the end of the input it supplies zero
// bytes instead and counts their bits in padding: a scan that uses any of
// them is cut short. Running out of input is noticed here only.
struct BitReader {
  const uint8_t* at;
  const uint8_t* end;
  uint64_t bits;  // the next count bits, from the top
  int count;
  int padding;    // bits at the bottom of bits that are not in the input
  bool atMarker;  // at points to the 0xFF of a marker (or a lone 0xFF at the end)
};

constexpr uint8_t kStuffedZero = 0x00;
constexpr uint8_t kMarkerRst0 = 0xD0;
constexpr uint32_t kRestartCycle = 8;  // RST0..RST7, then RST0 again
// The bits held: a 64-bit buffer is refilled once every few codes.
constexpr int kBufferBits = 64;
constexpr int kRefillLevel = kBufferBits - 8;  // refill while no more than this many bits are held

void Refill(BitReader* reader) {
  while (reader->count <= kRefillLevel) {
    uint64_t byte = 0;
    if (reader->atMarker || reader->at == reader->end) {
      reader->padding += 8;
    } else if (*reader->at != kJpegMarkerPrefix) {
      byte = *reader->at++;
    } else if (reader->end - reader->at >= 2 && reader->at[1] == kStuffedZero) {
      byte = kJpegMarkerPrefix;
      reader->at += 2;
    } else {
      reader->atMarker = true;
      reader->padding += 8;
    }
    reader->bits |= byte << (kRefillLevel - reader->count);
    reader->count += 8;
  }
}

// True when the bits used so far all came from the input.
bool NoPaddingUsed(const BitReader* reader) { return reader->count >= reader->padding; }

inline void Consume(BitReader* reader, int n) {
  reader->bits <<= n;
  reader->count -= n;
}

// The next Huffman-coded symbol, or -1 for a code the table does not have.
inline int32_t DecodeSymbol(BitReader* reader, const JpegHuffmanTable* table) {
  if (reader->count < kJpegMaxCodeLength) Refill(reader);
  const uint32_t entry = table->fast[reader->bits >> (kBufferBits - kJpegFastBits)];
  if (entry != 0) {
    Consume(reader, static_cast<int>(entry >> kJpegEntryShift));
    return static_cast<int32_t>(entry & kJpegSymbolMask);
  }
  for (int length = kJpegFastBits + 1; length <= kJpegMaxCodeLength; ++length) {
    const int32_t code = static_cast<int32_t>(reader->bits >> (kBufferBits - length));
    if (code <= table->maxCode[length]) {
      const int32_t index = table->valueOffset[length] + code;
      if (index < 0 || index >= kJpegMaxSymbols) return -1;
      Consume(reader, length);
      return table->values[index];
    }
  }
  return -1;
}

// The next size bits (1..15) as a signed value: the format's EXTEND, where
// values below half the range stand for negative numbers.
inline int32_t ReceiveExtend(BitReader* reader, int size) {
  if (reader->count < size) Refill(reader);
  const int32_t value = static_cast<int32_t>(reader->bits >> (kBufferBits - size));
  Consume(reader, size);
  return JpegExtend(value, size);
}

inline int32_t ClampCoefficient(int32_t v) {
  return v < -kJpegCoefficientLimit  ? -kJpegCoefficientLimit
         : v > kJpegCoefficientLimit ? kJpegCoefficientLimit
                                     : v;
}

constexpr int32_t kPredictorLimit = 1 << 15;  // keeps a DC predictor of bad data from growing without end
constexpr int kMaxDcSize = 11;                // DC differences of 8-bit samples have at most 11 bits
constexpr int kZeroRun = 0xF0;                // AC symbol: sixteen zeros
constexpr int kMaxAcSize = 15;

// Reads past the AC coefficients of a block, up to its end of block or
// its 63rd coefficient: only their lengths count. A refill leaves more
// bits than the longest code and its value take.
bool SkipAcCoefficients(BitReader* reader, const JpegHuffmanTable* ac) {
  static_assert(kRefillLevel >= kJpegMaxCodeLength + kMaxAcSize, "one refill holds a code and its value");
  for (int k = 1; k < kJpegBlockSize;) {
    if (reader->count < kJpegMaxCodeLength + kMaxAcSize) Refill(reader);
    const int32_t symbol = DecodeSymbol(reader, ac);
    if (symbol < 0) return false;
    const int run = symbol >> 4, size = symbol & kMaxAcSize;
    if (size == 0) {
      if (symbol != kZeroRun) break;  // end of block
      k += 16;
      continue;
    }
    k += run;
    if (k >= kJpegBlockSize) return false;
    Consume(reader, size);
    ++k;
  }
  return true;
}

// One block: the DC difference, then run/size pairs up to the end of block
// or the 63rd coefficient, dequantised into natural order. coefficients is
// all zero on entry; *last is the zig-zag index of the last one set (0
// when only DC may be non-zero). kDcOnly: the AC coefficients are read
// past, not kept (a picture decoded at 1/8 of its size needs DC alone).
template <bool kDcOnly>
bool DecodeBlock(BitReader* reader, const JpegHuffmanTable* dc, const JpegHuffmanTable* ac,
                 const uint16_t* quant, int32_t* predictor, int32_t* coefficients, int* last) {
  *last = 0;
  const int32_t dcSize = DecodeSymbol(reader, dc);
  if (dcSize < 0 || dcSize > kMaxDcSize) return false;
  int32_t value = *predictor + (dcSize != 0 ? ReceiveExtend(reader, dcSize) : 0);
  if (value < -kPredictorLimit) value = -kPredictorLimit;
  if (value > kPredictorLimit) value = kPredictorLimit;
  *predictor = value;
  coefficients[0] = ClampCoefficient(value * quant[0]);
  if (kDcOnly) return SkipAcCoefficients(reader, ac);
  for (int k = 1; k < kJpegBlockSize;) {
    // Short codes with few value bits: one look-up for both.
    if (reader->count < kJpegMaxCodeLength) Refill(reader);
    const int32_t fast = ac->fastAc[reader->bits >> (kBufferBits - kJpegFastBits)];
    if (fast != 0) {
      Consume(reader, fast & kJpegNibbleMask);
      k += (fast >> kJpegRunShift) & kJpegNibbleMask;
      if (k >= kJpegBlockSize) return false;
      coefficients[kJpegZigzag[k]] = ClampCoefficient((fast >> kJpegEntryShift) * quant[k]);
      *last = k;
      ++k;
      continue;
    }
    const int32_t symbol = DecodeSymbol(reader, ac);
    if (symbol < 0) return false;
    const int run = symbol >> 4, size = symbol & kMaxAcSize;
    if (size == 0) {
      if (symbol != kZeroRun) break;  // end of block
      k += 16;
      continue;
    }
    k += run;
    if (k >= kJpegBlockSize) return false;
    coefficients[kJpegZigzag[k]] = ClampCoefficient(ReceiveExtend(reader, size) * quant[k]);
    *last = k;
    ++k;
  }
  return true;
}

// A decoded row of MCUs: for each component, its samples at its own
// resolution, strides[c] bytes a row.
struct McuRow {
  uint8_t* planes[kJpegMaxComponents];
  uint32_t strides[kJpegMaxComponents];
};

// JFIF's YCbCr to RGB in 16-bit fixed point: round(65536 x 1.402,
// 0.34414, 0.71414, 1.772).
constexpr int32_t kCrToR = 91881;
constexpr int32_t kCbToG = 22554;
constexpr int32_t kCrToG = 46802;
constexpr int32_t kCbToB = 116130;
constexpr int kColourBits = 16;
constexpr int32_t kColourRound = 1 << (kColourBits - 1);
constexpr int32_t kChromaZero = 128;
constexpr int kSampleValues = 256;
// Luma plus a chroma term stays within -227..482 (the largest term is
// Cb's to B, 1.772 x 128): clamped through a table with this margin below
// and above 0..255.
constexpr int kClampMargin = 256;

// The chroma terms of the conversion for every sample value: what Cr adds
// to R and Cb to B, rounded, and the two parts of G's term before rounding
// (the round is in crToG); and the clamp to 0..255.
struct ColourTables {
  int32_t crToR[kSampleValues];
  int32_t cbToB[kSampleValues];
  int32_t cbToG[kSampleValues];
  int32_t crToG[kSampleValues];
  uint8_t clamp[kClampMargin + kSampleValues + kClampMargin];
};

void FillColourTables(ColourTables* tables) {
  for (int i = 0; i < kSampleValues; ++i) {
    const int32_t chroma = i - kChromaZero;
    tables->crToR[i] = (kCrToR * chroma + kColourRound) >> kColourBits;
    tables->cbToB[i] = (kCbToB * chroma + kColourRound) >> kColourBits;
    tables->cbToG[i] = -kCbToG * chroma;
    tables->crToG[i] = -kCrToG * chroma + kColourRound;
  }
  for (int i = 0; i < kClampMargin + kSampleValues + kClampMargin; ++i) {
    const int v = i - kClampMargin;
    tables->clamp[i] = static_cast<uint8_t>(v < 0 ? 0 : v >= kSampleValues ? kSampleValues - 1 : v);
  }
}

// The three chroma terms of one Cb, Cr pair.
struct ChromaTerms {
  int32_t b, g, r;
};

inline ChromaTerms TermsOf(const ColourTables& t, int cb, int cr) {
  return {t.cbToB[cb], (t.cbToG[cb] + t.crToG[cr]) >> kColourBits, t.crToR[cr]};
}

// clamp points at the table's entry for 0.
inline void WritePixel(const uint8_t* clamp, int32_t luma, ChromaTerms terms, uint8_t* out) {
  out[0] = clamp[luma + terms.b];
  out[1] = clamp[luma + terms.g];
  out[2] = clamp[luma + terms.r];
}

// One row where luma has the full width and both chroma planes the same
// width: full (kChromaShift 0) or half (1: each pair of pixels shares its
// chroma terms).
template <int kChromaShift>
void ConvertRow(const ColourTables& t, const uint8_t* luma, const uint8_t* cb, const uint8_t* cr,
                uint32_t width, uint8_t* out) {
  const uint8_t* clamp = t.clamp + kClampMargin;
  constexpr uint32_t kShare = 1u << kChromaShift;
  uint32_t x = 0;
  for (; x + kShare <= width; x += kShare, out += 3 * kShare) {
    const ChromaTerms terms = TermsOf(t, cb[x >> kChromaShift], cr[x >> kChromaShift]);
    for (uint32_t i = 0; i < kShare; ++i) WritePixel(clamp, luma[x + i], terms, out + 3 * i);
  }
  if (x < width) WritePixel(clamp, luma[x], TermsOf(t, cb[x >> kChromaShift], cr[x >> kChromaShift]), out);
}

// Writes the first count rows of the MCU row, width pixels each, as B, G, R. Each
// component's sample for pixel (x, y) is at (x, y) divided by the ratio of
// the largest sampling factor to its own (1 or 2): a chroma sample covers
// the pixels it was averaged from.
void WriteRows(const JpegFrame* frame, uint32_t width, const ColourTables& tables, const McuRow* mcus,
               uint32_t count, uint8_t* dest, size_t stride) {
  if (frame->componentCount == 1) {
    for (uint32_t y = 0; y < count; ++y) {
      const uint8_t* grey = mcus->planes[0] + y * mcus->strides[0];
      uint8_t* out = dest + y * stride;
      for (uint32_t x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = grey[x];
    }
    return;
  }
  int hShift[kJpegMaxComponents], vShift[kJpegMaxComponents];
  for (int c = 0; c < kJpegMaxComponents; ++c) {
    hShift[c] = frame->components[c].h == frame->hMax ? 0 : 1;
    vShift[c] = frame->components[c].v == frame->vMax ? 0 : 1;
  }
  const bool usual = hShift[0] == 0 && hShift[1] == hShift[2];
  for (uint32_t y = 0; y < count; ++y) {
    const uint8_t* luma = mcus->planes[0] + (y >> vShift[0]) * mcus->strides[0];
    const uint8_t* cb = mcus->planes[1] + (y >> vShift[1]) * mcus->strides[1];
    const uint8_t* cr = mcus->planes[2] + (y >> vShift[2]) * mcus->strides[2];
    uint8_t* out = dest + y * stride;
    if (usual && hShift[1] == 0) {
      ConvertRow<0>(tables, luma, cb, cr, width, out);
    } else if (usual) {
      ConvertRow<1>(tables, luma, cb, cr, width, out);
    } else {
      for (uint32_t x = 0; x < width; ++x, out += 3) {
        WritePixel(tables.clamp + kClampMargin, luma[x >> hShift[0]],
                   TermsOf(tables, cb[x >> hShift[1]], cr[x >> hShift[2]]), out);
      }
    }
  }
}

// At the end of a restart interval: the rest of the byte is dropped, the
// marker RSTn must follow (n counting 0..7), and the DC predictors start
// again from zero.
int32_t Restart(BitReader* reader, uint32_t number, int32_t* predictors) {
  if (!NoPaddingUsed(reader)) return reader->at == reader->end ? kJpegErrorTruncated : kJpegErrorBadData;
  while (!reader->atMarker && reader->at != reader->end) {  // data the interval did not use
    reader->count = 0;
    reader->padding = 0;
    Refill(reader);
  }
  const uint8_t* p = reader->at;
  while (p != reader->end && *p == kJpegMarkerPrefix) ++p;
  if (p == reader->end) return kJpegErrorTruncated;
  if (*p != kMarkerRst0 + number % kRestartCycle) return kJpegErrorBadData;
  *reader = {p + 1, reader->end, 0, 0, 0, false};
  for (int c = 0; c < kJpegMaxComponents; ++c) predictors[c] = 0;
  return kJpegOk;
}

// Samples a block gives each way at 1/2^scaleShift of the size.
constexpr uint32_t BlockSide(uint32_t scaleShift) { return 8 >> scaleShift; }

// Bytes of the buffer DecodeScan needs for one row of MCUs.
size_t McuRowBytes(const JpegFrame* frame, uint32_t scaleShift) {
  const uint32_t mcusAcross = (frame->width + 8 * frame->hMax - 1) / (8 * frame->hMax);
  const uint32_t side = BlockSide(scaleShift);
  size_t bytes = 0;
  for (uint32_t c = 0; c < frame->componentCount; ++c) {
    bytes += static_cast<size_t>(mcusAcross) * frame->components[c].h * side * frame->components[c].v * side;
  }
  return bytes;
}

// Decodes every MCU of the scan into rows of dest, at 1/2^scaleShift of
// the size, given a buffer of McuRowBytes for the samples of one row of
// MCUs. kDcOnly: at 1/8, where each block is its DC coefficient alone.
template <bool kDcOnly>
int32_t DecodeScan(const JpegFrame* frame, uint32_t scaleShift, uint8_t* buffer, uint8_t* dest,
                   size_t stride) {
  ColourTables tables;
  FillColourTables(&tables);
  const uint32_t side = BlockSide(scaleShift);
  const uint32_t mcuWidth = 8 * frame->hMax, mcuHeight = 8 * frame->vMax;
  const uint32_t mcusAcross = (frame->width + mcuWidth - 1) / mcuWidth;
  const uint32_t mcusDown = (frame->height + mcuHeight - 1) / mcuHeight;
  const uint32_t width = JpegScaledSide(frame->width, scaleShift);
  const uint32_t height = JpegScaledSide(frame->height, scaleShift);
  const uint32_t rowsPerMcu = side * frame->vMax;
  McuRow mcus;
  for (uint32_t c = 0; c < frame->componentCount; ++c) {
    mcus.planes[c] = buffer;
    mcus.strides[c] = mcusAcross * frame->components[c].h * side;
    buffer += static_cast<size_t>(mcus.strides[c]) * frame->components[c].v * side;
  }
  BitReader reader = {frame->scanData, frame->end, 0, 0, 0, false};
  int32_t predictors[kJpegMaxComponents] = {};
  int32_t coefficients[kJpegBlockSize];
  std::memset(coefficients, 0, sizeof coefficients);
  uint32_t mcusLeft = frame->restartInterval, restarts = 0;
  for (uint32_t mcuY = 0; mcuY < mcusDown; ++mcuY) {
    for (uint32_t mcuX = 0; mcuX < mcusAcross; ++mcuX) {
      if (frame->restartInterval != 0) {
        if (mcusLeft == 0) {
          const int32_t result = Restart(&reader, restarts++, predictors);
          if (result != kJpegOk) return result;
          mcusLeft = frame->restartInterval;
        }
        --mcusLeft;
      }
      for (uint32_t i = 0; i < frame->componentCount; ++i) {
        const uint32_t c = frame->scanOrder[i];
        const JpegComponent& component = frame->components[c];
        for (uint32_t by = 0; by < component.v; ++by) {
          for (uint32_t bx = 0; bx < component.h; ++bx) {
            int last;
            if (!DecodeBlock<kDcOnly>(&reader, &frame->dc[component.dcTable], &frame->ac[component.acTable],
                                      frame->quant[component.quantTable], &predictors[c], coefficients,
                                      &last)) {
              return kJpegErrorBadData;
            }
            uint8_t* out = mcus.planes[c] + by * side * mcus.strides[c] + (mcuX * component.h + bx) * side;
            JpegInverseDctScaled(coefficients, last, scaleShift, out, mcus.strides[c]);
            for (int k = 0; k <= last; ++k) coefficients[kJpegZigzag[k]] = 0;  // all zero again
          }
        }
      }
    }
    if (!NoPaddingUsed(&reader)) return reader.atMarker ? kJpegErrorBadData : kJpegErrorTruncated;
    const uint32_t top = mcuY * rowsPerMcu;
    const uint32_t rows = height - top < rowsPerMcu ? height - top : rowsPerMcu;
    WriteRows(frame, width, tables, &mcus, rows, dest + top * stride, stride);
  }
  return kJpegOk;
}

}  // namespace

uint32_t JpegScaledSide(uint32_t side, uint32_t scaleShift) {
  return (side + (1u << scaleShift) - 1) >> scaleShift;
}

int32_t JpegDecodeBgrScaled(const uint8_t* data, size_t size, uint32_t scaleShift, uint8_t* dest,
                            size_t stride, size_t destSize, const JpegAllocator& allocator) {
  if (scaleShift > kJpegMaxScaleShift) return kJpegErrorBadOutput;
  JpegFrame* frame = static_cast<JpegFrame*>(allocator.allocate(sizeof(JpegFrame)));
  if (frame == nullptr) return kJpegErrorMemory;
  int32_t result = JpegReadHeaders(data, size, frame);
  if (result == kJpegOk) {
    const uint64_t rowBytes = static_cast<uint64_t>(JpegScaledSide(frame->width, scaleShift)) * 3;
    const uint32_t height = JpegScaledSide(frame->height, scaleShift);
    if (stride < rowBytes || destSize < static_cast<uint64_t>(stride) * (height - 1) + rowBytes) {
      result = kJpegErrorBadOutput;
    }
  }
  if (result == kJpegOk) {
    uint8_t* buffer = static_cast<uint8_t*>(allocator.allocate(McuRowBytes(frame, scaleShift)));
    if (buffer == nullptr) {
      result = kJpegErrorMemory;
    } else {
      result = scaleShift == kJpegMaxScaleShift ? DecodeScan<true>(frame, scaleShift, buffer, dest, stride)
                                                : DecodeScan<false>(frame, scaleShift, buffer, dest, stride);
      allocator.release(buffer);
    }
  }
  allocator.release(frame);
  return result;
}

int32_t JpegDecodeBgr(const uint8_t* data, size_t size, uint8_t* dest, size_t stride, size_t destSize,
                      const JpegAllocator& allocator) {
  return JpegDecodeBgrScaled(data, size, 0, dest, stride, destSize, allocator);
}
