/*
 * Keeps fitted pictures on disk so that a picture fitted once need not be fitted again, naming
 * files by a 128-bit hash. PictureCacheEntry names an entry from the file's bytes and the fitting
 * parameters. PictureSeenName names a small .seen file from the path, size, modification time and
 * parameters; that file holds an entry name, so a hit needs no reading of the picture. Readers
 * check the entry's mark, format and length. Writers go through a uniquely named temporary file
 * and a rename. Both names hash in the fitting version, so another version's entries never match.
 */
#include "media/picture_cache.h"

#include <cstring>
#include <filesystem>
#include <random>

#include "base/files.h"

namespace {

// Entries of another morvi are not read: its fitting may give other bytes.
constexpr char kFittingVersion[] = MORVI_FITTING_VERSION;
// An entry: this mark, the format, width and height, the length of the
// fitted file, then the file.
constexpr char kEntryMark[8] = {'m', 'o', 'r', 'v', 'i', 'f', 'i', 't'};
// 8 mark bytes, 1 format byte, a 4-byte width, a 4-byte height and an 8-byte length: 25 bytes
// before the fitted file, with every number little-endian.
constexpr size_t kEntryHead = sizeof kEntryMark + 1 + 4 + 4 + 8;
constexpr char kEntryExtension[] = ".fit";
constexpr char kSeenExtension[] = ".seen";

// Two lanes of a multiply-rotate hash over 8-byte words: cheap beside
// reading the file (the studio hashes each photo once per output it
// makes), and 128 bits against accidental collisions among an author's
// files (the cache is the author's own: nobody forges its entries).
constexpr uint64_t kLaneA = 0x9E3779B185EBCA87ull;
constexpr uint64_t kLaneB = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kFinish = 0xFF51AFD7ED558CCDull;

struct Hash {
  uint64_t a = kLaneA;
  uint64_t b = kLaneB;

  // Mixes one word into both lanes. Lane a takes an xor, a multiply and a 29-bit rotate; lane b
  // takes an add, a multiply and a shift-xor, so the two lanes diverge.
  void Word(uint64_t word) {
    a = ((a ^ word) * kLaneA);
    a = (a << 29) | (a >> 35);
    b = (b + word) * kLaneB;
    b ^= b >> 31;
  }
  // Whole 8-byte words go first, copied in host byte order. The 0 to 7 remaining bytes go in as
  // one zero-padded word, and the length goes last. Example: 13 bytes give one word, a 5-byte tail
  // word, then 13. The length is what keeps inputs that differ only by trailing zero bytes apart.
  void Bytes(const uint8_t* bytes, size_t size) {
    size_t at = 0;
    for (; at + sizeof(uint64_t) <= size; at += sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, bytes + at, sizeof word);
      Word(word);
    }
    uint64_t tail = 0;
    if (size > at) std::memcpy(&tail, bytes + at, size - at);
    Word(tail);
    Word(size);
  }
  // A final mix applied to each lane on its own before it is printed as hex.
  static uint64_t Finished(uint64_t lane) {
    lane ^= lane >> 33;
    lane *= kFinish;
    return lane ^ (lane >> 33);
  }
};

