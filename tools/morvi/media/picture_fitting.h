// Pictures fitted at build time: every picture is stored at the size the
// player shows it in its box (the player's own fitting arithmetic, so its
// stretch is one to one), resampled with a cubic filter and encoded as
// JPEG (photos) or PNG (drawings: transparency or few colours). A file
// already at its fitted size, in a format the player reads as it is (JPEG
// or PNG), is stored unchanged, so a quiz extracted and built again gives
// the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class PictureFormat { kJpeg, kPng, kGif, kBmp, kWebp, kUnknown };

// The formats morvi reads pictures in, for messages.
constexpr const char kReadPictureFormats[] = "JPEG, PNG, GIF, BMP or WebP";

// The format the file's first bytes announce.
PictureFormat SniffPictureFormat(const std::vector<uint8_t>& file);
const char* PictureFormatName(PictureFormat format);  // "JPEG", "PNG", ...

struct DecodedPicture {
  int width = 0;
  int height = 0;
  bool alpha = false;         // some pixel is not fully opaque
  std::vector<uint8_t> rgba;  // width x height pixels, 4 bytes each
};

// Decodes a JPEG, PNG, GIF (its first frame), BMP or (where built with
// libwebp) WebP file; false with a reason otherwise.
bool DecodePicture(const std::vector<uint8_t>& file, DecodedPicture* picture, std::string* error);

struct StoredPicture {
  std::vector<uint8_t> bytes;  // the file to store
  PictureFormat format = PictureFormat::kUnknown;
  int width = 0;
  int height = 0;
};

// The file as it is to be stored for a box of boxWidth x boxHeight. keep
// stores files the player reads (JPEG, PNG, GIF, BMP) as given; others are
// converted at their own size. A box with an empty side cannot be fitted
// into: the picture is then kept at its own size as well.
bool FitPictureFile(const std::vector<uint8_t>& file, int boxWidth, int boxHeight, bool keep,
                    StoredPicture* stored, std::string* error);

// A picture's width and height from its file, without decoding its pixels.
bool PictureSize(const std::vector<uint8_t>& file, int* width, int* height);
