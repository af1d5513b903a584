// JPEG files decoded near the size they are to be fitted to: the decoder
// skips work, and the resizer's filter has little left to do.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/picture_fitting.h"

enum class JpegDecoding { kDone, kRefused, kDamaged };

// The JPEG file's pixels as stored, at no less than width x height where
// that saves work (0 x 0: its own size): by libjpeg where the tool is built
// with it, otherwise or when libjpeg does not take the file by the
// player's own decoder. kRefused when neither takes it (the general
// decoder may); kDamaged, with what the decoder said in *said, when its
// picture data ends early or does not decode.
JpegDecoding DecodeJpegNear(const std::vector<uint8_t>& file, int width, int height, DecodedPicture* picture,
                            std::string* said);
