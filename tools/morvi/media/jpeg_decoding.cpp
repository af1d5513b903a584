/*
 * Picks the coarsest power-of-two scale at which a JPEG still covers the target box, decodes it at
 * that scale into BGR rows, and repacks them as opaque RGBA. JpegScaleFor chooses the shift.
 * DecodeJpegNear reads the size, decodes, and sorts failures into refused or damaged.
 */
#include "media/jpeg_decoding.h"

#include "images/jpeg/jpeg_decoder.h"

uint32_t JpegScaleFor(uint32_t imageWidth, uint32_t imageHeight, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // The largest shift is tried first, so the result is the smallest scale whose both sides still
  // reach the target. Example: 4000x3000 for 800x600 at shift 3 gives 500x375, which is too small;
  // shift 2 gives 1000x750, so 2 is returned.
  for (uint32_t shift = kJpegMaxScaleShift; shift > 0; --shift) {
    if ((imageWidth >> shift) >= static_cast<uint32_t>(width) &&
        (imageHeight >> shift) >= static_cast<uint32_t>(height)) {
      return shift;
    }
  }
  return 0;
}

JpegDecoding DecodeJpegNear(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture,
                            std::string* said) {
  JpegSize size;
  int32_t result = JpegReadSize(file.data(), file.size(), &size);
  if (result == kJpegOk) {
    const uint32_t shift = JpegScaleFor(size.width, size.height, width, height);
    const uint32_t scaledWidth = JpegScaledSide(size.width, shift);
    const uint32_t scaledHeight = JpegScaledSide(size.height, shift);
    const size_t stride = JpegBgrStride(scaledWidth);
    std::vector<uint8_t> bgr(stride * scaledHeight);
    result = JpegDecodeBgrScaled(file.data(), file.size(), shift, bgr.data(), stride, bgr.size());
    if (result == kJpegOk) {
      picture->width = static_cast<int>(scaledWidth);
      picture->height = static_cast<int>(scaledHeight);
      picture->alpha = false;
      picture->rgba.resize(static_cast<size_t>(scaledWidth) * scaledHeight * 4);
      uint8_t* to = picture->rgba.data();
      for (uint32_t y = 0; y < scaledHeight; ++y) {
        const uint8_t* from = bgr.data() + stride * y;
        for (uint32_t x = 0; x < scaledWidth; ++x, from += 3, to += 4) {
          to[0] = from[2];
          to[1] = from[1];
          to[2] = from[0];
          to[3] = kOpaque;
        }
      }
      return JpegDecoding::kDone;
    }
  }
  // Only truncated or undecodable data counts as damage with a message. Any other error, from
  // reading the size or from decoding, means the decoder does not take this JPEG.
  if (result != kJpegErrorTruncated && result != kJpegErrorBadData) return JpegDecoding::kRefused;
  *said = JpegErrorText(result);
  return JpegDecoding::kDamaged;
}
