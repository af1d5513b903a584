// JPEG decoder: pure C++ half (no <windows.h>). Baseline and extended
// sequential Huffman JPEG with 8-bit samples, one component (grey) or three
// (YCbCr), sampling factors 1 or 2 each way, all components in one scan.
// Anything else is refused with a code, so the caller can hand the file to
// another reader. Bytes in memory in, 24-bit B, G, R rows out, top-down.
#pragma once

#include <cstddef>
#include <cstdint>

// Result codes. JpegErrorText gives each a short description.
constexpr int32_t kJpegOk = 0;
constexpr int32_t kJpegErrorNotJpeg = 1;      // no start-of-image marker
constexpr int32_t kJpegErrorUnsupported = 2;  // a JPEG this decoder does not handle
constexpr int32_t kJpegErrorTooLarge = 3;     // a side or the pixel count is over the limits
constexpr int32_t kJpegErrorBadData = 4;      // a segment or the entropy-coded data is malformed
constexpr int32_t kJpegErrorTruncated = 5;    // the data ends before the image does
constexpr int32_t kJpegErrorMemory = 6;       // an allocation failed
constexpr int32_t kJpegErrorBadOutput = 7;    // the output buffer is too small
constexpr int32_t kJpegErrorNoBitmap = 8;     // the system did not create the bitmap (Win32 layer)

const char* JpegErrorText(int32_t error);

// A JPEG file starts with the marker prefix and start-of-image.
constexpr uint8_t kJpegMarkerPrefix = 0xFF;
constexpr uint8_t kJpegStartOfImage = 0xD8;

// Limits of the images taken: far above any picture of a quiz page, and
// they bound the work and memory a hostile file can ask for.
constexpr uint32_t kJpegMaxSide = 8192;
constexpr uint32_t kJpegMaxPixels = 32u * 1024 * 1024;

// Where a call's heap blocks come from: every block is released before the
// call returns. allocate returns null on failure; release accepts null.
struct JpegAllocator {
  void* (*allocate)(size_t size);
  void (*release)(void* block);
};
// malloc and free.
extern const JpegAllocator kJpegStandardAllocator;

struct JpegSize {
  uint32_t width;
  uint32_t height;
  uint32_t components;  // 1 or 3
};

// Reads the markers up to the first scan. kJpegOk: the frame is one this
// decoder takes and size holds it; otherwise the reason it is not.
int32_t JpegReadSize(const uint8_t* data, size_t size, JpegSize* image,
                     const JpegAllocator& allocator = kJpegStandardAllocator);

// Bytes per row of 24-bit output for this width: 3 x width rounded up to a
// multiple of 4, as a Windows DIB has it.
uint32_t JpegBgrStride(uint32_t width);

// Decodes the whole image into dest: row y of the image (top first) starts
// at dest + y x stride and holds width B, G, R triples. destSize bounds
// what may be written (kJpegErrorBadOutput when stride or destSize is too
// small for the image). On failure dest may hold part of the image.
int32_t JpegDecodeBgr(const uint8_t* data, size_t size, uint8_t* dest, size_t stride, size_t destSize,
                      const JpegAllocator& allocator = kJpegStandardAllocator);

// Scaled decoding: the image at 1/2^scaleShift of its size each way
// (scaleShift 0 to kJpegMaxScaleShift, 1/8 at most), much faster than
// decoding it whole and reducing it, each pixel near the mean of those it
// stands for. Each side is rounded up: JpegScaledSide.
constexpr uint32_t kJpegMaxScaleShift = 3;
uint32_t JpegScaledSide(uint32_t side, uint32_t scaleShift);

// JpegDecodeBgr at 1/2^scaleShift of the size: dest holds JpegScaledSide
// of the width and height (kJpegErrorBadOutput for a scaleShift over
// kJpegMaxScaleShift).
int32_t JpegDecodeBgrScaled(const uint8_t* data, size_t size, uint32_t scaleShift, uint8_t* dest,
                            size_t stride, size_t destSize,
                            const JpegAllocator& allocator = kJpegStandardAllocator);
