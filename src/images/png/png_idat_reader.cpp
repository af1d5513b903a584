// The data of consecutive IDAT chunks read as one stream, a byte at a time
// or a chunk at a time, for the inflater (png_inflate.cpp).
#include <cstring>

#include "images/png/png_internal.h"

void PngStartIdat(const PngInfo* info, PngIdatReader* reader) {
  reader->phantom = 0;
  reader->inputEnd = info->inputData + info->inputSize;
  const uint8_t* chunk = info->firstIdat;
  if (chunk == nullptr || chunk < info->inputData || reader->inputEnd - chunk < 12 ||
      PngLoadBe32(chunk) > static_cast<uint64_t>(reader->inputEnd - chunk) - 12) {
    reader->next = reader->end = reader->inputEnd = nullptr;
    return;
  }
  reader->next = chunk + 8;
  reader->end = reader->next + PngLoadBe32(chunk);
}

// Format notes: a chunk continues the stream when it is complete within the
// input and its type is IDAT with the fourth letter's bit 5 ignored; empty
// IDAT chunks are stepped over. The first chunk that does not continue it
// ends the stream for good (inputEnd is cleared).
bool PngNextIdatChunk(PngIdatReader* reader) {
  while (reader->inputEnd != nullptr) {
    const uint8_t* chunk = reader->end + 4;  // past the CRC
    if (reader->inputEnd - chunk < 12) break;
    const uint32_t length = PngLoadBe32(chunk);
    const uint8_t* type = chunk + 4;
    if (length > static_cast<uint64_t>(reader->inputEnd - chunk) - 12 || type[0] != 'I' || type[1] != 'D' ||
        type[2] != 'A' || (type[3] & 0xDF) != 'T') {
      break;
    }
    reader->next = chunk + 8;
    reader->end = reader->next + length;
    if (length > 0) return true;
  }
  reader->inputEnd = nullptr;
  return false;
}

// After the stream has ended every byte is 0; phantom counts them so that
// the inflater can tell whether it used any.
uint8_t PngNextIdatByte(PngIdatReader* reader) {
  if (reader->next == reader->end && !PngNextIdatChunk(reader)) {
    reader->phantom++;
    return 0;
  }
  return *reader->next++;
}
