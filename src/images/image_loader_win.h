// Pictures the executable carries among its resources, made into bitmaps
// fitted to a box: an "IMG" resource holds a scrambled picture file, read
// by the program's own JPEG decoder when it is a JPEG that decoder takes,
// by the system's OLE loader otherwise; failing that, an RT_RCDATA resource
// of the same id holds a plain PNG file for the program's own decoder.
#pragma once
#include <windows.h>

// The picture of that id fitted to the box, owned by the caller; null when
// there is none (no message) or it cannot be read (see the loaders).
HBITMAP LoadFittedPicture(HINSTANCE module, LPCSTR name, LPCSTR type, int boxWidth, int boxHeight);

// The size LoadFittedPicture gives the picture of that id, told from its
// header alone when the picture needs no fitting: a stored JPEG the
// program's own decoder takes, already of its fitted size (as morvi build
// stores them). False for any other picture, or none: only decoding it
// tells.
bool FittedSizeFromHeader(HINSTANCE module, LPCSTR name, LPCSTR type, int boxWidth, int boxHeight,
                          SIZE* size);

// A picture file stored scrambled (the stored bytes are only read), not yet
// fitted: LoadJpegPicture's bitmap when there is one, else LoadOlePicture's.
HBITMAP LoadStoredPicture(const void* bytes, DWORD size);

// A JPEG file stored scrambled as a top-down 24-bit DIB section, without
// OLE or COM; null when the bytes are no JPEG or one the decoder does not
// take (progressive, CMYK, damaged ...).
HBITMAP LoadJpegPicture(const void* bytes, DWORD size);

// An OLE-readable picture file stored scrambled (the stored bytes are only
// read), not yet fitted; null when it cannot be read.
HBITMAP LoadOlePicture(const void* bytes, DWORD size);

// The RT_RCDATA PNG of that name as a DIB section, not yet fitted.
HBITMAP LoadPngPicture(HINSTANCE module, LPCSTR name);

// A new bitmap holding source scaled into the box, keeping its aspect
// (HALFTONE stretching). Takes the source and deletes it; a source already
// of its fitted size is returned as it is. Null gives null.
HBITMAP FitBitmapToBox(HBITMAP source, int boxWidth, int boxHeight);
