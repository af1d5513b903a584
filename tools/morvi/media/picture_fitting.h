// Pictures fitted at build time: every picture is stored upright (as its
// EXIF orientation says), at the size the player shows it in its box (the
// player's own fitting arithmetic, so its stretch is one to one),
// resampled with a cubic filter, its transparent parts laid on the colour
// the player shows around it, and encoded as JPEG (photos) or PNG
// (drawings: few colours). A whole, opaque, upright file already at its
// fitted size, in a format the player reads as it is (JPEG or PNG), is
// stored unchanged, so a quiz extracted and built again gives the same
// bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/picture_structure.h"

// The alpha of a pixel nothing shows through.
constexpr uint8_t kOpaque = 0xFF;

struct DecodedPicture {
  int width = 0;
  int height = 0;
  bool alpha = false;         // some pixel is not fully opaque
  std::vector<uint8_t> rgba;  // width x height pixels, 4 bytes each
};

// Decodes a JPEG, PNG, GIF (its first frame), BMP or (where built with
// libwebp) WebP file as it is stored (no orientation applied); false with
// a reason otherwise, or when the file does not hold the whole picture
// (PictureDamage, and what the decoder finds).
bool DecodePicture(const std::vector<uint8_t>& file, DecodedPicture* picture, std::string* error);

// A colour, red, green and blue.
struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
};

struct StoredPicture {
  std::vector<uint8_t> bytes;  // the file to store
  PictureFormat format = PictureFormat::kUnknown;
  int width = 0;
  int height = 0;
};

// The file as it is to be stored for a box of boxWidth x boxHeight, with
// its transparent parts on background (the player shows pixels, not their
// transparency). keep stores files the player reads (JPEG, PNG, GIF, BMP)
// as given, when they are upright and opaque; others are converted at
// their own size. A box with an empty side cannot be fitted into: the
// picture is then kept at its own size as well. lossless keeps only JPEG
// and PNG files as given and stores what it converts as PNG, however many
// its colours. False with a reason when the file is no picture or does not
// decode whole.
bool FitPictureFile(const std::vector<uint8_t>& file, int boxWidth, int boxHeight, bool keep, Rgb background,
                    StoredPicture* stored, std::string* error, bool lossless = false);

// A picture's width and height as it shows (its EXIF orientation applied),
// from the head of its file, without decoding its pixels.
bool PictureSize(const std::vector<uint8_t>& file, int* width, int* height);
// Whether this build decodes WebP (natively, with libwebp; morvi.exe and the
// studio do not).
bool ReadsWebp();
