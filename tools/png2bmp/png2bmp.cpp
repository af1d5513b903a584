// png2bmp IN.png OUT.bmp [--format CODE] [--ddb]
// Decodes IN.png with morvi's PNG decoder and writes the bitmap exactly as
// the player makes it: the header with its negative height, the colour
// table (2^bits entries for palette images, whose biClrUsed is 0; biClrUsed
// entries for grey ramps) and the rows at the bitmap's stride. --ddb lays
// the pixels out as the device-dependent path's pixel block. An image the
// decoder refuses gives exit code 1 and its error code on stderr.
//
// The file is read with one fread and the .bmp written with one fwrite; the
// rows are converted straight into the .bmp's memory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "images/png/png_decoder.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;

int Usage() {
  std::fprintf(stderr, "usage: png2bmp IN.png OUT.bmp [--format CODE] [--ddb]\n");
  return 2;
}

int Refused(const PngInfo& info) {
  std::fprintf(stderr, "png2bmp: error %d (0x%X): %s\n", static_cast<int>(info.error),
               static_cast<unsigned>(info.error), PngErrorText(info.error));
  return 1;
}

void Put(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rows of a DIB as Windows lays them out: each a whole number of 32-bit words.
uint32_t DibStride(const PngBitmapHeader& h) {
  return static_cast<uint32_t>((static_cast<uint64_t>(static_cast<uint32_t>(h.biWidth)) * h.biBitCount + 31) /
                               32 * 4);
}

// The whole file in a block from malloc, its size in *size; null when it
// cannot be read or is 4 GiB or more.
uint8_t* ReadWholeFile(const char* path, uint32_t* size) {
  FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return nullptr;
  uint8_t* bytes = nullptr;
  long length = -1;
  if (std::fseek(in, 0, SEEK_END) == 0) length = std::ftell(in);
  if (length >= 0 && static_cast<uint64_t>(length) <= UINT32_MAX && std::fseek(in, 0, SEEK_SET) == 0) {
    bytes = static_cast<uint8_t*>(std::malloc(length > 0 ? static_cast<size_t>(length) : 1));
    if (bytes != nullptr &&
        std::fread(bytes, 1, static_cast<size_t>(length), in) != static_cast<size_t>(length)) {
      std::free(bytes);
      bytes = nullptr;
    }
  }
  std::fclose(in);
  *size = bytes != nullptr ? static_cast<uint32_t>(length) : 0;
  return bytes;
}

bool WriteWholeFile(const char* path, const uint8_t* bytes, size_t size) {
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(bytes, 1, size, out) == size;
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  uint32_t request = kPngFormatDefault;
  bool ddb = false;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ddb") == 0) {
      ddb = true;
    } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
      char* end = nullptr;
      request = static_cast<uint32_t>(std::strtoul(argv[++i], &end, 0));
      if (*end != '\0') return Usage();
    } else {
      return Usage();
    }
  }
  uint32_t fileSize;
  uint8_t* file = ReadWholeFile(argv[1], &fileSize);
  if (file == nullptr) {
    std::fprintf(stderr, "png2bmp: cannot read %s\n", argv[1]);
    return 2;
  }

  PngInfo info;
  PngReset(&info);
  PngBitmapInfo bitmap;
  uint32_t code = 0;
  if (!PngOpenMemory(&info, file, fileSize) || !PngDecodeImage(&info) ||
      !PngPrepareBitmap(&info, request, &bitmap, &code)) {
    const int result = Refused(info);
    PngRelease(&info);
    std::free(file);
    return result;
  }
  const PngBitmapHeader& h = bitmap.header;
  const uint32_t stride = ddb ? PngBitmapStride(&h) : DibStride(h);
  const uint32_t pixelBytes = stride * info.height;
  uint32_t colors = h.biClrUsed;
  if (colors == 0 && h.biBitCount <= 8) colors = 1u << h.biBitCount;
  const uint32_t offset = kFileHeaderBytes + static_cast<uint32_t>(sizeof h) + 4 * colors;
  // Zeroed, for the bytes that pad the rows.
  uint8_t* bmp = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(offset) + pixelBytes, 1));
  if (bmp == nullptr) {
    std::fprintf(stderr, "png2bmp: out of memory\n");
    PngRelease(&info);
    std::free(file);
    return 2;
  }
  const bool converted = PngConvertRows(&info, bmp + offset, code);
  PngRelease(&info);
  std::free(file);
  if (!converted) {
    std::fprintf(stderr, "png2bmp: rows cannot be converted (bad filter type)\n");
    std::free(bmp);
    return 1;
  }
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put(bmp + 2, offset + pixelBytes, 4);
  Put(bmp + 6, 0, 4);  // two reserved words
  Put(bmp + 10, offset, 4);
  std::memcpy(bmp + kFileHeaderBytes, &bitmap, offset - kFileHeaderBytes);
  const bool written = WriteWholeFile(argv[2], bmp, static_cast<size_t>(offset) + pixelBytes);
  std::free(bmp);
  if (!written) {
    std::fprintf(stderr, "png2bmp: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
