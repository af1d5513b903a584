/*
 * Parses a PE file held in memory into a PeImage. ReadPeHeaders runs ReadCoffHeader,
 * ReadOptionalHeader and ReadSectionTable in that order, each using the offset the step before
 * stored in the image, and stops at the first failure with its reason in `error`. ReadPeImage then
 * finds the resource directory through the data directories and hands its bytes to
 * ResourceTreeReader, which walks the three levels of tables into flat Resource records. The
 * remaining functions locate, copy and search section data by name, and compute the image checksum
 * over a whole file.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "pe_bytes.h"
#include "pe_image.h"
#include "pe_text.h"

namespace {

constexpr uint32_t kDosHeaderSize = 64;
constexpr uint32_t kDosNewHeaderOffset = 0x3C;  // e_lfanew
constexpr uint32_t kCoffHeaderSize = 20;
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kMaxSections = 96;
constexpr uint32_t kMaxDataDirectories = 16;
// Magic values at the start of the optional header that tell the 32-bit and 64-bit layouts apart.
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kPe32DataDirectories = 96;  // where the data directories start in each kind
constexpr uint32_t kPe32PlusDataDirectories = 112;

// IMAGE_RESOURCE_DIRECTORY, its entries and IMAGE_RESOURCE_DATA_ENTRY.
constexpr uint32_t kResourceTableSize = 16;
constexpr uint32_t kResourceEntrySize = 8;
constexpr uint32_t kResourceDataEntrySize = 16;
// Set in an entry's name field when it holds a string offset, and in its target when it holds a
// subtable offset; the low 31 bits hold the offset itself.
constexpr uint32_t kHighBit = 0x80000000;
constexpr int kLanguageLevel = 2;  // type, then name, then language

// Stores the reason and returns false, so callers can fail in one `return Fail(...)` statement.
bool Fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

// Formats a value as lowercase hex with a 0x prefix for messages; 24 bytes hold the longest 64-bit
// value, 18 characters plus the terminator.
std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// True for 1, 2, 4 and so on; zero is excluded explicitly because 0 & (0 - 1) is also 0.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// The section whose loaded bytes hold [rva, rva + length), or null.
const PeSection* SectionHolding(const PeImage& image, uint32_t rva, uint32_t length) {
  // Takes the first section in table order whose loaded bytes hold the whole range, so a range
  // reaching into a section's memory-only tail never matches; the rva check comes first so the
  // subtraction cannot wrap.
  for (const PeSection& section : image.sections) {
    if (rva >= section.virtualAddress &&
        InRange(SectionLoadedSize(section), rva - section.virtualAddress, length)) {
      return &section;
    }
  }
  return nullptr;
}

// Walks a resource directory tree held in `tree` (the bytes from the
// directory's start to the end of its section). Tables and data entries may
// not overlap one another, which rules out loops and shared subtrees; names
// and data are capped by what the buffers can hold, so a hostile tree costs
// no more than its own size.
class ResourceTreeReader {
 public:
  // file_ and image_ are held by reference, so both must outlive the reader; every offset read
  // from the tree is relative to `tree` and checked against `size`.
  ResourceTreeReader(const std::vector<uint8_t>& file, const PeImage& image, const uint8_t* tree,
                     uint32_t size)
      : file_(file), image_(image), tree_(tree), size_(size) {}

  // Starts at the root table, level 0, with an empty path, and prefixes any reason Stop left.
  // Claimed ranges and totals persist, so a second Read on the same reader would find its root
  // already claimed.
  bool Read(std::vector<Resource>* resources, std::string* error) {
    Resource path;
    if (ReadTable(0, 0, &path, resources)) return true;
    return Fail(error, "resource directory: " + error_);
  }

 private:
  // Reads one table at `level` (0 types, 1 names, 2 languages) and recurses into subtables, so no
  // more than three tables are ever nested. `path` carries the keys of the tables above down to
  // the language entries, which become Resources in entry order.
  bool ReadTable(uint32_t offset, int level, Resource* path, std::vector<Resource>* resources) {
    if (!InRange(size_, offset, kResourceTableSize))
      return Stop("table at " + Hex(offset) + " lies outside it");
    // The named count at +12 plus the id count at +14; both are 16-bit, so at most 131070 entries
    // and a length of at most 16 + 131070 * 8, which cannot overflow.
    const uint32_t count = Get16(tree_ + offset + 12) + Get16(tree_ + offset + 14);
    const uint32_t length = kResourceTableSize + count * kResourceEntrySize;
    if (!InRange(size_, offset, length)) {
      return Stop("table at " + Hex(offset) + " has " + std::to_string(count) +
                  " entries, more than it holds");
    }
    // Claiming the table before reading its entries makes a subtable pointing back at itself or an
    // ancestor fail the overlap check instead of recursing forever.
    if (!Claim(offset, length, "table")) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* entry = tree_ + offset + kResourceTableSize + i * kResourceEntrySize;
      const uint32_t nameField = Get32(entry);
      const uint32_t target = Get32(entry + 4);
      ResourceName key;
      // A high bit in the name field means a string; a language must be a numeric id, as
      // Resource::language holds only an id.
      if (nameField & kHighBit) {
        if (level == kLanguageLevel) return Stop("a language entry has a name");
        key.named = true;
        if (!ReadName(nameField & ~kHighBit, &key.text)) return false;
      } else {
        // Ids are 16 bits in ResourceName, so a larger value is rejected rather than truncated.
        if (nameField > 0xFFFF) return Stop("id " + Hex(nameField) + " does not fit 16 bits");
        key.id = static_cast<uint16_t>(nameField);
      }
      // Type and name entries must lead to subtables and language entries to data entries; a
      // mismatch in either direction fails.
      if (level < kLanguageLevel) {
        if (!(target & kHighBit)) return Stop("a type or name entry points to data, not to a table");
        (level == 0 ? path->type : path->name) = key;
        if (!ReadTable(target & ~kHighBit, level + 1, path, resources)) return false;
      } else {
        if (target & kHighBit) return Stop("a language entry points to a table, not to data");
        Resource resource;
        resource.type = path->type;
        resource.name = path->name;
        resource.language = key.id;
        if (!ReadDataEntry(target, &resource)) return false;
        resources->push_back(std::move(resource));
      }
    }
    return true;
  }

  // Reads a counted UTF-16 string: a 16-bit length in code units, then that many units, with no
  // terminator. Names are not claimed, so entries may share one string; instead nameUnits_ totals
  // every name read, e.g. a 0x200-byte tree allows 256 units over all names.
  bool ReadName(uint32_t offset, std::u16string* text) {
    if (!InRange(size_, offset, 2)) return Stop("name at " + Hex(offset) + " lies outside it");
    const uint32_t length = Get16(tree_ + offset);
    if (!InRange(size_, offset + 2, 2 * length)) return Stop("name at " + Hex(offset) + " runs past its end");
    nameUnits_ += length;
    if (nameUnits_ * 2 > size_) return Stop("names add up to more than it holds");
    text->resize(length);
    for (uint32_t i = 0; i < length; ++i)
      (*text)[i] = static_cast<char16_t>(Get16(tree_ + offset + 2 + 2 * i));
    return true;
  }

  // The entry's RVA is absolute in the image, not relative to the tree, so its data may lie in any
  // section; the code page is kept as read.
  bool ReadDataEntry(uint32_t offset, Resource* resource) {
    if (!InRange(size_, offset, kResourceDataEntrySize)) {
      return Stop("data entry at " + Hex(offset) + " lies outside it");
    }
    if (!Claim(offset, kResourceDataEntrySize, "data entry")) return false;
    const uint32_t rva = Get32(tree_ + offset);
    const uint32_t size = Get32(tree_ + offset + 4);
    resource->codePage = Get32(tree_ + offset + 8);
    resource->dataRva = rva;
    // Finding the section also checks that all `size` bytes fit its loaded bytes, which keeps the
    // copy below within the raw data ReadSectionTable checked.
    const PeSection* section = SectionHolding(image_, rva, size);
    if (section == nullptr) {
      return Stop("data of " + Hex(size) + " bytes at RVA " + Hex(rva) + " lies outside the sections");
    }
    dataBytes_ += size;
    // Data entries are claimed but their data is not, so several entries may point at the same
    // bytes; the running total caps all copies together at the file's size.
    if (dataBytes_ > file_.size()) return Stop("data adds up to more than the file: repeated data");
    // Maps the RVA to a file offset: the section's raw pointer plus the distance from its virtual
    // start.
    const uint8_t* bytes = file_.data() + section->pointerToRawData + (rva - section->virtualAddress);
    resource->bytes.assign(bytes, bytes + size);
    return true;
  }

  // Marks [offset, offset + length) as used; false when it overlaps a
  // range already used.
  bool Claim(uint32_t offset, uint32_t length, const char* what) {
    const uint64_t end = static_cast<uint64_t>(offset) + length;
    // claimed_ maps start to end; lower_bound gives the first range starting at or after `offset`,
    // which overlaps if it starts before `end`, and the one before overlaps if it ends past
    // `offset`. E.g. with [0, 24) claimed, Claim(16, 8) fails as 24 > 16, while [24, 48) passes.
    auto next = claimed_.lower_bound(offset);
    const bool overlapsNext = next != claimed_.end() && next->first < end;
    const bool overlapsPrevious = next != claimed_.begin() && std::prev(next)->second > offset;
    if (overlapsNext || overlapsPrevious) {
      return Stop(std::string(what) + " at " + Hex(offset) +
                  " overlaps another part (a loop or a shared table)");
    }
    claimed_.emplace(offset, end);
    return true;
  }

  // Keeps the reason for Read to prefix; each step returns false at once so a failure unwinds the
  // recursion.
  bool Stop(const std::string& reason) {
    error_ = reason;
    return false;
  }

  const std::vector<uint8_t>& file_;
  const PeImage& image_;
  const uint8_t* tree_;
  uint32_t size_;
  std::map<uint32_t, uint64_t> claimed_;  // start -> end of each table and data entry
  // Totals over the whole tree that bound the work: UTF-16 units of all names, and bytes of all
  // data copied.
  uint64_t nameUnits_ = 0;
  uint64_t dataBytes_ = 0;
  std::string error_;
};

}  // namespace

ResourceName ResourceName::Id(uint16_t id) {
  ResourceName name;
  name.id = id;
  return name;
}

ResourceName ResourceName::Name(std::u16string text) {
  ResourceName name;
  name.named = true;
  name.text = std::move(text);
  return name;
}

// Keys are equal only when of the same kind with equal values in that kind; the other kind's field
// is ignored.
bool operator==(const ResourceName& a, const ResourceName& b) {
  return a.named == b.named && (a.named ? a.text == b.text : a.id == b.id);
}

// Orders every named key before every id key, names by code units and ids by value; the writer's
// tables list named entries first and rely on this order.
bool operator<(const ResourceName& a, const ResourceName& b) {
  if (a.named != b.named) return a.named;
  return a.named ? a.text < b.text : a.id < b.id;
}

// Renders a key for messages: a name as UTF-8, an id in decimal.
std::string ResourceNameText(const ResourceName& name) {
  return name.named ? Utf16ToUtf8(name.text) : std::to_string(name.id);
}

namespace {

// The DOS header's pointer to the PE signature, and the COFF header after
// it, with the two counts the rest is read by.
bool ReadCoffHeader(const std::vector<uint8_t>& file, PeImage* image, uint32_t* numberOfSections,
                    uint32_t* sizeOfOptionalHeader, std::string* error) {
  const uint8_t* data = file.data();
  const size_t size = file.size();
  // The 64-byte DOS header must be whole before e_lfanew is read, and it must point at the
  // signature plus a whole COFF header, so every read below stays in the file.
  if (!InRange(size, 0, kDosHeaderSize) || data[0] != 'M' || data[1] != 'Z') {
    return Fail(error, "not an executable: no MZ header");
  }
  const uint32_t peOffset = Get32(data + kDosNewHeaderOffset);
  if (!InRange(size, peOffset, 4 + kCoffHeaderSize)) {
    return Fail(error, "the PE header at " + Hex(peOffset) + " lies past the end of the file");
  }
  if (std::memcmp(data + peOffset, "PE\0\0", 4) != 0)
    return Fail(error, "no PE signature at " + Hex(peOffset));

  // Stored because the optional header and the writer's header patches count from it.
  image->coffHeaderOffset = peOffset + 4;
  const uint8_t* coff = data + image->coffHeaderOffset;
  image->machine = Get16(coff);
  *numberOfSections = Get16(coff + 2);
  image->timeDateStamp = Get32(coff + kCoffTimeDateStamp);
  image->pointerToSymbolTable = Get32(coff + 8);
  image->numberOfSymbols = Get32(coff + 12);
  *sizeOfOptionalHeader = Get16(coff + 16);
  image->characteristics = Get16(coff + 18);

  return true;
}

// The optional header, PE32 or PE32+, with its data directories.
bool ReadOptionalHeader(const std::vector<uint8_t>& file, uint32_t sizeOfOptionalHeader, PeImage* image,
                        std::string* error) {
  const uint8_t* data = file.data();
  const size_t size = file.size();
  image->optionalHeaderOffset = image->coffHeaderOffset + kCoffHeaderSize;
  // The declared size must fit in the file, which bounds every fixed-offset read below.
  if (!InRange(size, image->optionalHeaderOffset, sizeOfOptionalHeader)) {
    return Fail(error, "the optional header runs past the end of the file");
  }
  const uint8_t* optional = data + image->optionalHeaderOffset;
  // A declared size under 2 gives magic 0, which fails the check.
  const uint16_t magic = sizeOfOptionalHeader >= 2 ? Get16(optional) : 0;
  if (magic != kPe32Magic && magic != kPe32PlusMagic) {
    return Fail(error, "the optional header is neither PE32 nor PE32+ (magic " + Hex(magic) + ")");
  }
  image->pe32Plus = magic == kPe32PlusMagic;
  const uint32_t directories = image->pe32Plus ? kPe32PlusDataDirectories : kPe32DataDirectories;
  // The header must reach the data directories, 96 bytes for PE32 and 112 for PE32+, so the fields
  // up to offset 60 and the count just before the directories can be read.
  if (sizeOfOptionalHeader < directories) {
    return Fail(error,
                "the optional header is too small (" + std::to_string(sizeOfOptionalHeader) + " bytes)");
  }
  // ImageBase is 8 bytes at +24 in PE32+, but 4 bytes at +28 in PE32, where +24 holds BaseOfData.
  image->imageBase = image->pe32Plus ? Get64(optional + 24) : Get32(optional + 28);
  image->sizeOfInitializedData = Get32(optional + kOptionalSizeOfInitializedData);
  image->sectionAlignment = Get32(optional + kOptionalSectionAlignment);
  image->fileAlignment = Get32(optional + kOptionalFileAlignment);
  image->sizeOfImage = Get32(optional + kOptionalSizeOfImage);
  image->sizeOfHeaders = Get32(optional + 60);
  image->checkSum = Get32(optional + kOptionalCheckSum);
  // The directory count is the 4 bytes just before the directories; it is capped at 16 and its
  // 8-byte entries must fit, e.g. PE32 with 16 directories needs 96 + 128 = 224 bytes.
  const uint32_t numberOfRvaAndSizes = Get32(optional + directories - 4);
  if (numberOfRvaAndSizes > kMaxDataDirectories ||
      directories + numberOfRvaAndSizes * 8 > sizeOfOptionalHeader) {
    return Fail(error,
                std::to_string(numberOfRvaAndSizes) + " data directories do not fit the optional header");
  }
  image->dataDirectoryOffset = image->optionalHeaderOffset + directories;
  for (uint32_t i = 0; i < numberOfRvaAndSizes; ++i) {
    const uint8_t* entry = data + image->dataDirectoryOffset + 8 * i;
    image->dataDirectories.push_back({Get32(entry), Get32(entry + 4)});
  }
  // Both alignments must be powers of two with section alignment no smaller than file alignment;
  // the writer rounds sizes up by them.
  if (!IsPowerOfTwo(image->fileAlignment) || !IsPowerOfTwo(image->sectionAlignment) ||
      image->sectionAlignment < image->fileAlignment) {
    return Fail(error, "bad alignments: sections " + Hex(image->sectionAlignment) + ", file " +
                           Hex(image->fileAlignment));
  }
  if (!InRange(size, 0, image->sizeOfHeaders))
    return Fail(error, "SizeOfHeaders runs past the end of the file");

  return true;
}

// The section table, after the optional header.
bool ReadSectionTable(const std::vector<uint8_t>& file, uint32_t numberOfSections,
                      uint32_t sizeOfOptionalHeader, PeImage* image, std::string* error) {
  const uint8_t* data = file.data();
  const size_t size = file.size();
  // Starts after the declared optional header size, not after the directories read, so any bytes
  // between are skipped.
  image->sectionTableOffset = image->optionalHeaderOffset + sizeOfOptionalHeader;
  if (numberOfSections > kMaxSections) {
    return Fail(error, std::to_string(numberOfSections) + " sections, more than the format allows");
  }
  // At most 96 * 40 = 3840 bytes, so the product cannot overflow.
  if (!InRange(size, image->sectionTableOffset, numberOfSections * kSectionHeaderSize)) {
    return Fail(error, "the section table runs past the end of the file");
  }
  for (uint32_t i = 0; i < numberOfSections; ++i) {
    PeSection section;
    section.headerOffset = image->sectionTableOffset + i * kSectionHeaderSize;
    const uint8_t* header = data + section.headerOffset;
    const char* name = reinterpret_cast<const char*>(header);
    // A name takes up to 8 bytes and ends at the first NUL, or at 8 when there is none.
    section.name.assign(name, std::find(name, name + 8, '\0'));
    section.virtualSize = Get32(header + kSectionVirtualSize);
    section.virtualAddress = Get32(header + kSectionVirtualAddress);
    section.sizeOfRawData = Get32(header + kSectionSizeOfRawData);
    section.pointerToRawData = Get32(header + kSectionPointerToRawData);
    section.characteristics = Get32(header + kSectionCharacteristics);
    // Checked only when raw data is present; a section without any may carry any pointer.
    if (section.sizeOfRawData != 0 && !InRange(size, section.pointerToRawData, section.sizeOfRawData)) {
      return Fail(error, "section " + section.name + ": its raw data runs past the end of the file");
    }
    // Checked in 64 bits so that later uint32_t sums of virtualAddress and a size cannot wrap.
    const uint64_t span = std::max(section.virtualSize, section.sizeOfRawData);
    if (section.virtualAddress + span > 0xFFFFFFFFu) {
      return Fail(error, "section " + section.name + " ends past 4 GiB");
    }
    image->sections.push_back(section);
  }
  return true;
}

}  // namespace

// Clears the image so nothing from an earlier read survives; && stops at the first step that
// fails, which has set `error`.
bool ReadPeHeaders(const std::vector<uint8_t>& file, PeImage* image, std::string* error) {
  *image = PeImage();
  uint32_t numberOfSections = 0;
  uint32_t sizeOfOptionalHeader = 0;
  return ReadCoffHeader(file, image, &numberOfSections, &sizeOfOptionalHeader, error) &&
         ReadOptionalHeader(file, sizeOfOptionalHeader, image, error) &&
         ReadSectionTable(file, numberOfSections, sizeOfOptionalHeader, image, error);
}

// An image with no resource directory entry, or a zero RVA, succeeds with no resources.
bool ReadPeImage(const std::vector<uint8_t>& file, PeImage* image, std::string* error) {
  if (!ReadPeHeaders(file, image, error)) return false;
  if (image->dataDirectories.size() <= kDirectoryEntryResource) return true;
  const uint32_t rva = image->dataDirectories[kDirectoryEntryResource].virtualAddress;
  if (rva == 0) return true;
  // Only the 16-byte root table must fit here; the tree gets every loaded byte from the
  // directory's start to the section's end, and the reader checks each further offset against
  // that.
  const PeSection* section = SectionHolding(*image, rva, kResourceTableSize);
  if (section == nullptr)
    return Fail(error, "the resource directory at RVA " + Hex(rva) + " lies outside the sections");
  const uint32_t start = rva - section->virtualAddress;
  ResourceTreeReader reader(file, *image, file.data() + section->pointerToRawData + start,
                            SectionLoadedSize(*section) - start);
  return reader.Read(&image->resources, error);
}

// The smaller of VirtualSize and SizeOfRawData, or SizeOfRawData when VirtualSize is 0. E.g.
// 0x1234 with raw 0x1400 gives 0x1234, leaving out file padding; 0x2000 with raw 0x1000 gives
// 0x1000, as the rest exists only in memory.
uint32_t SectionLoadedSize(const PeSection& section) {
  return section.virtualSize != 0 ? std::min(section.virtualSize, section.sizeOfRawData)
                                  : section.sizeOfRawData;
}

const PeSection* FindSection(const PeImage& image, const std::string& name) {
  for (const PeSection& section : image.sections) {
    if (section.name == name) return &section;
  }
  return nullptr;
}

bool ReadSection(const std::vector<uint8_t>& file, const PeImage& image, const std::string& name,
                 std::vector<uint8_t>* bytes, std::string* error) {
  const PeSection* section = FindSection(image, name);
  if (section == nullptr) return Fail(error, "no section " + name);
  const uint32_t loaded = SectionLoadedSize(*section);
  if (loaded == 0) {  // its PointerToRawData means nothing then
    bytes->clear();
    return true;
  }
  // ReadPeHeaders checked this for the file it read.
  if (!InRange(file.size(), section->pointerToRawData, loaded)) {
    return Fail(error, "section " + name + " lies outside this file");
  }
  const uint8_t* start = file.data() + section->pointerToRawData;
  bytes->assign(start, start + loaded);
  return true;
}

// The pattern must occur exactly once; its place is reported as both a file offset and an RVA.
bool FindInSection(const std::vector<uint8_t>& file, const PeImage& image, const std::string& name,
                   const std::vector<uint8_t>& pattern, PeLocation* found, std::string* error) {
  if (pattern.empty()) return Fail(error, "an empty pattern");
  std::vector<uint8_t> bytes;
  if (!ReadSection(file, image, name, &bytes, error)) return false;
  const auto first = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  if (first == bytes.end()) return Fail(error, "the pattern is not in section " + name);
  // Searching again from one past the first match also catches overlaps: AA in AAA matches at 0
  // and again at 1, so it fails.
  if (std::search(first + 1, bytes.end(), pattern.begin(), pattern.end()) != bytes.end()) {
    return Fail(error, "the pattern occurs more than once in section " + name);
  }
  // Finds the same first section ReadSection used, which cannot be null since ReadSection
  // succeeded.
  const PeSection& section = *FindSection(image, name);
  const uint32_t position = static_cast<uint32_t>(first - bytes.begin());
  found->fileOffset = section.pointerToRawData + position;
  found->rva = section.virtualAddress + position;
  return true;
}

// Sums the file as little-endian 16-bit words, counting the 4-byte checksum field as zero and
// pairing an odd last byte with zero, then adds the file size. E.g. bytes 01 02 03 with the field
// past them give 0x0201 + 0x0003 = 0x0204, plus 3 is 0x0207.
uint32_t PeChecksum(const std::vector<uint8_t>& file, uint32_t checkSumOffset) {
  const uint64_t skipEnd = static_cast<uint64_t>(checkSumOffset) + 4;
  auto byteAt = [&](size_t i) -> uint32_t {
    if (i >= file.size() || (i >= checkSumOffset && i < skipEnd)) return 0;
    return file[i];
  };
  uint32_t sum = 0;
  for (size_t i = 0; i < file.size(); i += 2) {
    sum += byteAt(i) | byteAt(i + 1) << 8;
    // Folding the carry back after each add keeps the sum near 16 bits, so it never overflows
    // uint32_t.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return sum + static_cast<uint32_t>(file.size());
}
