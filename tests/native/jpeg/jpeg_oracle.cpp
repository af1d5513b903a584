/*
 * Builds the JPEG decoder's test material with libjpeg-turbo: a repeatable photo-like pattern,
 * files encoded with chosen sampling, quality, restart interval and coding modes, and decodes of a
 * file both by libjpeg-turbo and by the decoder under test into the same padded B, G, R rows. Each
 * libjpeg-turbo path sends the library's error exit through a longjmp back to the setjmp in the
 * same function, which destroys the codec state and reports failure instead of ending the process.
 * MaxDifference and ShareOver then compare two decodes sample by sample, reading only each row's
 * width * 3 pixel bytes and never the padding.
 */
#include "native/jpeg/jpeg_oracle.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// After <cstdio>: jpeglib.h needs size_t and FILE.
#include <jpeglib.h>

#include "images/jpeg/jpeg_decoder.h"

// The same seed always gives the same pixels, so every run encodes identical files.
Bytes PhotoPixels(uint32_t width, uint32_t height, int channels, uint32_t seed) {
  uint32_t state = seed;
  // A linear congruential generator: the top 24 bits of the state, divided by 2^24, give a value
  // in [0, 1), shifted to [-0.5, 0.5).
  auto noise = [&state]() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) - 0.5;
  };
  Bytes out;
  out.reserve(static_cast<size_t>(width) * height * channels);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Bars cover columns 15 to 19 of every 55 and rows 35 to 41 of every 91.
      const bool bar = (x / 5) % 11 == 3 || (y / 7) % 13 == 5;
      for (int c = 0; c < channels; ++c) {
        // The channel index changes the wave periods so that channels differ and colour placement
        // matters; the ramp adds up to 30 across the width.
        double v = 110 + 50 * std::sin(x / (17.0 + 9 * c) + y / 23.0) +
                   35 * std::cos(y / (13.0 + 5 * c) - x / 31.0) + 30.0 * x / width + 10 * noise();
        // A bar is 230 in channel 0 and 30 in the others; a grey image has only channel 0, so its
        // bars are 230.
        if (bar) v = c == 0 ? 230 : 30;
        // Clamped before the cast, which would otherwise wrap values outside 0 to 255.
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        out.push_back(static_cast<uint8_t>(v));
      }
    }
  }
  return out;
}

namespace {

// The error manager is the first member, so the pointer libjpeg keeps in info->err can be cast
// back to the whole Failure.
struct Failure {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

// Jumps with 1 so that setjmp returns nonzero and the caller takes its failure branch.
void ExitWithJump(j_common_ptr info) { longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1); }
// Drops libjpeg's warnings, so decoding a damaged file prints nothing.
void Quiet(j_common_ptr, int) {}

}  // namespace

