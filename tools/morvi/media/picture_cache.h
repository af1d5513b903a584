// Fitted pictures kept in a folder between builds ("morvi build
// --picture-cache DIR", "morvi fit"). Fitting a camera photo means decoding
// it whole, by far the longest part of a build, and what fitting gives
// depends only on the file's bytes and on how it is fitted: a picture
// fitted once is read back rather than fitted again, by every kind of
// output and every later build, and a build from the cache gives the bytes
// a build without it gives. An entry is named by a hash of the file's bytes,
// of the fitting's parameters and of this morvi's version; one that does
// not read back whole is fitted again. Writing an entry is best effort: a
// cache that cannot be written only saves nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/picture_fitting.h"

// How a picture is fitted: FitPictureFile's parameters besides the file.
struct PictureFitting {
  int boxWidth = 0;
  int boxHeight = 0;
  bool keep = false;
  Rgb background;
  bool lossless = false;
};

// The entry's file name in the cache for that file fitted so.
std::string PictureCacheEntry(const std::vector<uint8_t>& file, const PictureFitting& fitting);

// Where a file was seen, and how it was to be fitted there: so that a
// build whose pictures are all in the cache reads none of them, the cache
// also notes which entry the file at that path, of that size and last
// changed then, was fitted into for that box (the file's name, size and
// time of change standing for its bytes, as they do for make). Empty when
// the file cannot be looked at.
std::string PictureSeenName(const std::string& path, int boxWidth, int boxHeight, bool keep, bool browser,
                            Rgb background);
// The entry noted for what was seen; false when there is none.
bool ReadSeenEntry(const std::string& dir, const std::string& seen, std::string* entry);
void WriteSeenEntry(const std::string& dir, const std::string& seen, const std::string& entry);

// The fitted picture the entry holds; false when there is none, or it does
// not read back whole.
bool ReadCachedPicture(const std::string& dir, const std::string& entry, StoredPicture* stored);

// Keeps the fitted picture as the entry, written whole or not at all (a
// build running beside this one may read the same entry).
void WriteCachedPicture(const std::string& dir, const std::string& entry, const StoredPicture& stored);
