// Shared between the parts of the JPEG decoder: the frame as the markers
// describe it, and the steps of decoding a scan.
#pragma once

#include "images/jpeg/jpeg_decoder.h"

constexpr int kJpegBlockSize = 64;  // coefficients (and samples) of one 8 x 8 block
constexpr int kJpegTableSlots = 4;  // quantisation and Huffman table numbers 0..3
constexpr int kJpegMaxComponents = 3;
constexpr int kJpegMaxCodeLength = 16;  // Huffman codes are 1..16 bits long
constexpr int kJpegFastBits = 9;        // codes up to this length are found by one look-up
constexpr int kJpegMaxSymbols = 256;

// Natural (row-major) position of the k-th coefficient in zig-zag order.
extern const uint8_t kJpegZigzag[kJpegBlockSize];

// Packing of the look-up entries below: fast holds length << kJpegEntryShift
// | symbol (kJpegSymbolMask), fastAc value << kJpegEntryShift | run <<
// kJpegRunShift | bits used, run and bits used kJpegNibbleMask wide.
constexpr int kJpegEntryShift = 8;
constexpr uint32_t kJpegSymbolMask = 0xFF;
constexpr int kJpegRunShift = 4;
constexpr int32_t kJpegNibbleMask = 15;

// One Huffman table of a DHT segment, in the canonical form of the format:
// codes of each length are consecutive, after those of the shorter lengths.
struct JpegHuffmanTable {
  bool defined;
  uint8_t values[kJpegMaxSymbols];
  // For the next kJpegFastBits bits of input: the length and symbol of the
  // code they start with, or 0 when that code is longer.
  uint16_t fast[1 << kJpegFastBits];
  // AC tables only: for the next kJpegFastBits bits, when they hold a
  // whole run/size code and its size value bits, the value, run and bits
  // used; 0 otherwise (end of block, sixteen zeros, longer codes).
  int32_t fastAc[1 << kJpegFastBits];
  // Per length l: the largest code of that length (-1: none), and what to
  // add to a code of that length to get its index in values.
  int32_t maxCode[kJpegMaxCodeLength + 1];
  int32_t valueOffset[kJpegMaxCodeLength + 1];
};

struct JpegComponent {
  uint8_t id;
  uint8_t h, v;  // sampling factors, 1 or 2
  uint8_t quantTable;
  uint8_t dcTable, acTable;  // from the scan header
};

struct JpegFrame {
  uint32_t width, height;
  uint32_t componentCount;
  JpegComponent components[kJpegMaxComponents];
  uint32_t hMax, vMax;
  uint32_t restartInterval;  // MCUs between restart markers; 0: none
  // Quantisation tables in zig-zag order, as stored.
  uint16_t quant[kJpegTableSlots][kJpegBlockSize];
  bool quantDefined[kJpegTableSlots];
  JpegHuffmanTable dc[kJpegTableSlots];
  JpegHuffmanTable ac[kJpegTableSlots];
  bool sawFrame;
  // The scan: its components in coding order (indices into components),
  // and its entropy-coded data, up to the end of the input.
  uint32_t scanOrder[kJpegMaxComponents];
  const uint8_t* scanData;
  const uint8_t* end;
};

// Walks the markers from the start of image to the first scan header and
// fills frame. kJpegOk only for a frame and scan this decoder handles,
// with every table they use defined.
int32_t JpegReadHeaders(const uint8_t* data, size_t size, JpegFrame* frame);

// Builds table from the 16 code counts and the symbols of a DHT entry.
// False when the counts over-fill a length.
bool JpegBuildHuffmanTable(const uint8_t* counts, const uint8_t* values, JpegHuffmanTable* table);

// Fills fastAc of a built AC table.
void JpegBuildFastAc(JpegHuffmanTable* table);

// The format's EXTEND: size bits (1..15) of value as a signed number,
// values below half the range standing for negative ones.
constexpr int32_t JpegExtend(int32_t value, int size) {
  return value < (1 << (size - 1)) ? value - (1 << size) + 1 : value;
}

// Largest magnitude a dequantised coefficient keeps. Those of 8-bit samples
// stay within 1024 plus half a quantisation step of 8 bits; the bound
// keeps the integer inverse DCT within 32 bits on any input.
constexpr int32_t kJpegCoefficientLimit = 2048;

// Inverse DCT of one block of dequantised coefficients (natural order, each
// within kJpegCoefficientLimit) into 8 x 8 samples, level-shifted and
// clamped to 0..255, at out with rows stride bytes apart. last: the
// zig-zag index of the last coefficient that may be non-zero (all after it
// are zero), which spares the work on the zeros.
void JpegInverseDct(const int32_t* coefficients, int last, uint8_t* out, size_t stride);

// The same at 1/2^scaleShift of the size each way (scaleShift 0 to
// kJpegMaxScaleShift): (8 >> scaleShift) x (8 >> scaleShift) samples, each
// the mean of those it stands for in the full block (as rounding allows).
void JpegInverseDctScaled(const int32_t* coefficients, int last, uint32_t scaleShift, uint8_t* out,
                          size_t stride);
