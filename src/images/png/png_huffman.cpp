// The canonical Huffman codes of a DEFLATE block (RFC 1951 3.2.2), built
// from their code lengths for the inflater (png_inflate.cpp).
#include "images/png/png_internal.h"

// Format notes: canonical codes (RFC 1951 3.2.2) of one length are
// consecutive numbers, and the first code of each length is the limit of
// the length before, doubled. Over-subscribed sets have no such assignment
// and are refused; incomplete sets leave codes without a symbol, which
// Decode refuses when it meets them.
bool PngBuildHuffman(PngHuffman* h, uint16_t* symbols, const uint8_t* lengths, uint32_t n) {
  uint32_t count[kPngMaxCodeLength + 1] = {};
  for (uint32_t i = 0; i < n; ++i) {
    if (lengths[i] > kPngMaxCodeLength) return false;
    ++count[lengths[i]];
  }
  int32_t left = 1;  // codes of the current length not yet used
  h->minLength = 1;
  h->maxLength = 0;
  for (uint32_t len = 1; len <= kPngMaxCodeLength; ++len) {
    left = 2 * left - static_cast<int32_t>(count[len]);
    if (left < 0) return false;  // over-subscribed
    if (count[len] != 0) {
      if (h->maxLength == 0) h->minLength = static_cast<uint8_t>(len);
      h->maxLength = static_cast<uint8_t>(len);
    }
  }
  uint32_t next[kPngMaxCodeLength + 1];  // where the next symbol of each length goes
  uint32_t base = 0;                     // symbols of the lengths before
  uint32_t first = 0;                    // first code of the length
  h->limit[0] = 0;
  h->offset[0] = 0;
  for (uint32_t len = 1; len <= kPngMaxCodeLength; ++len) {
    next[len] = base;
    const uint32_t limit = first + count[len];
    h->limit[len] =
        len <= h->maxLength ? static_cast<uint16_t>(limit << (kPngMaxCodeLength - len)) : kPngHuffmanPast;
    h->offset[len] = static_cast<int16_t>(static_cast<int32_t>(base) - static_cast<int32_t>(first));
    base += count[len];
    first = limit << 1;
  }
  for (uint32_t len = kPngMaxCodeLength + 1; len < kPngHuffmanLimits; ++len) h->limit[len] = kPngHuffmanPast;
  for (uint32_t i = 0; i < n; ++i) {
    if (lengths[i] != 0) symbols[next[lengths[i]]++] = static_cast<uint16_t>(i);
  }
  h->symbol = symbols;
  return true;
}
