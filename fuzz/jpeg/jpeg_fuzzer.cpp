// libFuzzer target: arbitrary bytes through the JPEG decoder's header walk
// and, when it takes the file, the whole decode and a scaled one, each into
// a buffer of exactly the size the image needs.
#include <cstdint>
#include <cstdlib>

#include "images/jpeg/jpeg_decoder.h"

// Images whose buffers would be large make slow runs without finding more.
constexpr uint64_t kMaxBytes = 1u << 24;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JpegSize image;
  if (JpegReadSize(data, size, &image) != kJpegOk) return 0;
  // Whole, then at the scale the last byte picks (1/1 to 1/8).
  const uint32_t shifts[2] = {0, data[size - 1] % (kJpegMaxScaleShift + 1)};
  for (const uint32_t shift : shifts) {
    const uint32_t width = JpegScaledSide(image.width, shift), height = JpegScaledSide(image.height, shift);
    const uint32_t stride = JpegBgrStride(width);
    // The last row without its padding, so ASan sees any write past the
    // pixels.
    const uint64_t bytes = static_cast<uint64_t>(stride) * (height - 1) + width * 3u;
    if (bytes > kMaxBytes) return 0;
    uint8_t* dest = static_cast<uint8_t*>(std::malloc(bytes));
    const int32_t result = JpegDecodeBgrScaled(data, size, shift, dest, stride, bytes);
    // A file whose headers were taken is decoded or found damaged.
    if (result != kJpegOk && result != kJpegErrorBadData && result != kJpegErrorTruncated) std::abort();
    std::free(dest);
  }
  return 0;
}
