/*
 * Turns picture resources into bitmaps fitted to a box. LoadFittedPicture looks up a resource of
 * the given type and hands its bytes to LoadStoredPicture, which tries the JPEG decoder and then
 * OLE. With no such resource, it falls back to LoadPngPicture by name, and either result goes
 * through FitBitmapToBox. The JPEG and OLE readers unscramble a copy with RotateNibbles and never
 * write to the resource. FittedSizeFromHeader answers a picture's fitted size from its JPEG header
 * alone, or gives up.
 */
#include "images/image_loader_win.h"

#include <ocidl.h>
#include <olectl.h>

#include "common/system_libraries_win.h"
#include "images/jpeg/jpeg_decoder.h"
#include "images/jpeg/jpeg_win.h"
#include "images/picture_bytes.h"
#include "images/png/png_win.h"

HBITMAP LoadFittedPicture(HINSTANCE module, LPCSTR name, LPCSTR type, int boxWidth, int boxHeight) {
  HRSRC found = FindResourceA(module, name, type);
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  HBITMAP picture;
  if (loaded == nullptr) {
    picture = LoadPngPicture(module, name);
  } else {
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module, found);
    picture = bytes != nullptr ? LoadStoredPicture(bytes, size) : nullptr;
    // Both readers work on their own copies of the bytes, so the resource can be let go before
    // fitting.
    FreeResource(loaded);
  }
  return FitBitmapToBox(picture, boxWidth, boxHeight);
}

namespace {

// The OLE part of LoadOlePicture, between its CoInitialize and
// CoUninitialize.
HBITMAP ReadWithOle(const void* bytes, DWORD size) {
  // GMEM_FIXED makes the handle the block's address, so the unscrambled bytes go straight into it.
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
  if (block == nullptr) return nullptr;
  RotateNibbles(static_cast<const uint8_t*>(bytes), static_cast<uint8_t*>(block), size);
  IStream* stream = nullptr;
  if (FAILED(delayed::CreateStreamOnHGlobal(block, TRUE, &stream))) {  // the stream owns the block
    // The stream was never made, so the block is still this function's to free.
    GlobalFree(block);
    return nullptr;
  }
  IPicture* picture = nullptr;
  if (FAILED(delayed::OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                                     reinterpret_cast<void**>(&picture))) ||
      picture == nullptr) {
    // Releasing the stream also frees the block, since deleteOnRelease was TRUE.
    stream->Release();
    return nullptr;
  }
  // A copy, since the picture destroys its own handle when released.
  OLE_HANDLE handle = 0;
  picture->get_Handle(&handle);
  HBITMAP copy = static_cast<HBITMAP>(
      CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
  if (copy == nullptr) {
    char text[128];
    wsprintfA(text, "%s plante avec l'erreur : %d\n", "CopyImage", static_cast<int>(GetLastError()));
    MessageBoxA(nullptr, text, "Information", MB_ICONINFORMATION);
  }
  picture->Release();
  stream->Release();
  return copy;
}

}  // namespace

HBITMAP LoadOlePicture(const void* bytes, DWORD size) {
  delayed::CoInitialize(nullptr);  // balanced below, whatever COM state the thread is in
  HBITMAP bitmap = ReadWithOle(bytes, size);
  delayed::CoUninitialize();
  return bitmap;
}

HBITMAP LoadStoredPicture(const void* bytes, DWORD size) {
  HBITMAP bitmap = LoadJpegPicture(bytes, size);
  return bitmap != nullptr ? bitmap : LoadOlePicture(bytes, size);
}

