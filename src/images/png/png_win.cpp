/*
 * Opens a PNG stored as an RT_RCDATA resource where it lies, and turns a decoded image into a DIB
 * section or a device-dependent bitmap. The latter goes through a temporary pixel buffer taken
 * from the record's allocator.
 */
#include "images/png/png_win.h"

namespace {

void* HeapAllocate(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void HeapRelease(void* block) {
  // A null block is skipped, so release can be handed a block that was never obtained.
  if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace

const PngAllocator kPngProcessHeap = {HeapAllocate, HeapRelease};

BOOL PngOpenResource(PngInfo* info, HINSTANCE module, LPCSTR name) {
  if (!PngBeginOpen(info)) return FALSE;
  HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (found == nullptr) {
    info->error = kPngErrorNoResource;
    return FALSE;
  }
  HGLOBAL loaded = LoadResource(module, found);
  // LockResource is tried only when LoadResource succeeded; both failures give the same error.
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) {
    info->error = kPngErrorBadResource;
    return FALSE;
  }
  const DWORD size = SizeofResource(module, found);
  if (size == 0) {
    info->error = kPngErrorBadResource;
    return FALSE;
  }
  return PngOpenMemory(info, static_cast<const uint8_t*>(data), size);
}

HBITMAP PngMakeBitmap(PngInfo* info, HWND window, uint32_t request, BOOL makeDdb) {
  PngBitmapInfo bitmapInfo;
  uint32_t code = 0;
  if (!PngPrepareBitmap(info, request, &bitmapInfo, &code)) return nullptr;
  BITMAPINFO* header = reinterpret_cast<BITMAPINFO*>(&bitmapInfo);
  HDC dc = GetDC(window);
  HBITMAP bitmap = nullptr;
  if (!makeDdb) {
    void* bits = nullptr;
    // Rows are converted straight into the section's bits; on a conversion failure the bitmap is
    // deleted, keeping the conversion's error.
    bitmap = CreateDIBSection(dc, header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
      info->error = kPngErrorNoBitmap;
    } else if (!PngConvertRows(info, static_cast<uint8_t*>(bits), code)) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  } else {
    // Stride times height, in 32 bits: for example, a stride of 400 and 300 rows give 120000
    // bytes.
    const uint32_t size = PngBitmapStride(&bitmapInfo.header) * info->height;
    uint8_t* pixels = static_cast<uint8_t*>(PngAllocatorOf(info).allocate(size));
    if (pixels == nullptr) {
      info->error = kPngErrorMemory;
    } else {
      if (PngConvertRows(info, pixels, code)) {
        bitmap = CreateDIBitmap(dc, &header->bmiHeader, CBM_INIT, pixels, header, DIB_RGB_COLORS);
        if (bitmap == nullptr) info->error = kPngErrorNoBitmap;
      }
      // CBM_INIT copies the pixels into the device bitmap, so the buffer is released on every
      // path.
      PngAllocatorOf(info).release(pixels);
    }
  }
  // Reached on every path after GetDC.
  ReleaseDC(window, dc);
  return bitmap;
}