// Returns an empty vector on any libjpeg error.
Bytes EncodeJpeg(const Bytes& pixels, uint32_t width, uint32_t height, const JpegSettings& settings) {
  jpeg_compress_struct info;
  Failure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = ExitWithJump;
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  const int inputChannels = settings.grey ? 1 : 3;
  // For CMYK the fourth component repeats input channel 0 (c % 3 == 0 when c is 3).
  const int fileChannels = settings.cmyk ? 4 : inputChannels;
  std::vector<uint8_t> row(static_cast<size_t>(width) * fileChannels);
  // The memory buffer starts as nullptr, so freeing it is harmless when the error comes before
  // jpeg_mem_dest has allocated it.
  if (setjmp(failure.jump)) {
    jpeg_destroy_compress(&info);
    std::free(memory);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = fileChannels;
  info.in_color_space = settings.cmyk ? JCS_CMYK : settings.grey ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults resets quality and sampling, so every setting below has to follow it; TRUE
  // keeps the quantisation tables within baseline limits.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, settings.quality, TRUE);
  // Stores the three components as R, G, B without the YCbCr conversion.
  if (settings.adobeRgb) jpeg_set_colorspace(&info, JCS_RGB);
  // Only luma's factors change; chroma keeps the 1 x 1 that jpeg_set_defaults gives it.
  if (!settings.grey && !settings.cmyk) {
    info.comp_info[0].h_samp_factor = settings.lumaH;
    info.comp_info[0].v_samp_factor = settings.lumaV;
  }
  info.restart_interval = settings.restartMcus;
  info.arith_code = settings.arithmetic ? TRUE : FALSE;
  if (settings.progressive) jpeg_simple_progression(&info);
  // Static so that the scan list outlives every libjpeg call that reads it; each entry is one full
  // sequential scan (coefficients 0 to 63) of a single component.
  static jpeg_scan_info separate[4];
  if (settings.separateScans) {
    for (int c = 0; c < info.num_components; ++c) separate[c] = {1, {c, 0, 0, 0}, 0, 63, 0, 0};
    info.scan_info = separate;
    info.num_scans = info.num_components;
  }
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < height) {
    // Each source row starts at next_scanline * width * inputChannels.
    const uint8_t* in = pixels.data() + static_cast<size_t>(info.next_scanline) * width * inputChannels;
    for (uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < fileChannels; ++c)
        row[x * fileChannels + c] = in[x * inputChannels + c % inputChannels];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // libjpeg allocated the buffer with malloc, so it is copied out and then freed with std::free.
  Bytes file(memory, memory + size);
  std::free(memory);
  return file;
}

// The size comes first so the zeroed buffer can be made to the scaled size; if it fails, the image
// is left at width 0 with that error.
DecodedJpeg DecodeWithOurs(const Bytes& file, uint32_t scaleShift) {
  DecodedJpeg out;
  JpegSize size;
  out.error = JpegReadSize(file.data(), file.size(), &size);
  if (out.error != kJpegOk) return out;
  out.width = JpegScaledSide(size.width, scaleShift);
  out.height = JpegScaledSide(size.height, scaleShift);
  const size_t stride = JpegBgrStride(out.width);
  out.bgr.assign(stride * out.height, 0);
  out.error =
      JpegDecodeBgrScaled(file.data(), file.size(), scaleShift, out.bgr.data(), stride, out.bgr.size());
  return out;
}

namespace {

// Only plain locals live in the frame that calls setjmp.
bool ReadWithLibjpeg(const Bytes& file, DecodedJpeg* out) {
  jpeg_decompress_struct info;
  Failure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = ExitWithJump;
  failure.manager.emit_message = Quiet;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  // These three settings give libjpeg-turbo the same channel order and chroma placement as the
  // decoder under test.
  info.out_color_space = JCS_EXT_BGR;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&info);
  out->width = info.output_width;
  out->height = info.output_height;
  const size_t stride = JpegBgrStride(out->width);
  out->bgr.assign(stride * out->height, 0);
  // One row at a time, each placed at its stride offset, so the padding keeps its zeros.
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {out->bgr.data() + stride * info.output_scanline};
    jpeg_read_scanlines(&info, rows, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

DecodedJpeg DecodeWithLibjpeg(const Bytes& file) {
  DecodedJpeg out;
  // Any libjpeg error becomes -1; a success leaves error at 0.
  if (!ReadWithLibjpeg(file, &out)) out.error = -1;
  return out;
}

int MaxDifference(const DecodedJpeg& a, const DecodedJpeg& b) {
  // Returns -1 for images of different sizes, so a test expecting at least 0 fails on a size
  // mismatch.
  if (a.width != b.width || a.height != b.height || a.bgr.size() != b.bgr.size()) return -1;
  const size_t stride = JpegBgrStride(a.width);
  int worst = 0;
  for (uint32_t y = 0; y < a.height; ++y) {
    for (uint32_t x = 0; x < a.width * 3; ++x) {
      const int d = std::abs(a.bgr[y * stride + x] - b.bgr[y * stride + x]);
      if (d > worst) worst = d;
    }
  }
  return worst;
}

double ShareOver(const DecodedJpeg& a, const DecodedJpeg& b, int limit) {
  // Different sizes or a zero width give 1, a share that fails any kStrayShare check, rather than
  // a division by zero.
  if (a.bgr.size() != b.bgr.size() || a.width == 0) return 1;
  const size_t stride = JpegBgrStride(a.width);
  size_t over = 0;
  for (uint32_t y = 0; y < a.height; ++y) {
    for (uint32_t x = 0; x < a.width * 3; ++x) {
      if (std::abs(a.bgr[y * stride + x] - b.bgr[y * stride + x]) > limit) ++over;
    }
  }
  // For example, 3 samples over the limit in a 10 x 4 image give 3 / 120 = 0.025.
  return static_cast<double>(over) / (3.0 * a.width * a.height);
}
