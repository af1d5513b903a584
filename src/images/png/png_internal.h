// Internal parts of the PNG decoder, shared by its source files and exposed
// for the unit tests.
#pragma once

#include "images/png/png_decoder.h"

// Chunk kinds reported by PngReadChunk: the four known types, and any
// other by its first letter's case.
enum class PngChunkKind { kAncillary, kIhdr, kPlte, kIdat, kIend, kCritical };

struct PngChunk {
  PngChunkKind kind;
  uint32_t length;  // data bytes
  uint32_t crc;     // as stored; never compared
};

inline uint32_t PngLoadBe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Reads the header of the chunk at chunkCursor; false when there is no
// further chunk.
bool PngReadChunk(const PngInfo* info, PngChunk* chunk);
// Checks the signature and the chunk structure of the input; false with
// error set.
bool PngWalkChunks(PngInfo* info);

// Size of rawData for the opened image; 0 when it does not fit in 32 bits.
uint32_t PngRawSize(const PngInfo* info);

// Channels x bit depth of the image's stored pixels.
uint32_t PngBitsPerPixel(const PngInfo* info);

// Bytes of a stored run of n pixels, without the filter byte; computed in
// 64 bits so that callers can check it against their limits.
uint64_t PngRowBytes(const PngInfo* info, uint32_t pixels);

// One of the known pixel format codes, with the bits per output pixel.
struct PngFormat {
  uint32_t code;
  uint32_t outputBits;
};
// The table of known codes.
const PngFormat* PngFormatList(size_t* count);
// The known code equal to code, or null.
const PngFormat* PngFindFormat(uint32_t code);
// The known code equal to code when it has the image's colour type and bit
// depth, else null.
const PngFormat* PngFindImageFormat(const PngInfo* info, uint32_t code);
// Whether bitDepth x 256 + colorType is a supported combination.
bool PngIsSupported(uint32_t bitDepth, uint32_t colorType);

// Adam7 pass geometry; columns or rows 0 means the pass is empty.
struct PngPass {
  uint32_t startColumn, columnStep, startRow, rowStep;
  uint32_t columns, rows;
};
void PngAdam7Pass(const PngInfo* info, int pass, PngPass* result);

// Source of the inflater: the data of consecutive IDAT chunks as one stream.
struct PngIdatReader {
  const uint8_t* next;  // next unread data byte of the current chunk
  const uint8_t* end;   // end of the current chunk's data
  const uint8_t* inputEnd;
  uint32_t phantom;  // zero bytes handed out after the stream ended
};
void PngStartIdat(const PngInfo* info, PngIdatReader* reader);
// Steps over the exhausted chunk's CRC onto the next IDAT chunk with data;
// false when the stream has ended (next == end stays true).
bool PngNextIdatChunk(PngIdatReader* reader);
uint8_t PngNextIdatByte(PngIdatReader* reader);

// Canonical Huffman code of one alphabet, for decoding without lookup
// tables. The codes of one length are consecutive numbers; a code of len
// bits, read most significant bit first, has that length when it is below
// the length's limit (its first code plus the number of codes of that
// length), and its symbol is then symbol[code + offset[len]]. Limits are
// kept shifted up to kPngMaxCodeLength bits, limit[len] = limit << (15 -
// len), so that they compare with the next 15 bits of the stream as they
// stand. Past maxLength every limit is kPngHuffmanPast, which no 15 bits
// reach: a walk over the lengths from minLength on ends there. The decoder
// compares four lengths at once, so there are limits for three lengths
// beyond the longest possible.
constexpr uint32_t kPngMaxCodeLength = 15;
constexpr uint16_t kPngHuffmanPast = 0xFFFF;
constexpr uint32_t kPngHuffmanLimits = kPngMaxCodeLength + 4;
struct PngHuffman {
  uint16_t limit[kPngHuffmanLimits];      // by code length; 0 unused, kPngHuffmanPast from 16 on
  int16_t offset[kPngMaxCodeLength + 1];  // by code length
  uint8_t minLength;                      // shortest length in use (1 when there is none)
  uint8_t maxLength;                      // longest length in use (0 when there is none)
  const uint16_t* symbol;                 // symbols by length, then by code
};
// Builds h from n code lengths (0 to 15, 0 for an absent symbol) into the
// caller's symbol storage of n entries. False for an over-subscribed set of
// lengths; an incomplete set is accepted and its missing codes are refused
// when decoded.
bool PngBuildHuffman(PngHuffman* h, uint16_t* symbols, const uint8_t* lengths, uint32_t n);

// What inflating the image data came to: kOk, or the first thing found
// wrong in the stream.
enum class InflateResult {
  kOk,
  kNotDeflate,              // the zlib header names a method other than 8
  kWindowTooLarge,          // the zlib header's window field is above 7
  kPresetDictionary,        // the zlib header asks for a preset dictionary
  kReservedBlockType,       // block type 3
  kStoredLengthMismatch,    // a stored block's NLEN is not the complement of LEN
  kOverSubscribedCodeSet,   // more codes of some lengths than the lengths allow
  kIncompleteCodeSet,       // a code that an incomplete set leaves without a symbol
  kRepeatWithoutLength,     // code length 16 (repeat the previous one) comes first
  kRepeatTooLong,           // a repeat of code lengths runs past HLIT + HDIST lengths
  kReservedLengthSymbol,    // literal/length symbol 286 or 287
  kReservedDistanceSymbol,  // distance symbol 30 or 31
  kDistanceTooFar,          // a match reaches back before the start of the image data
  kOutputFull,              // a literal or a match beyond rawSize bytes
  kOutputShort,             // the final block ended before rawSize bytes
  kInputEnded,              // the IDAT data ended before the final block did
};

// Inflates the IDAT data of an opened image into rawData, rawSize bytes,
// and tells how it went.
InflateResult PngInflateIdat(PngInfo* info);
// PngInflateIdat with its result as the record's error: kPngOk, or
// kPngErrorNotPng whatever the stream's fault.
bool PngInflate(PngInfo* info);

// Reconstructs one scanline. filtered points at the filter-type byte; prev
// is the previous reconstructed scanline or null; out receives the result
// when it cannot be used in place. Returns the reconstructed bytes (filtered
// + 1 for filter type None) or null for an unknown filter type.
const uint8_t* PngUnfilterRow(const uint8_t* filtered, const uint8_t* prev, uint8_t* out, uint32_t rowBytes,
                              uint32_t unit);

// The Paeth predictor with the PNG tie-break order: left, above, upper left.
inline uint8_t PngPaeth(uint8_t left, uint8_t above, uint8_t upperLeft) {
  const int p = left + above - upperLeft;
  const int pa = p > left ? p - left : left - p;
  const int pb = p > above ? p - above : above - p;
  const int pc = p > upperLeft ? p - upperLeft : upperLeft - p;
  if (pa <= pb && pa <= pc) return left;
  return pb <= pc ? above : upperLeft;
}
