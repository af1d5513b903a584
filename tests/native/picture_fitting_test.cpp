// Pictures as a build stores them: upright as the camera held them, laid on
// the page where they are transparent, and refused when their file does
// not hold the whole picture. Built natively and for Windows, as morvi
// and morvi.exe are (the player's own JPEG decoder, then stb, on both).
#include "media/picture_fitting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "images/picture_bytes.h"
#include "media/jpeg_decoding.h"
#include "picture_samples.h"
#include "source/heic_photos.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The letter of the quadrant colour nearest the pixel (see Quadrants), or
// '?' when it is near none.
char ColourAt(const DecodedPicture& picture, int x, int y) {
  static constexpr struct {
    char letter;
    int rgb[3];
  } kColours[] = {{'R', {255, 0, 0}}, {'G', {0, 255, 0}}, {'B', {0, 0, 255}}, {'Y', {255, 255, 0}}};
  const uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
  for (const auto& colour : kColours) {
    int distance = 0;
    for (int c = 0; c < 3; ++c) distance += std::abs(pixel[c] - colour.rgb[c]);
    if (distance < 90) return colour.letter;
  }
  return '?';
}

// The colours at the middles of the top left, top right, bottom left and
// bottom right quarters.
std::string Corners(const DecodedPicture& picture) {
  const int left = picture.width / 4, right = picture.width * 3 / 4;
  const int top = picture.height / 4, bottom = picture.height * 3 / 4;
  return {ColourAt(picture, left, top), ColourAt(picture, right, top), ColourAt(picture, left, bottom),
          ColourAt(picture, right, bottom)};
}

}  // namespace

TEST(PictureFitting, EveryExifOrientationIsStoredUpright) {
  // Red, green / blue, yellow as stored; the large one is reduced as it is
  // decoded.
  const std::string small = Jpeg(Quadrants(64, 32)), large = Jpeg(Quadrants(1600, 800));
  const struct {
    const char* what;
    const std::string& photo;
    bool keep;
    int longSide;  // of the picture stored
  } ways[] = {{"fitted", small, false, kPictureBox},
              {"kept", small, true, 64},
              {"reduced", large, false, kPictureBox}};
  const struct {
    int orientation;
    const char* shows;  // the quadrants from the top left, as the camera saw them
  } cases[] = {{1, "RGBY"}, {2, "GRYB"}, {3, "YBGR"}, {4, "BYRG"},
               {5, "RBGY"}, {6, "BRYG"}, {7, "YGBR"}, {8, "GYRB"}};
  for (const auto& c : cases) {
    const bool sideways = c.orientation >= 5;
    for (const auto& way : ways) {
      SCOPED_TRACE("orientation " + std::to_string(c.orientation) + ", " + way.what);
      const std::vector<uint8_t> file =
          Bytes(WithOrientation(way.photo, c.orientation, c.orientation % 2 == 0));
      int width = 0, height = 0;
      ASSERT_TRUE(PictureSize(file, &width, &height));
      EXPECT_EQ(width > height, !sideways) << "the size as it shows";
      StoredPicture stored;
      std::string error;
      ASSERT_TRUE(FitPictureFile(file, kPictureBox, kPictureBox, way.keep, Rgb{}, &stored, &error)) << error;
      EXPECT_EQ(stored.bytes == file, way.keep && c.orientation == 1)
          << "only an upright file is kept as given";
      DecodedPicture shown;
      ASSERT_TRUE(DecodePicture(stored.bytes, &shown, &error)) << error;
      EXPECT_EQ(shown.width, sideways ? way.longSide / 2 : way.longSide);
      EXPECT_EQ(shown.height, sideways ? way.longSide : way.longSide / 2);
      EXPECT_EQ(Corners(shown), c.shows);
    }
  }
}

