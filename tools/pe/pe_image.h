// A PE32 or PE32+ image as bytes in memory: its headers, its sections and
// the resources of its resource directory, read without trusting any of it.
// No Windows headers: the structures are read field by field.
//
// Every function returning bool gives false with a one-line reason in
// `error` when the input is malformed; none reads outside the buffer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Resource types the player carries (RT_xxx).
constexpr uint16_t kRtCursor = 1;
constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtDialog = 5;
constexpr uint16_t kRtRcData = 10;
constexpr uint16_t kRtGroupCursor = 12;
constexpr uint16_t kRtGroupIcon = 14;
constexpr uint16_t kRtVersion = 16;
constexpr uint16_t kRtManifest = 24;

// Indexes into the optional header's data directories.
constexpr int kDirectoryEntryResource = 2;
constexpr int kDirectoryEntrySecurity = 4;
constexpr int kDirectoryEntryBaseReloc = 5;

// A resource type or name as the directory stores it: a 16-bit id, or a
// string of UTF-16 code units kept exactly as stored. Resource compilers
// store names in upper case and the system's lookup ignores case, so names
// given to the writer should be upper case too.
struct ResourceName {
  bool named = false;
  uint16_t id = 0;      // when not named
  std::u16string text;  // when named

  static ResourceName Id(uint16_t id);
  static ResourceName Name(std::u16string text);
};
bool operator==(const ResourceName& a, const ResourceName& b);
inline bool operator!=(const ResourceName& a, const ResourceName& b) { return !(a == b); }
// The order of a resource directory table: named entries first, by their
// UTF-16 code units (case counts), then ids ascending.
bool operator<(const ResourceName& a, const ResourceName& b);
// "104" for an id, the name in UTF-8 otherwise (U+FFFD for a lone surrogate).
std::string ResourceNameText(const ResourceName& name);

struct Resource {
  ResourceName type;
  ResourceName name;
  uint16_t language = 0;
  uint32_t codePage = 0;  // of the data entry; resource compilers write 0
  std::vector<uint8_t> bytes;
  uint32_t dataRva = 0;  // where the reader found the bytes; the writer ignores it
};

struct PeSection {
  std::string name;  // the 8-byte field without its trailing NULs
  uint32_t virtualSize = 0;
  uint32_t virtualAddress = 0;
  uint32_t sizeOfRawData = 0;
  uint32_t pointerToRawData = 0;
  uint32_t characteristics = 0;
  uint32_t headerOffset = 0;  // file offset of its entry in the section table
};

struct PeDataDirectory {
  uint32_t virtualAddress = 0;
  uint32_t size = 0;
};

struct PeImage {
  // File offsets of the headers.
  uint32_t coffHeaderOffset = 0;  // just after the "PE\0\0" signature
  uint32_t optionalHeaderOffset = 0;
  uint32_t dataDirectoryOffset = 0;
  uint32_t sectionTableOffset = 0;
  // COFF header.
  uint16_t machine = 0;
  uint16_t characteristics = 0;
  uint32_t timeDateStamp = 0;
  uint32_t pointerToSymbolTable = 0;
  uint32_t numberOfSymbols = 0;
  // Optional header.
  bool pe32Plus = false;
  uint64_t imageBase = 0;
  uint32_t sizeOfInitializedData = 0;
  uint32_t sectionAlignment = 0;
  uint32_t fileAlignment = 0;
  uint32_t sizeOfImage = 0;
  uint32_t sizeOfHeaders = 0;
  uint32_t checkSum = 0;
  std::vector<PeDataDirectory> dataDirectories;  // NumberOfRvaAndSizes entries, at most 16
  std::vector<PeSection> sections;               // in section table order
  std::vector<Resource> resources;               // in directory order; filled by ReadPeImage
};

// Offsets of fields inside the optional header, the same in PE32 and PE32+.
constexpr uint32_t kOptionalSizeOfInitializedData = 8;
constexpr uint32_t kOptionalSectionAlignment = 32;
constexpr uint32_t kOptionalFileAlignment = 36;
constexpr uint32_t kOptionalSizeOfImage = 56;
constexpr uint32_t kOptionalCheckSum = 64;
// Offsets inside the COFF header and a section table entry.
constexpr uint32_t kCoffTimeDateStamp = 4;
constexpr uint32_t kSectionVirtualSize = 8;
constexpr uint32_t kSectionVirtualAddress = 12;
constexpr uint32_t kSectionSizeOfRawData = 16;
constexpr uint32_t kSectionPointerToRawData = 20;
constexpr uint32_t kSectionCharacteristics = 36;
constexpr uint32_t kSectionCntInitializedData = 0x40;  // IMAGE_SCN_CNT_INITIALIZED_DATA

// The headers and the section table. Every section's raw data must lie
// inside the file.
bool ReadPeHeaders(const std::vector<uint8_t>& file, PeImage* image, std::string* error);
// The headers and every resource of the resource directory (none when the
// image has no resource directory).
bool ReadPeImage(const std::vector<uint8_t>& file, PeImage* image, std::string* error);

// How many bytes of a section are loaded from the file: its raw data, cut to
// its virtual size when that is smaller (the rest is alignment padding).
uint32_t SectionLoadedSize(const PeSection& section);
// The first section of that name, or null.
const PeSection* FindSection(const PeImage& image, const std::string& name);
// The bytes a section loads from the file (see SectionLoadedSize).
bool ReadSection(const std::vector<uint8_t>& file, const PeImage& image, const std::string& name,
                 std::vector<uint8_t>* bytes, std::string* error);

struct PeLocation {
  uint32_t fileOffset = 0;
  uint32_t rva = 0;
};
// Where `pattern` occurs in the loaded bytes of the named section. It must occur exactly once: a pattern
// found twice is an error, so a marker can never pick the wrong place.
bool FindInSection(const std::vector<uint8_t>& file, const PeImage& image, const std::string& name,
                   const std::vector<uint8_t>& pattern, PeLocation* found, std::string* error);

// The image checksum of the optional header (the one the system checks on
// drivers): 16-bit one's-complement sum of the file with the checksum field
// counted as zero, plus the file's length. `checkSumOffset` is the field's
// file offset; an odd last byte counts as a word of its own.
uint32_t PeChecksum(const std::vector<uint8_t>& file, uint32_t checkSumOffset);