namespace {

// A stored JPEG file restored, in a block of the process heap the caller
// frees; null for anything else.
uint8_t* PlainJpeg(const void* bytes, DWORD size) {
  const uint8_t* stored = static_cast<const uint8_t*>(bytes);
  // The first two bytes are unscrambled and checked before anything is allocated. A file that is
  // not a JPEG costs no copy and goes on to OLE.
  if (size < 2 || RotateNibbles(stored[0]) != kJpegMarkerPrefix ||
      RotateNibbles(stored[1]) != kJpegStartOfImage) {
    return nullptr;
  }
  uint8_t* plain = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, size));
  if (plain != nullptr) RotateNibbles(stored, plain, size);
  return plain;
}

}  // namespace

HBITMAP LoadJpegPicture(const void* bytes, DWORD size) {
  uint8_t* plain = PlainJpeg(bytes, size);
  if (plain == nullptr) return nullptr;
  int32_t error = kJpegOk;
  HBITMAP bitmap = JpegMakeDibSection(plain, size, &error);
  HeapFree(GetProcessHeap(), 0, plain);
  return bitmap;
}

bool FittedSizeFromHeader(HINSTANCE module, LPCSTR name, LPCSTR type, int boxWidth, int boxHeight,
                          SIZE* size) {
  HRSRC found = FindResourceA(module, name, type);
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  const DWORD stored = bytes != nullptr ? SizeofResource(module, found) : 0;
  // The whole file is unscrambled even though only its header is read, because PlainJpeg restores
  // the entire block.
  uint8_t* plain = bytes != nullptr ? PlainJpeg(bytes, stored) : nullptr;
  if (loaded != nullptr) FreeResource(loaded);
  if (plain == nullptr) return false;
  JpegSize image;
  const bool read = JpegReadSize(plain, stored, &image, kJpegProcessHeap) == kJpegOk;
  HeapFree(GetProcessHeap(), 0, plain);
  if (!read) return false;
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  const FittedSize fitted = FitToBox(width, height, boxWidth, boxHeight);
  // Only a picture that FitToBox would leave as it is can be answered here. Any other needs the
  // decoded bitmap scaled, so the caller must load it.
  if (fitted.width != width || fitted.height != height) return false;
  *size = {width, height};
  return true;
}

HBITMAP LoadPngPicture(HINSTANCE module, LPCSTR name) {
  PngInfo info;
  PngReset(&info);
  // No PNG of that name gives null with no message, the quiet case LoadFittedPicture passes on.
  if (!PngOpenResource(&info, module, name)) return nullptr;
  if (!PngDecodeImage(&info, &kPngProcessHeap)) {
    PngRelease(&info);
    MessageBoxA(nullptr, "Error: couldn't decode PNG resource", "Information", MB_ICONERROR);
    return nullptr;
  }
  HBITMAP bitmap = PngMakeBitmap(&info, nullptr, kPngFormatDefault, FALSE);
  PngRelease(&info);
  if (bitmap == nullptr) {
    MessageBoxA(nullptr, "Error: couldn't create bitmap", "Information", MB_ICONERROR);
  }
  return bitmap;
}

HBITMAP FitBitmapToBox(HBITMAP source, int boxWidth, int boxHeight) {
  if (source == nullptr) return nullptr;
  BITMAP info = {};
  GetObjectA(source, sizeof info, &info);
  const FittedSize size = FitToBox(info.bmWidth, info.bmHeight, boxWidth, boxHeight);
  // A picture already fitted to its box (as morvi build stores them) would
  // be stretched one to one: it is its own result.
  if (size.width == info.bmWidth && size.height == info.bmHeight) return source;
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HGDIOBJ oldFrom = SelectObject(from, source);
  // Compatible with the screen, so the result takes the display's format rather than the source's.
  HBITMAP result = CreateCompatibleBitmap(screen, size.width, size.height);
  HGDIOBJ oldTo = SelectObject(to, result);
  SetStretchBltMode(to, HALFTONE);
  StretchBlt(to, 0, 0, size.width, size.height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  // The bitmaps are deselected before their DCs go, and the source before DeleteObject, since a
  // bitmap still selected into a DC is not deleted.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(source);
  ReleaseDC(nullptr, screen);
  return result;
}