// Low byte first; NumberAt reads back the same layout.
void PutNumber(std::vector<uint8_t>* out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t NumberAt(const std::vector<uint8_t>& in, size_t at, int size) {
  uint64_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<uint64_t>(in[at + i]) << (8 * i);
  return value;
}

std::string Hex(uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Digits are filled from the end, so the 16 hex digits come most significant first, padded with
  // zeros.
  for (int i = 15; i >= 0; --i, value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

std::string EntryPath(const std::string& dir, const std::string& entry) {
  return Utf8Of(PathOf(dir) / PathOf(entry));
}

}  // namespace

std::string PictureCacheEntry(const std::vector<uint8_t>& file, const PictureFitting& fitting) {
  Hash hash;
  hash.Bytes(file.data(), file.size());
  // Each parameter here goes into the key beside the file's content, so a different box, keep
  // flag, lossless flag or background gives a different entry.
  const uint8_t parameters[] = {static_cast<uint8_t>(fitting.boxWidth),
                                static_cast<uint8_t>(fitting.boxWidth >> 8),
                                static_cast<uint8_t>(fitting.boxHeight),
                                static_cast<uint8_t>(fitting.boxHeight >> 8),
                                fitting.keep,
                                fitting.lossless,
                                fitting.background.red,
                                fitting.background.green,
                                fitting.background.blue};
  hash.Bytes(parameters, sizeof parameters);
  hash.Bytes(reinterpret_cast<const uint8_t*>(kFittingVersion), sizeof kFittingVersion - 1);
  // The name is 32 hex digits, lane a then lane b, followed by .fit.
  return Hex(Hash::Finished(hash.a)) + Hex(Hash::Finished(hash.b)) + kEntryExtension;
}

std::string PictureSeenName(const std::string& path, int boxWidth, int boxHeight, bool keep, bool browser,
                            Rgb background) {
  std::error_code failed;
  const std::filesystem::path file = std::filesystem::absolute(PathOf(path), failed);
  if (failed) return {};
  const uintmax_t size = std::filesystem::file_size(file, failed);
  if (failed) return {};
  // This key rests on the absolute path, size and modification time rather than the content, so it
  // costs no reading. If any of them cannot be read, the result is empty, meaning there is no seen
  // name.
  const auto changed = std::filesystem::last_write_time(file, failed).time_since_epoch().count();
  if (failed) return {};
  Hash hash;
  const std::string name = GenericUtf8Of(file);
  hash.Bytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
  const int64_t numbers[] = {static_cast<int64_t>(size),
                             static_cast<int64_t>(changed),
                             boxWidth,
                             boxHeight,
                             keep,
                             browser,
                             background.red,
                             background.green,
                             background.blue};
  // The nine numbers are hashed as raw 64-bit values in host byte order.
  hash.Bytes(reinterpret_cast<const uint8_t*>(numbers), sizeof numbers);
  hash.Bytes(reinterpret_cast<const uint8_t*>(kFittingVersion), sizeof kFittingVersion - 1);
  return Hex(Hash::Finished(hash.a)) + Hex(Hash::Finished(hash.b)) + kSeenExtension;
}

bool ReadSeenEntry(const std::string& dir, const std::string& seen, std::string* entry) {
  std::string unused;
  // The contents count as an entry name only if longer than sizeof kEntryExtension, which is 5
  // because sizeof counts the NUL, and only if they hold no slash or backslash.
  return ReadWholeFile(EntryPath(dir, seen), entry, &unused) && entry->size() > sizeof kEntryExtension &&
         entry->find_first_of("/\\") == std::string::npos;
}

bool ReadCachedPicture(const std::string& dir, const std::string& entry, StoredPicture* stored) {
  std::vector<uint8_t> bytes;
  std::string unused;
  if (!ReadWholeFile(EntryPath(dir, entry), &bytes, &unused)) return false;
  if (bytes.size() < kEntryHead || std::memcmp(bytes.data(), kEntryMark, sizeof kEntryMark) != 0)
    return false;
  size_t at = sizeof kEntryMark;
  // A format byte beyond kUnknown is rejected before the cast, so the enum never holds an
  // out-of-range value.
  if (bytes[at] > static_cast<uint8_t>(PictureFormat::kUnknown)) return false;
  const auto format = static_cast<PictureFormat>(bytes[at++]);
  const auto width = static_cast<int>(NumberAt(bytes, at, 4));
  const auto height = static_cast<int>(NumberAt(bytes, at + 4, 4));
  const uint64_t size = NumberAt(bytes, at + 8, 8);
  // The stored length must match exactly what follows the header, and must not be zero. A
  // truncated or padded file is treated as a miss.
  if (size != bytes.size() - kEntryHead || size == 0) return false;
  stored->format = format;
  stored->width = width;
  stored->height = height;
  stored->bytes.assign(bytes.begin() + kEntryHead, bytes.end());
  return true;
}

namespace {

// Written under a name of its own, then renamed: two builds, or two
// threads of one, fitting the same picture never write one file.
void WriteEntry(const std::string& dir, const std::string& entry, const std::vector<uint8_t>& bytes) {
  std::random_device random;
  // Two random_device draws make a 64-bit mark, whose hex digits give each writer its own .part
  // file name.
  const uint64_t mark = static_cast<uint64_t>(random()) << 32 | random();
  const std::string path = EntryPath(dir, entry);
  const std::string temporary = path + "." + Hex(mark) + ".part";
  std::string unused;
  std::error_code failed;
  // Failures are ignored; the entry is then just absent for later readers.
  if (!WriteFileAtomically(temporary, bytes, &unused)) return;
  // The rename puts the entry in place under its final name. If it fails, the temporary file is
  // removed, with errors again ignored.
  std::filesystem::rename(PathOf(temporary), PathOf(path), failed);
  if (failed) std::filesystem::remove(PathOf(temporary), failed);
}

}  // namespace

void WriteCachedPicture(const std::string& dir, const std::string& entry, const StoredPicture& stored) {
  // Builds the layout ReadCachedPicture checks: mark, format byte, width, height, length, then the
  // fitted bytes.
  std::vector<uint8_t> bytes(kEntryMark, kEntryMark + sizeof kEntryMark);
  bytes.push_back(static_cast<uint8_t>(stored.format));
  PutNumber(&bytes, static_cast<uint32_t>(stored.width), 4);
  PutNumber(&bytes, static_cast<uint32_t>(stored.height), 4);
  PutNumber(&bytes, stored.bytes.size(), 8);
  bytes.insert(bytes.end(), stored.bytes.begin(), stored.bytes.end());
  WriteEntry(dir, entry, bytes);
}

void WriteSeenEntry(const std::string& dir, const std::string& seen, const std::string& entry) {
  // A .seen file holds only the entry name's bytes, with no header; ReadSeenEntry reads it back
  // whole.
  WriteEntry(dir, seen, std::vector<uint8_t>(entry.begin(), entry.end()));
}