TEST(PictureFitting, TransparentPartsAreLaidOnThePage) {
  // Left half transparent black, right half red: opaque at the top, half
  // transparent at the bottom.
  auto drawing = [](int width, int height) {
    Pixels pixels(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint8_t* p = pixels.At(x, y);
        const bool right = x >= width / 2;
        p[0] = right ? 255 : 0;
        p[1] = p[2] = 0;
        p[3] = !right ? 0 : y < height / 2 ? 255 : 128;
      }
    }
    return Bytes(Png(pixels));
  };
  const Rgb page{10, 200, 30};
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    bool keep;
  } cases[] = {
      {"fitted", drawing(40, 20), false},
      {"kept", drawing(40, 20), true},
      {"at its fitted size already", drawing(kPictureBox, kPictureBox / 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoredPicture stored;
    std::string error;
    ASSERT_TRUE(FitPictureFile(c.file, kPictureBox, kPictureBox, c.keep, page, &stored, &error)) << error;
    DecodedPicture shown;
    ASSERT_TRUE(DecodePicture(stored.bytes, &shown, &error)) << error;
    EXPECT_FALSE(shown.alpha);
    auto near = [&](int x, int y, int red, int green, int blue) {
      const uint8_t* p = &shown.rgba[(static_cast<size_t>(y) * shown.width + x) * 4];
      return std::abs(p[0] - red) <= 8 && std::abs(p[1] - green) <= 8 && std::abs(p[2] - blue) <= 8;
    };
    const int w = shown.width, h = shown.height;
    EXPECT_TRUE(near(w / 4, h / 2, page.red, page.green, page.blue)) << "the page shows through";
    EXPECT_TRUE(near(w * 3 / 4, h / 4, 255, 0, 0)) << "opaque parts stay as they are";
    EXPECT_TRUE(near(w * 3 / 4, h * 3 / 4, (255 * 128 + page.red * 127) / 255, page.green * 127 / 255,
                     page.blue * 127 / 255))
        << "half transparent parts are mixed with the page";
  }
}

TEST(PictureFitting, FilesThatDoNotHoldTheWholePictureAreRefused) {
  const std::string photo = Jpeg(Noise(64, 64));
  const size_t cut = photo.size() * 2 / 3;
  std::string strayMarker = photo;
  strayMarker.replace(cut, 2, "\xFF\xD8");  // a start of image inside the picture data
  const std::string drawing = Png(Quadrants(40, 20));
  std::string badChecksum = drawing;
  badChecksum[drawing.size() / 2] ^= 0x10;  // inside the picture data
  // The smallest GIF: one pixel of a two-colour table.
  const std::string gif("GIF89a\1\0\1\0\x80\0\0\0\0\0\xFF\xFF\xFF,\0\0\0\0\1\0\1\0\0\2\2\x44\1\0;", 35);
  const struct {
    const char* what;
    std::string file;
    const char* damage;  // how PictureDamage's reason begins; empty: whole
  } cases[] = {
      {"a whole JPEG", photo, ""},
      {"a JPEG with data after its end, as phones write", photo + "SEFH and more", ""},
      {"a JPEG cut short", photo.substr(0, cut), "cut short"},
      {"a JPEG whose end was lost to zeros", photo.substr(0, cut) + std::string(photo.size() - cut, '\0'),
       "cut short"},
      {"a JPEG with a marker in its picture data", strayMarker, "damaged"},
      {"a JPEG of its headers only", photo.substr(0, photo.find("\xFF\xDA")) + "\xFF\xD9", "damaged"},
      {"a whole PNG", drawing, ""},
      {"a PNG cut short", drawing.substr(0, drawing.size() - 20), "cut short"},
      {"a PNG with a wrong checksum", badChecksum, "damaged"},
      {"a whole GIF", gif, ""},
      {"a GIF cut short", gif.substr(0, gif.size() - 3), "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> file = Bytes(c.file);
    const std::string damage = PictureDamage(file);
    const bool whole = std::string(c.damage).empty();
    if (whole) {
      EXPECT_EQ(damage, "");
    } else {
      EXPECT_EQ(damage.substr(0, std::string(c.damage).size()), c.damage) << damage;
    }
    StoredPicture stored;
    std::string error;
    EXPECT_EQ(FitPictureFile(file, kPictureBox, kPictureBox, false, Rgb{}, &stored, &error), whole) << error;
    if (!whole) {
      EXPECT_EQ(error, damage) << "the reason is the one check gives";
    }
    DecodedPicture decoded;
    EXPECT_EQ(DecodePicture(file, &decoded, &error), whole);
  }
}

// A JPEG is decoded at the smallest of 1/8, 1/4 and 1/2 of its size that
// still holds the size it is fitted to (both sides), else whole.
TEST(PictureFitting, JpegScaleIsTheSmallestThatHoldsTheFittedSize) {
  const struct {
    uint32_t width, height;
    int fittedWidth, fittedHeight;
    uint32_t shift;
  } cases[] = {
      {4000, 3000, 260, 195, 3},  // a camera photo: 500 x 375
      {2080, 1560, 260, 195, 3},  // 1/8 exactly the box
      {2079, 1560, 260, 195, 2},  // a pixel short of it
      {2080, 1559, 260, 195, 2}, {1200, 900, 260, 195, 2},  {600, 450, 260, 195, 1},
      {519, 390, 260, 195, 0},   {3000, 4000, 195, 260, 3},  // upright: the stored sides
      {8000, 600, 260, 100, 2},                              // the short side decides
      {4000, 3000, 0, 0, 0},                                 // no box: whole
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JpegScaleFor(c.width, c.height, c.fittedWidth, c.fittedHeight), c.shift)
        << c.width << " x " << c.height << " for " << c.fittedWidth << " x " << c.fittedHeight;
  }
}

TEST(PictureFitting, HeicPhotosAreKnownByTheirBrand) {
  // An ISO box header: its size, "ftyp", then the major brand.
  const std::string box = std::string("\0\0\0\x18", 4) + "ftyp";
  const struct {
    std::string head;
    bool heic;
  } cases[] = {
      {box + "heic" + std::string(4, '\0') + "mif1heic", true},  // an iPhone photo
      {box + "heix", true},
      {box + "mif1", true},  // HEIF's generic image brand
      {box + "avif", false},
      {box + "isom", false},  // an MP4 clip
      {box + "he", false},    // cut short in its brand
      {std::string("\0\0\0\x18", 4) + "ftipheic", false},
      {"\xFF\xD8\xFF\xE0", false},
  };
  for (const auto& one : cases) EXPECT_EQ(IsHeicPhoto(one.head), one.heic) << one.head;
}
