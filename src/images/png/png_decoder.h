// PNG decoder: pure C++ half (no <windows.h>). Bytes in memory are
// checked, inflated and unfiltered, and the rows converted into a caller's
// pixel buffer laid out as a Windows DIB. The Win32 layer adds the resource
// lookup and the bitmap creation around these functions.
//
// Every operation returning bool gives true on success (converted to a
// Win32 BOOL: TRUE) and false on failure (FALSE); on failure `error` in the
// record says why.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PngStage : int32_t { kEmpty = 0, kOpened = 1, kDecoded = 2 };

// Resource data and any other memory given to PngOpenMemory are borrowed
// alike: the decoder never frees its input.
enum class PngSource : int32_t { kNone = 0, kResource = 2 };

// Where a record's heap blocks come from: rawData and the buffers made while
// converting it. allocate returns null on failure; release accepts null.
struct PngAllocator {
  void* (*allocate)(size_t size);
  void (*release)(void* block);
};
// malloc and free.
extern const PngAllocator kPngStandardAllocator;

// The decoder's whole state, owned by the caller. Zero-filled by PngReset
// and PngRelease. All pointers except rawData point into the caller's
// input, which is borrowed and never copied.
struct PngInfo {
  uint32_t width;
  uint32_t height;
  int32_t error;
  uint32_t paletteCount;
  uint8_t colorType;
  uint8_t bitDepth;
  uint8_t interlace;
  const uint8_t* inputData;
  uint32_t inputSize;
  const uint8_t* chunkCursor;
  uint8_t* rawData;
  uint32_t rawSize;
  const uint8_t* paletteData;
  PngSource inputSource;
  const uint8_t* ihdrData;
  const uint8_t* firstIdat;
  PngStage stage;
  // Given to PngDecodeImage, which keeps it until PngRelease; null stands
  // for kPngStandardAllocator.
  const PngAllocator* allocator;
};

// Error codes (PngInfo::error). PngErrorText gives each a short description.
constexpr int32_t kPngOk = 0;
constexpr int32_t kPngErrorMemory = 0x1001;       // an allocation failed
constexpr int32_t kPngErrorHasInput = 0x1002;     // record already holds an input
constexpr int32_t kPngErrorNotPng = 0x2000;       // not a PNG, or its data stream is bad
constexpr int32_t kPngErrorUnsupported = 0x2001;  // a PNG this decoder does not handle
constexpr int32_t kPngErrorBadFormat = 0x2002;    // requested pixel format does not fit
constexpr int32_t kPngErrorWrongStage = 0x2003;   // operation called in the wrong stage
constexpr int32_t kPngErrorNoBitmap = 0x2006;     // the system did not create the bitmap
constexpr int32_t kPngErrorNoResource = 0x3001;   // no RT_RCDATA resource of that name
constexpr int32_t kPngErrorBadResource = 0x3002;  // resource cannot be loaded, or is empty

const char* PngErrorText(int32_t error);

// Pixel format code that asks for the image's default format.
constexpr uint32_t kPngFormatDefault = 0xFFFFFFFFu;

// The allocator of the record's blocks.
inline const PngAllocator& PngAllocatorOf(const PngInfo* info) {
  return info->allocator != nullptr ? *info->allocator : kPngStandardAllocator;
}

// Zero-fills the record.
void PngReset(PngInfo* info);

// True when the record may take an input: stage kEmpty and inputSource
// kNone. Otherwise sets error kPngErrorHasInput and leaves the record as it
// was. On success error is cleared, so a resource lookup that fails
// afterwards can store its own code.
bool PngBeginOpen(PngInfo* info);

// Attaches size bytes at data (inputSource kResource: borrowed, they must
// outlive the record's use) and walks the chunks. True: a supported PNG,
// stage kOpened. False: error set; when the record already held an input it
// is untouched, otherwise it is left empty (all fields but error zero).
bool PngOpenMemory(PngInfo* info, const uint8_t* data, uint32_t size);

// Inflates the image data into rawData, taken from allocator, which must
// outlive the record's use: the record keeps it for every later block and
// for PngRelease. Needs stage kOpened; true: stage kDecoded.
bool PngDecodeImage(PngInfo* info, const PngAllocator* allocator = &kPngStandardAllocator);

// Inflates a raw DEFLATE stream (RFC 1951, no zlib header), the size bytes
// at data, into exactly outSize bytes at out. False for a damaged stream,
// one that ends early, or one whose blocks would make more or fewer than
// outSize bytes: nothing is ever written past out + outSize, so a caller
// that bounds outSize bounds the work too. Bytes after the final block are
// not looked at.
bool PngInflateRaw(const uint8_t* data, size_t size, uint8_t* out, size_t outSize);

// Frees rawData in stage kDecoded and zero-fills the record.
void PngRelease(PngInfo* info);

// Layout of Windows' BITMAPINFOHEADER followed by a 256-entry RGBQUAD table,
// so the Win32 layer can pass it as a BITMAPINFO as it stands.
struct PngBitmapHeader {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
struct PngColorEntry {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
};
struct PngBitmapInfo {
  PngBitmapHeader header;
  PngColorEntry colors[256];
};
static_assert(sizeof(PngBitmapHeader) == 40, "BITMAPINFOHEADER layout");
static_assert(sizeof(PngBitmapInfo) == 40 + 256 * 4, "BITMAPINFO with 256 colours");

// Fills the header and colour table for the image's default format and
// returns the default pixel format code (0 for a combination outside the
// supported list).
uint32_t PngFillBitmapInfo(const PngInfo* info, PngBitmapInfo* bitmapInfo);

// The pure part of making a bitmap: checks the stage (kPngErrorWrongStage)
// and the requested code (kPngErrorBadFormat unless kPngFormatDefault or
// a known bitmap-ready code of the image's colour type and bit depth), fills
// bitmapInfo and stores in *code the format to hand to PngConvertRows.
bool PngPrepareBitmap(PngInfo* info, uint32_t request, PngBitmapInfo* bitmapInfo, uint32_t* code);

// Bytes per row of a bitmap with this header: (width x biBitCount + 7) / 8
// rounded up to a multiple of 4.
uint32_t PngBitmapStride(const PngBitmapHeader* header);

// Bytes per output row that PngConvertRows writes for this code, a multiple
// of 4; 0 when the code is not a known code of the image's combination. For
// an opened image, stride x height of every known code fits in 32 bits.
uint32_t PngOutputStride(const PngInfo* info, uint32_t code);

// Unfilters rawData (stage kDecoded) and writes the image top-down into dest, which
// holds PngOutputStride(info, code) x height bytes. False for a code that is
// not a known code of the image's combination, a bad filter type or a failed
// allocation of the scanline buffers; error is not changed.
bool PngConvertRows(PngInfo* info, uint8_t* dest, uint32_t code);
