// JPEG files decoded near the size they are to be fitted to: the decoder
// skips work, and the resizer's filter has little left to do.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/picture_fitting.h"

enum class JpegDecoding { kDone, kRefused, kDamaged };

// The JPEG file's pixels as stored, by the program's own decoder on every
// platform (so that a picture fits to the same bytes everywhere), at
// 1/2, 1/4 or 1/8 of its size: the smallest of them that still holds
// width x height (0 x 0: its own size). kRefused for a JPEG the decoder
// does not take (progressive, CMYK ...: the general decoder may);
// kDamaged, with why in *said, when its picture data ends early or does
// not decode.
JpegDecoding DecodeJpegNear(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture,
                            std::string* said);

// The scale DecodeJpegNear decodes a picture of imageWidth x imageHeight
// at for width x height, as a shift: 0 (whole) to 3 (1/8).
uint32_t JpegScaleFor(uint32_t imageWidth, uint32_t imageHeight, int width, int height);
