// Record lifecycle and chunk structure: opening, the chunk walk, decoding
// into rawData and releasing.
#include <cstdlib>
#include <cstring>

#include "images/png/png_internal.h"

namespace {

void* DefaultAllocate(size_t size) { return std::malloc(size); }
void DefaultRelease(void* block) { std::free(block); }

// Every output layout of a supported image must be addressable with 32-bit
// sizes: the raw buffer, the two scanline buffers of the converter and the
// pixel buffer of every known code.
bool SizesFit(const PngInfo* info) {
  if (PngRawSize(info) == 0) return false;
  if (2 * PngRowBytes(info, info->width) + 16 > UINT32_MAX) return false;
  size_t count;
  const PngFormat* formats = PngFormatList(&count);
  for (size_t i = 0; i < count; ++i) {
    if (PngFindImageFormat(info, formats[i].code) != nullptr && PngOutputStride(info, formats[i].code) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

const PngAllocator kPngStandardAllocator = {DefaultAllocate, DefaultRelease};

const char* PngErrorText(int32_t error) {
  switch (error) {
    case kPngOk: return "no error";
    case kPngErrorMemory: return "out of memory";
    case kPngErrorHasInput: return "record already holds an input";
    case kPngErrorNotPng: return "not a PNG, or bad image data";
    case kPngErrorUnsupported: return "PNG not supported";
    case kPngErrorBadFormat: return "pixel format does not fit the image";
    case kPngErrorWrongStage: return "called in the wrong stage";
    case kPngErrorNoBitmap: return "bitmap not created";
    case kPngErrorNoResource: return "no such resource";
    case kPngErrorBadResource: return "resource cannot be loaded or is empty";
    default: return "unknown error";
  }
}

void PngReset(PngInfo* info) { std::memset(info, 0, sizeof *info); }

bool PngBeginOpen(PngInfo* info) {
  if (info->stage != PngStage::kEmpty || info->inputSource != PngSource::kNone) {
    info->error = kPngErrorHasInput;
    return false;
  }
  info->error = kPngOk;
  return true;
}

bool PngOpenMemory(PngInfo* info, const uint8_t* data, uint32_t size) {
  if (!PngBeginOpen(info)) return false;
  info->inputData = data;
  info->chunkCursor = data;
  info->inputSize = size;
  info->inputSource = PngSource::kResource;
  if (!PngWalkChunks(info)) {
    const int32_t error = info->error;
    PngReset(info);
    info->error = error;
    return false;
  }
  info->stage = PngStage::kOpened;
  return true;
}

// False when fewer than 12 bytes are left, or data and CRC run past the
// end. The four known types are matched with bit 5 of the first letter
// ignored, so that a lower-case first letter does not hide them.
bool PngReadChunk(const PngInfo* info, PngChunk* chunk) {
  const uint8_t* cursor = info->chunkCursor;
  const uint8_t* end = info->inputData + info->inputSize;
  if (cursor < info->inputData || cursor >= end || end - cursor < 12) return false;
  const uint64_t remaining = static_cast<uint64_t>(end - cursor);
  const uint32_t length = PngLoadBe32(cursor);
  if (static_cast<uint64_t>(length) + 12 > remaining) return false;
  const uint8_t* type = cursor + 4;
  const uint8_t first = type[0] & 0xDF;
  auto is = [&](const char* name) {
    return first == static_cast<uint8_t>(name[0]) && std::memcmp(type + 1, name + 1, 3) == 0;
  };
  if (is("IHDR")) {
    chunk->kind = PngChunkKind::kIhdr;
  } else if (is("PLTE")) {
    chunk->kind = PngChunkKind::kPlte;
  } else if (is("IDAT")) {
    chunk->kind = PngChunkKind::kIdat;
  } else if (is("IEND")) {
    chunk->kind = PngChunkKind::kIend;
  } else {
    chunk->kind = (type[0] & 0x20) != 0 ? PngChunkKind::kAncillary : PngChunkKind::kCritical;
  }
  chunk->length = length;
  chunk->crc = PngLoadBe32(cursor + 8 + length);
  return true;
}

// Records where IHDR, the first PLTE and the first IDAT are. IEND does not
// end the walk: a critical chunk of unknown type after it still fails. A
// chunk cut off by the end of the input ends the walk as if the input ended
// before it.
bool PngWalkChunks(PngInfo* info) {
  static const uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  info->chunkCursor = nullptr;
  info->ihdrData = nullptr;
  info->firstIdat = nullptr;
  info->paletteData = nullptr;
  info->paletteCount = 0;
  info->error = kPngOk;
  const uint8_t* input = info->inputData;
  if (input == nullptr || info->inputSize < 16 || std::memcmp(input, kSignature, 8) != 0) {
    info->error = kPngErrorNotPng;
    return false;
  }
  PngChunk chunk;
  info->chunkCursor = input + 8;
  if (!PngReadChunk(info, &chunk) || chunk.kind != PngChunkKind::kIhdr || chunk.length < 13) {
    info->error = kPngErrorNotPng;  // IHDR missing, short or cut off
    return false;
  }
  info->ihdrData = input + 16;
  info->width = PngLoadBe32(info->ihdrData);
  info->height = PngLoadBe32(info->ihdrData + 4);
  if (info->width == 0 || info->height == 0) {
    info->error = kPngErrorNotPng;
    return false;
  }
  for (;;) {
    info->chunkCursor += chunk.length + 12;
    if (!PngReadChunk(info, &chunk)) break;
    if (chunk.kind == PngChunkKind::kCritical) {
      info->error = kPngErrorUnsupported;
      return false;
    }
    if (chunk.kind == PngChunkKind::kPlte && info->paletteData == nullptr) {
      info->paletteData = info->chunkCursor + 8;
      info->paletteCount = chunk.length / 3;
    }
    if (chunk.kind == PngChunkKind::kIdat && info->firstIdat == nullptr) info->firstIdat = info->chunkCursor;
  }
  const uint8_t* ihdr = info->ihdrData;
  info->bitDepth = ihdr[8];
  info->colorType = ihdr[9];
  info->interlace = ihdr[12];
  if (!PngIsSupported(info->bitDepth, info->colorType) || ihdr[11] != 0 || ihdr[10] != 0 ||
      info->interlace > 1 || !SizesFit(info)) {
    info->error = kPngErrorUnsupported;
    return false;
  }
  // A palette image needs its colour table from a PLTE of at most 256
  // entries; rather than clamp a longer one, such a file is refused.
  if (info->colorType == 3 && (info->paletteData == nullptr || info->paletteCount > 256)) {
    info->error = kPngErrorNotPng;
    return false;
  }
  return true;
}

// An image without IDAT fails here like one whose data stream cannot be
// inflated. A failed allocation leaves rawData null and error
// kPngErrorMemory; either way the record stays opened.
bool PngDecodeImage(PngInfo* info, const PngAllocator* allocator) {
  if (info->stage != PngStage::kOpened) {
    info->error = kPngErrorWrongStage;
    return false;
  }
  if (info->firstIdat == nullptr) {
    info->error = kPngErrorNotPng;
    return false;
  }
  info->allocator = allocator;
  info->rawSize = PngRawSize(info);
  info->rawData = static_cast<uint8_t*>(allocator->allocate(info->rawSize));
  if (info->rawData == nullptr) {
    info->rawSize = 0;
    info->error = kPngErrorMemory;
    return false;
  }
  if (!PngInflate(info)) {
    allocator->release(info->rawData);
    info->rawData = nullptr;
    info->rawSize = 0;
    return false;
  }
  info->stage = PngStage::kDecoded;
  return true;
}

void PngRelease(PngInfo* info) {
  if (info->stage == PngStage::kDecoded) PngAllocatorOf(info).release(info->rawData);
  PngReset(info);
}
