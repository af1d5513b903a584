// Decoding speed of morvi's JPEG decoder against libjpeg-turbo, both from
// memory into the same top-down B, G, R rows. The photos are written by
// libjpeg-turbo at quality 90 from a photo-like pattern, at the sizes
// pictures are stored in a quiz (fitted to their boxes). libjpeg-turbo
// decodes with its accurate integer IDCT, once with its default (fancy)
// chroma upsampling and once replicating chroma as ours does. After the
// runs, the ratio ours / libjpeg-turbo of each image.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// After <cstdio>: jpeglib.h needs size_t and FILE.
#include <jpeglib.h>

#include "images/jpeg/jpeg_decoder.h"
#include "native/jpeg/jpeg_oracle.h"
#include "ratio_reporter.h"

namespace {

struct Image {
  std::string name;
  uint32_t width, height;
  Bytes file;
};

void DecodeOurs(benchmark::State& state, const Image* image) {
  const size_t stride = JpegBgrStride(image->width);
  Bytes dest(stride * image->height);
  for (auto _ : state) {
    if (JpegDecodeBgr(image->file.data(), image->file.size(), dest.data(), stride, dest.size()) != kJpegOk) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(dest.data());
  }
}

struct Failure {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void ExitWithJump(j_common_ptr info) { longjmp(reinterpret_cast<Failure*>(info->err)->jump, 1); }

// Only plain locals live in the frame that calls setjmp.
bool LibjpegRead(const Image* image, uint8_t* dest, size_t stride, bool fancy) {
  jpeg_decompress_struct info;
  Failure failure;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = ExitWithJump;
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, image->file.data(), static_cast<unsigned long>(image->file.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = fancy ? TRUE : FALSE;
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {dest + stride * info.output_scanline};
    jpeg_read_scanlines(&info, rows, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

void DecodeLibjpeg(benchmark::State& state, const Image* image, bool fancy) {
  const size_t stride = JpegBgrStride(image->width);
  Bytes dest(stride * image->height);
  for (auto _ : state) {
    if (!LibjpegRead(image, dest.data(), stride, fancy)) {
      state.SkipWithError("libjpeg-turbo failed");
      break;
    }
    benchmark::DoNotOptimize(dest.data());
  }
}

Image MakeImage(const std::string& name, uint32_t width, uint32_t height, int lumaH, int lumaV) {
  JpegSettings settings;
  settings.quality = 90;
  settings.lumaH = lumaH;
  settings.lumaV = lumaV;
  return {name, width, height, EncodeJpeg(PhotoPixels(width, height, 3), width, height, settings)};
}

}  // namespace

int main(int argc, char** argv) {
  static std::vector<Image> images;
  images.push_back(MakeImage("photo_260x200_420", 260, 200, 2, 2));
  images.push_back(MakeImage("photo_400x300_420", 400, 300, 2, 2));
  images.push_back(MakeImage("photo_260x200_444", 260, 200, 1, 1));
  images.push_back(MakeImage("photo_1024x768_420", 1024, 768, 2, 2));
  for (const Image& image : images) {
    std::printf("%-22s %8zu bytes\n", image.name.c_str(), image.file.size());
    benchmark::RegisterBenchmark(("ours/" + image.name).c_str(), DecodeOurs, &image)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("turbo/" + image.name).c_str(), DecodeLibjpeg, &image, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("turbo_fancy/" + image.name).c_str(), DecodeLibjpeg, &image, true)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio ours / libjpeg-turbo (lower is faster): replicated chroma, fancy upsampling\n");
  for (const Image& image : images) {
    auto ours = reporter.times.find("ours/" + image.name), plain = reporter.times.find("turbo/" + image.name),
         fancy = reporter.times.find("turbo_fancy/" + image.name);
    if (ours != reporter.times.end() && plain != reporter.times.end() && fancy != reporter.times.end()) {
      std::printf("%-22s %.2f  %.2f\n", image.name.c_str(), ours->second / plain->second,
                  ours->second / fancy->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
