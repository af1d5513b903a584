// png2bmp_libpng IN.png OUT.bmp
// The yardstick of png2bmp's whole-process speed: the same work done with
// libpng. Reads IN.png from its FILE with libpng's defaults (CRC and
// Adler-32 checked), decodes it to 8-bit B, G, R (palette and grey expanded,
// 16-bit samples cut to their high byte, alpha dropped) straight into the
// rows of a top-down 24-bit bitmap and writes the .bmp with one fwrite. The
// file matches png2bmp's for 8-bit RGB images.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

void Put(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// libpng's reader on in, set up for B, G, R rows; false when libpng
// refuses the file's header. Only plain locals live in a frame that calls
// setjmp.
bool ReadHeader(png_structp png, png_infop info, FILE* in) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, in);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// The whole .bmp file of in: headers, then the rows libpng writes in place.
bool Decode(FILE* in, std::vector<uint8_t>* bmp) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = ReadHeader(png, info, in);
  if (ok) {
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
    bmp->assign(offset + static_cast<size_t>(stride) * height, 0);
    uint8_t* header = bmp->data();
    header[0] = 'B';
    header[1] = 'M';
    Put(header + 2, static_cast<uint32_t>(bmp->size()), 4);
    Put(header + 10, offset, 4);
    uint8_t* infoHeader = header + kFileHeaderBytes;
    Put(infoHeader, kInfoHeaderBytes, 4);
    Put(infoHeader + 4, width, 4);
    Put(infoHeader + 8, static_cast<uint32_t>(-static_cast<int32_t>(height)), 4);  // top-down
    Put(infoHeader + 12, 1, 2);                                                    // planes
    Put(infoHeader + 14, 24, 2);                                                   // bits per pixel
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = bmp->data() + offset + static_cast<size_t>(y) * stride;
    ok = ReadRows(png, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png2bmp_libpng IN.png OUT.bmp\n");
    return 2;
  }
  FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) {
    std::fprintf(stderr, "png2bmp_libpng: cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<uint8_t> bmp;
  const bool decoded = Decode(in, &bmp);
  std::fclose(in);
  if (!decoded) {
    std::fprintf(stderr, "png2bmp_libpng: libpng refused %s\n", argv[1]);
    return 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  bool written = out != nullptr && std::fwrite(bmp.data(), 1, bmp.size(), out) == bmp.size();
  if (out != nullptr && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "png2bmp_libpng: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
