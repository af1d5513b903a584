// The JPEG decoder's Win32 layer: a JPEG file in memory in, a DIB section
// out.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "images/jpeg/jpeg_decoder.h"

// The process heap, for the decoder's working memory.
extern const JpegAllocator kJpegProcessHeap;

// The JPEG file at data as a new top-down 24-bit DIB section of its size;
// null, with the decoder's code in *error (kJpegErrorNoBitmap when the
// system made no bitmap), when the decoder does not take the file or
// finds it damaged.
HBITMAP JpegMakeDibSection(const uint8_t* data, size_t size, int32_t* error);
