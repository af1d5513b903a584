// zlib (RFC 1950) and DEFLATE (RFC 1951) decoding of the IDAT data into
// rawData, one function per part of the format: Inflate (the zlib header),
// Blocks (the blocks, the whole of a raw DEFLATE stream), Stored, Fixed and
// Dynamic (the three kinds of block), Codes (the literals and matches of a
// Huffman-coded block) and Decode (one Huffman code). Nothing is allocated:
// code lengths and the decoding tables of a block live on the stack.
// Huffman codes are decoded bit by bit against the per-length limits of the
// canonical code (png_huffman.cpp); there are no lookup tables. The IDAT
// data comes from png_idat_reader.cpp.
#include <cstring>

#include "images/png/png_internal.h"

namespace {

// ---------------------------------------------------------------------------
// Bit reservoir.

uint64_t LoadLe64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap64(v);
#endif
  return v;
}

// The 64 bits of v in the opposite order.
uint64_t Reverse64(uint64_t v) {
  v = __builtin_bswap64(v);
  v = ((v >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((v & 0x0F0F0F0F0F0F0F0Full) << 4);
  v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
  return ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
}

uint32_t Reverse32(uint32_t v) {
  v = __builtin_bswap32(v);
  v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
  v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
  return ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
}

// The stream's bits in the order they come, the first unread one at bit 63
// of bits: a Huffman code, which DEFLATE sends most significant bit first,
// reads as it stands from the top; a number, sent least significant bit
// first, comes out reversed and Take turns it round. The top count bits are
// the stream's; below them lie zeros or the stream's next bits. Past the
// stream's end the reservoir fills with zero bytes, which source.phantom
// counts: they sit below the stream's last bits, so once count < 8 x
// phantom, bits have been taken that the stream does not have (RanOut).
struct BitReader {
  uint64_t bits;
  uint32_t count;
  PngIdatReader source;
};

bool RanOut(const BitReader& in) { return uint64_t{in.source.phantom} * 8 > in.count; }

// Refill across the end of a chunk, or of the stream: a byte at a time.
// Takes and returns the reader by value, so that a caller's copy kept in
// registers stays there.
BitReader RefillByBytes(BitReader in) {
  while (in.count <= 56) {
    in.bits |= Reverse64(PngNextIdatByte(&in.source)) >> in.count;
    in.count += 8;
  }
  return in;
}

// Tops the reservoir up to 56 bits or more; needs count <= 56. From the
// current chunk 8 bytes are loaded at once, the whole bytes that fit
// counted: the bits of the next byte that fall below count are the bits a
// later load puts there again. False when the bits taken so far include
// some beyond the stream's end.
inline bool Refill(BitReader& in) {
  if (in.source.end - in.source.next >= 8) {
    in.bits |= Reverse64(LoadLe64(in.source.next)) >> in.count;
    in.source.next += (63 - in.count) >> 3;
    in.count |= 56;
    return true;
  }
  in = RefillByBytes(in);
  return !RanOut(in);
}

// Makes n bits available (n <= 56); false when the stream has run out.
inline bool Need(BitReader& in, uint32_t n) { return in.count >= n || Refill(in); }

inline void Drop(BitReader& in, uint32_t n) {
  in.bits <<= n;
  in.count -= n;
}

// The next n bits (n < 32, all in the reservoir) as a number sent least
// significant bit first.
inline uint32_t Take(BitReader& in, uint32_t n) {
  const uint32_t value = Reverse32(static_cast<uint32_t>(in.bits >> 32)) & ((uint32_t{1} << n) - 1);
  Drop(in, n);
  return value;
}

// Decodes the next Huffman code of h and takes its bits. The code grows by
// one bit per length, from the shortest length in use, and ends at the
// first length whose limit it is below: the comparison is made on the next
// 15 bits against the limits shifted up to 15 bits (code < limit exactly
// when the 15 bits are below limit << (15 - len)). Which length a code has
// is what a branch cannot foresee, so the first four lengths are compared
// without one, the results added up (the limits never decrease, so those
// reached come first); the walk goes on one length at a time after them.
// -1 for a code the set leaves without a symbol (its length would pass the
// longest). Needs 15 bits in the reservoir (the stream's, or zeros past
// its end).
inline int Decode(BitReader& in, const PngHuffman& h) {
  const uint32_t window = static_cast<uint32_t>(in.bits >> (64 - kPngMaxCodeLength));
  const uint32_t shortest = h.minLength;
  uint32_t len = shortest + (window >= h.limit[shortest]) + (window >= h.limit[shortest + 1]) +
                 (window >= h.limit[shortest + 2]) + (window >= h.limit[shortest + 3]);
  while (window >= h.limit[len]) ++len;
  if (len > h.maxLength) return -1;
  Drop(in, len);
  return h.symbol[static_cast<int32_t>(window >> (kPngMaxCodeLength - len)) + h.offset[len]];
}

// ---------------------------------------------------------------------------
// Blocks.

struct Inflater {
  BitReader in;
  uint8_t* out;
  uint8_t* outStart;
  uint8_t* outEnd;
};

// Base and extra bits of lengths, for symbols 257..285, and of distances.
const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Writes a match of length bytes at out from distance bytes before it
// (both checked: the bytes are there, and room, the bytes left to the
// output's end, holds length); returns the end of what it wrote.
uint8_t* CopyMatch(uint8_t* out, uint32_t distance, uint32_t length, size_t room) {
  const uint8_t* from = out - distance;
  uint8_t* const stop = out + length;
  if (distance >= 8 && room >= length + 8) {
    do {
      std::memcpy(out, from, 8);
      out += 8;
      from += 8;
    } while (out < stop);
  } else if (distance == 1) {
    std::memset(out, out[-1], length);
  } else if (room >= length + 8) {
    // Distance 2 to 7: past its first period - distance bytes the match
    // also repeats with a period of 8 or more, the smallest multiple of
    // the distance, so the rest goes a word at a time.
    const uint32_t period = (distance + 7) / distance * distance;
    uint8_t* const words = out + (period - distance);
    while (out < stop && out < words) *out++ = *from++;
    for (from = out - period; out < stop; out += 8, from += 8) std::memcpy(out, from, 8);
  } else {
    while (out < stop) *out++ = *from++;
  }
  return stop;
}

// Decodes literals and matches until the end-of-block code. Format notes:
// symbols 286 and 287 and distance codes 30 and 31 have codes in the fixed
// code but no meaning; a match may overlap the bytes it produces (distance
// below length), repeating them, so only a distance of 8 or more is copied
// a word at a time from the start (words overrun the match by up to 7
// bytes, so only where rawData has that room).
InflateResult Codes(Inflater& s, const PngHuffman& lengthCode, const PngHuffman& distanceCode) {
  // Copies the compiler can keep in registers: the output's byte stores
  // could otherwise change the fields they come from.
  BitReader in = s.in;
  const PngHuffman lengths = lengthCode;
  const PngHuffman distances = distanceCode;
  uint8_t* out = s.out;
  uint8_t* const outStart = s.outStart;
  uint8_t* const outEnd = s.outEnd;
  InflateResult result;
  for (;;) {
    if (in.count < kPngMaxCodeLength && !Refill(in)) {
      result = InflateResult::kInputEnded;
      break;
    }
    int symbol;
    if (outEnd - out >= 64) {
      // Literals until the next refill: fewer than 64, since every code
      // takes a bit at least, so the room is checked once.
      do {
        symbol = Decode(in, lengths);
        if (symbol < 0 || symbol >= 256) break;
        *out++ = static_cast<uint8_t>(symbol);
      } while (in.count >= kPngMaxCodeLength);
      if (symbol >= 0 && symbol < 256) continue;
    } else {
      symbol = Decode(in, lengths);
      if (symbol >= 0 && symbol < 256) {
        if (out == outEnd) {
          result = InflateResult::kOutputFull;
          break;
        }
        *out++ = static_cast<uint8_t>(symbol);
        continue;
      }
    }
    if (symbol < 0) {
      result = InflateResult::kIncompleteCodeSet;
      break;
    }
    if (symbol == 256) {
      result = InflateResult::kOk;
      break;
    }
    symbol -= 257;
    if (symbol >= 29) {
      result = InflateResult::kReservedLengthSymbol;
      break;
    }
    // The rest of the match takes at most 5 + 15 + 13 bits.
    if (in.count < 33 && !Refill(in)) {
      result = InflateResult::kInputEnded;
      break;
    }
    const uint32_t length = kLengthBase[symbol] + Take(in, kLengthExtra[symbol]);
    const int code = Decode(in, distances);
    if (code < 0) {
      result = InflateResult::kIncompleteCodeSet;
      break;
    }
    if (code >= 30) {
      result = InflateResult::kReservedDistanceSymbol;
      break;
    }
    const uint32_t distance = kDistanceBase[code] + Take(in, kDistanceExtra[code]);
    if (distance > static_cast<size_t>(out - outStart)) {
      result = InflateResult::kDistanceTooFar;
      break;
    }
    const size_t room = static_cast<size_t>(outEnd - out);
    if (length > room) {
      result = InflateResult::kOutputFull;
      break;
    }
    out = CopyMatch(out, distance, length, room);
  }
  s.in = in;
  s.out = out;
  return result;
}

// A stored block: the bits up to the next byte boundary are skipped, then
// come LEN, NLEN (its complement) and LEN bytes as they are. The whole
// bytes still in the reservoir come first, the rest straight from the
// chunks.
InflateResult Stored(Inflater& s) {
  BitReader& in = s.in;
  Drop(in, in.count & 7);
  if (!Need(in, 32)) return InflateResult::kInputEnded;
  uint32_t length = Take(in, 16);
  if (Take(in, 16) != (~length & 0xFFFF)) return InflateResult::kStoredLengthMismatch;
  if (RanOut(in)) return InflateResult::kInputEnded;
  if (length > static_cast<size_t>(s.outEnd - s.out)) return InflateResult::kOutputFull;
  for (; length > 0 && in.count >= 8; --length) {
    if (in.count / 8 <= in.source.phantom) return InflateResult::kInputEnded;
    *s.out++ = static_cast<uint8_t>(Take(in, 8));
  }
  if (length == 0) return InflateResult::kOk;
  in.bits = 0;  // count is 0: the reservoir is empty
  while (length > 0) {
    PngIdatReader& source = in.source;
    if (source.next == source.end && !PngNextIdatChunk(&source)) return InflateResult::kInputEnded;
    const uint32_t n = static_cast<size_t>(source.end - source.next) < length
                           ? static_cast<uint32_t>(source.end - source.next)
                           : length;
    std::memcpy(s.out, source.next, n);
    s.out += n;
    source.next += n;
    length -= n;
  }
  return InflateResult::kOk;
}

// A block in the fixed codes: literal/length code lengths 8, 9, 7, 8 for
// symbols 0-143, 144-255, 256-279, 280-287; 32 distance codes of 5 bits.
InflateResult Fixed(Inflater& s) {
  uint8_t lengths[288 + 32];
  uint16_t lengthSymbols[288], distanceSymbols[32];
  PngHuffman lengthCode, distanceCode;
  uint32_t symbol = 0;
  for (; symbol < 144; ++symbol) lengths[symbol] = 8;
  for (; symbol < 256; ++symbol) lengths[symbol] = 9;
  for (; symbol < 280; ++symbol) lengths[symbol] = 7;
  for (; symbol < 288; ++symbol) lengths[symbol] = 8;
  for (; symbol < 288 + 32; ++symbol) lengths[symbol] = 5;
  PngBuildHuffman(&lengthCode, lengthSymbols, lengths, 288);
  PngBuildHuffman(&distanceCode, distanceSymbols, lengths + 288, 32);
  return Codes(s, lengthCode, distanceCode);
}

// A block in codes of its own: HLIT + 257 literal/length code lengths and
// HDIST + 1 distance code lengths, themselves Huffman-coded with a code
// whose HCLEN + 4 lengths come first. Format notes: the two lists of
// lengths form one sequence, so a repeat may run from the first into the
// second, but not past its end. Up to 288 + 32 lengths are read; the
// symbols beyond 285 and 29 that they make room for are refused if used.
InflateResult Dynamic(Inflater& s) {
  static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  BitReader& in = s.in;
  uint8_t lengths[288 + 32];
  uint16_t lengthSymbols[288], distanceSymbols[32], codeLengthSymbols[19];
  PngHuffman lengthCode, distanceCode, codeLengthCode;

  if (!Need(in, 14)) return InflateResult::kInputEnded;
  const uint32_t lengthCount = Take(in, 5) + 257;
  const uint32_t distanceCount = Take(in, 5) + 1;
  const uint32_t codeLengthCount = Take(in, 4) + 4;
  std::memset(lengths, 0, 19);
  for (uint32_t i = 0; i < codeLengthCount; ++i) {
    if (!Need(in, 3)) return InflateResult::kInputEnded;
    lengths[kOrder[i]] = static_cast<uint8_t>(Take(in, 3));
  }
  if (!PngBuildHuffman(&codeLengthCode, codeLengthSymbols, lengths, 19)) {
    return InflateResult::kOverSubscribedCodeSet;
  }

  const uint32_t total = lengthCount + distanceCount;
  uint32_t index = 0;
  while (index < total) {
    // Decode's 15 bits, then up to 7 extra bits.
    if (!Need(in, kPngMaxCodeLength + 7)) return InflateResult::kInputEnded;
    const int symbol = Decode(in, codeLengthCode);
    if (symbol < 0) return InflateResult::kIncompleteCodeSet;
    if (symbol < 16) {
      lengths[index++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t repeated = 0;
    uint32_t repeat;
    if (symbol == 16) {
      if (index == 0) return InflateResult::kRepeatWithoutLength;
      repeated = lengths[index - 1];
      repeat = 3 + Take(in, 2);
    } else if (symbol == 17) {
      repeat = 3 + Take(in, 3);
    } else {
      repeat = 11 + Take(in, 7);
    }
    if (index + repeat > total) return InflateResult::kRepeatTooLong;
    while (repeat-- > 0) lengths[index++] = repeated;
  }
  if (!PngBuildHuffman(&lengthCode, lengthSymbols, lengths, lengthCount) ||
      !PngBuildHuffman(&distanceCode, distanceSymbols, lengths + lengthCount, distanceCount)) {
    return InflateResult::kOverSubscribedCodeSet;
  }
  return Codes(s, lengthCode, distanceCode);
}

// The DEFLATE blocks up to the final one, which must fill the output
// exactly.
InflateResult Blocks(Inflater& s) {
  BitReader& in = s.in;
  uint32_t last;
  do {
    if (!Need(in, 3)) return InflateResult::kInputEnded;
    last = Take(in, 1);
    InflateResult result;
    switch (Take(in, 2)) {
      case 0: result = Stored(s); break;
      case 1: result = Fixed(s); break;
      case 2: result = Dynamic(s); break;
      default: result = InflateResult::kReservedBlockType; break;
    }
    if (result != InflateResult::kOk) return result;
  } while (last == 0);
  return s.out == s.outEnd ? InflateResult::kOk : InflateResult::kOutputShort;
}

// The zlib stream: a header naming method 8 (DEFLATE) with a window field
// of 7 or less and no preset dictionary, then blocks up to the final one.
// The header's check value (a multiple of 31) and the Adler-32 trailer are
// not verified, so a stream cut right after its final block is accepted.
// rawData is entirely defined after a successful inflate: the blocks must
// fill it exactly.
InflateResult Inflate(Inflater& s) {
  BitReader& in = s.in;
  if (!Need(in, 16)) return InflateResult::kInputEnded;
  const uint32_t method = Take(in, 8);
  const uint32_t flags = Take(in, 8);
  if ((method & 0x0F) != 8) return InflateResult::kNotDeflate;
  if ((method >> 4) > 7) return InflateResult::kWindowTooLarge;
  if ((flags & 0x20) != 0) return InflateResult::kPresetDictionary;
  return Blocks(s);
}

}  // namespace

// Whatever a failure seemed to be, once bits beyond the stream's end have
// been taken it was reading zeros that are not the stream's: the stream ran
// out.
InflateResult PngInflateIdat(PngInfo* info) {
  Inflater s;
  s.in.bits = 0;
  s.in.count = 0;
  PngStartIdat(info, &s.in.source);
  s.out = s.outStart = info->rawData;
  s.outEnd = info->rawData + info->rawSize;
  const InflateResult result = Inflate(s);
  return RanOut(s.in) ? InflateResult::kInputEnded : result;
}

bool PngInflateRaw(const uint8_t* data, size_t size, uint8_t* out, size_t outSize) {
  Inflater s;
  s.in.bits = 0;
  s.in.count = 0;
  // One span and no chunks after it: inputEnd null ends the stream there.
  s.in.source.next = data;
  s.in.source.end = data + size;
  s.in.source.inputEnd = nullptr;
  s.in.source.phantom = 0;
  s.out = s.outStart = out;
  s.outEnd = out + outSize;
  const InflateResult result = Blocks(s);
  return !RanOut(s.in) && result == InflateResult::kOk;
}

bool PngInflate(PngInfo* info) {
  const bool inflated = PngInflateIdat(info) == InflateResult::kOk;
  info->error = inflated ? kPngOk : kPngErrorNotPng;
  return inflated;
}
