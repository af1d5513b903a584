/*
 * Decodes a PNG held in memory with libpng into 8-bit BGR or BGRA rows, as a reference for other
 * decoders. libpng pulls bytes through ReadFromMemory from a cursor over the Bytes buffer. Every
 * libpng error goes to Fail, which jumps back to the setjmp in LibpngDecodeBgr; there the structs
 * are destroyed and false is returned.
 */
#include "png_oracle.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct MemoryInput {
  const Bytes* file;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t size) {
  MemoryInput* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  // `at` never exceeds the file size, so the subtraction cannot wrap; a short read raises a libpng
  // error rather than copying past the end.
  if (size > in->file->size() - in->at) png_error(png, "read past the end");
  std::memcpy(out, in->file->data() + in->at, size);
  in->at += size;
}

void Quiet(png_structp, png_const_charp) {}

void Fail(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }

}  // namespace

bool LibpngDecodeBgr(const Bytes& file, Bytes* pixels, int* channels, uint32_t* width, uint32_t* height) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  png_infop info = png_create_info_struct(png);
  MemoryInput in = {&file, 0};
  std::vector<png_bytep> rows;
  // Any later libpng error resumes here with nonzero.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &in, ReadFromMemory);
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  // Four chunk names of five bytes each, matching the count of 4 passed next.
  static const png_byte kIgnored[] = "tRNS\0bKGD\0gAMA\0sBIT\0";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 4);
  png_read_info(png, info);
  int colorType = png_get_color_type(png, info);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  *channels = png_get_channels(png, info);
  // Read after png_read_update_info, so the row size reflects the transforms set above.
  size_t rowBytes = png_get_rowbytes(png, info);
  pixels->assign(rowBytes * *height, 0);
  for (uint32_t y = 0; y < *height; ++y) rows.push_back(pixels->data() + y * rowBytes);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
