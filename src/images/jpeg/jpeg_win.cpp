/*
 * Builds a Win32 DIB section from an in-memory JPEG. It reads only the image size first, creates a
 * top-down 24-bit bitmap of that size, and then decodes straight into the bitmap's pixel memory.
 * The decoder's working memory comes from the process heap.
 */
#include "images/jpeg/jpeg_win.h"

namespace {

void* HeapAllocate(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void HeapRelease(void* block) {
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

constexpr WORD kBitsPerPixel = 24;

}  // namespace

const JpegAllocator kJpegProcessHeap = {HeapAllocate, HeapRelease};

HBITMAP JpegMakeDibSection(const uint8_t* data, size_t size, int32_t* error) {
  JpegSize image;
  *error = JpegReadSize(data, size, &image, kJpegProcessHeap);
  if (*error != kJpegOk) return nullptr;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(image.width);
  info.bmiHeader.biHeight = -static_cast<LONG>(image.height);  // top-down, as the decoder writes
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = kBitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // A handle that came back without pixel memory is deleted before reporting kJpegErrorNoBitmap.
  if (bitmap == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    *error = kJpegErrorNoBitmap;
    return nullptr;
  }
  const size_t stride = JpegBgrStride(image.width);
  *error =
      JpegDecodeBgr(data, size, static_cast<uint8_t*>(bits), stride, stride * image.height, kJpegProcessHeap);
  if (*error != kJpegOk) {
    // On a decode failure the bitmap is deleted, so a non-null result is always fully decoded.
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}
