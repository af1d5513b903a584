// What a picture file's structure tells without decoding its pixels: its
// format, whether the file holds the whole picture, and the way a camera
// held it (a JPEG's EXIF orientation).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class PictureFormat { kJpeg, kPng, kGif, kBmp, kWebp, kUnknown };

// The format the file's first bytes announce.
PictureFormat SniffPictureFormat(const std::vector<uint8_t>& file);
const char* PictureFormatName(PictureFormat format);  // "JPEG", "PNG", ...

// Why the file does not hold a whole picture ("cut short: ..." or
// "damaged: ...", for messages that name the file first), or empty when
// it does: a JPEG's segments and entropy-coded data up to its end-of-image
// marker (bytes after it are left alone: phones append data there), a
// PNG's chunks up to IEND (and the checksums of those that hold the
// picture), a GIF's blocks up to its trailer, a BMP's pixel rows or a
// WebP's RIFF body against the size of the file. Files of no known format
// are left to their decoder (empty).
std::string PictureDamage(const std::vector<uint8_t>& file);
// "damaged: what (...how to mend it)", as PictureDamage says it.
std::string DamagedPicture(const std::string& what);

// Whether tail, the last bytes of a file of that format, is how a whole
// picture ends: a JPEG's end-of-image marker, a PNG's IEND chunk. Enough
// to take a large file as whole without reading it all; false says only
// that the whole file must be read to know (a JPEG may carry data after
// its end, a GIF may end in any byte).
bool PictureEndsWhole(PictureFormat format, const std::vector<uint8_t>& tail);
// The tail PictureEndsWhole needs.
constexpr size_t kPictureEndBytes = 12;

// The orientation a JPEG's EXIF data records, 1 to 8 as TIFF numbers them
// (1 stored upright, 3 upside down, 6 to be turned a quarter clockwise, 8 a
// quarter anticlockwise, 2, 4, 5 and 7 the same mirrored); 1 when the file
// records none or is no JPEG. Reads only the segments before the picture
// data.
int JpegOrientation(const std::vector<uint8_t>& file);

// Whether pictures of that orientation show their stored rows as columns
// (5 to 8): a 4000 x 3000 photo then shows 3000 x 4000.
constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
