#include "source/heic_photos.h"

namespace {

// The brands an HEIF file's "ftyp" box names first: HEVC-coded pictures
// and sequences (heic, heix, hevc, hevx, heim, heis, hevm, hevs) and the
// format's generic image and sequence brands (mif1, msf1).
constexpr std::string_view kHeifBrands[] = {"heic", "heix", "hevc", "hevx", "heim",
                                            "heis", "hevm", "hevs", "mif1", "msf1"};
// Where the box type and its major brand sit in the file.
constexpr std::string_view kFtyp = "ftyp";
constexpr size_t kFtypAt = 4;
constexpr size_t kBrandAt = 8;
constexpr size_t kBrandSize = 4;

}  // namespace

bool IsHeicPhoto(std::string_view file) {
  if (file.size() < kBrandAt + kBrandSize || file.substr(kFtypAt, kFtyp.size()) != kFtyp) return false;
  for (std::string_view brand : kHeifBrands) {
    if (file.substr(kBrandAt, kBrandSize) == brand) return true;
  }
  return false;
}
