/*
 * Tests ReadPeImage, ReadPeHeaders, PeChecksum, ReadSection and FindInSection, against the 32- and
 * 64-bit fixtures and against hand-made byte strings. FindLayout walks the fixture's headers and
 * its three-level resource tree to find the offsets of fields. RefusesMalformedImages then
 * corrupts one field per case in a fresh copy of the fixture, and expects ReadPeImage to fail with
 * an error containing a given phrase. A fixture that was never built skips a test through
 * SKIP_WITHOUT.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pe_bytes.h"
#include "pe_image.h"
#include "pe_test_support.h"

namespace {

// COFF Machine values for x86 and x64.
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kMachineAmd64 = 0x8664;

TEST(PeReader, ReadsTheFixturesOfBothArchitectures) {
  for (int bits : {32, 64}) {
    SCOPED_TRACE(bits);
    const std::vector<uint8_t> file = LoadFixture(bits);
    SKIP_WITHOUT(file);
    PeImage image;
    std::string error;
    ASSERT_TRUE(ReadPeImage(file, &image, &error)) << error;
    EXPECT_EQ(image.pe32Plus, bits == 64);
    EXPECT_EQ(image.machine, bits == 64 ? kMachineAmd64 : kMachineI386);
    // Both fixtures carry the full 16 data directories.
    EXPECT_EQ(image.dataDirectories.size(), 16u);
    for (const char* name : {".text", ".data", ".rsrc", ".reloc"})
      EXPECT_NE(FindSection(image, name), nullptr) << name;
    EXPECT_EQ(image.dataDirectories[kDirectoryEntryResource].virtualAddress,
              FindSection(image, ".rsrc")->virtualAddress);

    // Resources come out in directory order: the named type first, then types by ascending id.
    EXPECT_EQ(ResourceKeys(image.resources), FixtureResourceKeys());
    for (const Resource& resource : image.resources) {
      if (resource.type == ResourceName::Id(kRtManifest)) {
        EXPECT_EQ(resource.bytes, ReadBytes(SourcePath("fixture.manifest")));
      }
      // The fixture's only named type is NOTE, and its GREETING holds the string's bytes with no
      // terminator.
      if (resource.type.named) {
        const std::string text = "hello from the resource compiler";
        EXPECT_EQ(resource.bytes, std::vector<uint8_t>(text.begin(), text.end()));
        EXPECT_EQ(resource.name, ResourceName::Name(u"GREETING"));
      }
    }
  }
}

// The linker writes the checksum: ours must give the same value.
TEST(PeChecksum, AgreesWithTheLinker) {
  for (int bits : {32, 64}) {
    const std::vector<uint8_t> file = LoadFixture(bits);
    SKIP_WITHOUT(file);
    PeImage image;
    std::string error;
    ASSERT_TRUE(ReadPeHeaders(file, &image, &error)) << error;
    // A nonzero linker checksum gives the comparison meaning. PeChecksum leaves out the checksum
    // field itself when summing.
    EXPECT_NE(image.checkSum, 0u);
    EXPECT_EQ(PeChecksum(file, image.optionalHeaderOffset + kOptionalCheckSum), image.checkSum) << bits;
  }
}

TEST(PeChecksum, FoldsCarriesSkipsItsFieldAndCountsAnOddByte) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t field;
    uint32_t expected;
  };
  // PeChecksum sums little-endian 16-bit words, folds carries back into the low 16 bits, counts
  // the 4 bytes at `field` as zero, and adds the byte length. A field past the end skips nothing.
  // In the last case bytes 1 to 4 are zeroed: the words 0x0034, 0x0000 and 0xDD00 plus the odd
  // byte 0xEE give 0xDE22, and the length adds 7. With 17 bytes of 0xFF, 0xFFFF plus the odd
  // 0x00FF is 0x100FE, which folds to 0x00FF.
  const std::vector<Case> cases = {
      {{0x01, 0x02, 0x03, 0x04}, 100, 0x0201 + 0x0403 + 4},
      {std::vector<uint8_t>(16, 0xFF), 8, 0xFFFF + 16},  // 0xFFFF + 0xFFFF folds back to 0xFFFF
      {std::vector<uint8_t>(17, 0xFF), 8, 0x00FF + 17},  // the odd 0xFF carries once more
      {{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, 2, 8},      // the field alone counts nothing
      {{0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}, 1, 0x0034 + 0xDD00 + 0x00EE + 7},  // an odd field offset
  };
  for (const Case& c : cases) EXPECT_EQ(PeChecksum(c.bytes, c.field), c.expected);
}

TEST(PeReader, ReadsSectionsAndFindsAPatternOnce) {
  const std::vector<uint8_t> file = LoadFixture(32);
  SKIP_WITHOUT(file);
  PeImage image;
  std::string error;
  ASSERT_TRUE(ReadPeImage(file, &image, &error)) << error;
  const PeSection& data = *FindSection(image, ".data");
  PeLocation found;
  const std::vector<uint8_t> marker = BlockMarker();
  ASSERT_TRUE(FindInSection(file, image, ".data", marker, &found, &error)) << error;
  EXPECT_TRUE(std::equal(marker.begin(), marker.end(), file.begin() + found.fileOffset));
  // The match sits at the same distance from the section's start in memory as in the file.
  EXPECT_EQ(found.rva - data.virtualAddress, found.fileOffset - data.pointerToRawData);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadSection(file, image, ".data", &bytes, &error)) << error;
  // Only the bytes that are both in the file and in the loaded section are read.
  EXPECT_EQ(bytes.size(), std::min(data.virtualSize, data.sizeOfRawData));
  // A section without raw data has nothing to read, wherever its meaningless
  // PointerToRawData points.
  std::vector<uint8_t> farBss = file;
  Put32(&farBss[FindSection(image, ".bss")->headerOffset + kSectionPointerToRawData], 0xFFFFFFF0);
  PeImage farImage;
  ASSERT_TRUE(ReadPeImage(farBss, &farImage, &error)) << error;
  EXPECT_TRUE(ReadSection(farBss, farImage, ".bss", &bytes, &error)) << error;
  EXPECT_TRUE(bytes.empty());

  struct Refusal {
    std::string section;
    std::vector<uint8_t> pattern;
    std::string reason;
  };
  // Both an empty pattern and a one-byte zero pattern are refused: the zero byte occurs more than
  // once in .data.
  for (const Refusal& refusal : std::vector<Refusal>{{".nope", BlockMarker(), "no section .nope"},
                                                     {".text", BlockMarker(), "not in section .text"},
                                                     {".data", {0}, "more than once"},
                                                     {".data", {}, "empty pattern"}}) {
    EXPECT_FALSE(FindInSection(file, image, refusal.section, refusal.pattern, &found, &error));
    EXPECT_NE(error.find(refusal.reason), std::string::npos) << error;
  }
}

// Where the parts of the fixture's headers and resource tree are, found by
// following it as a trusting reader would.
struct Layout {
  // Offset of the PE signature, which lies 4 bytes before the COFF header.
  uint32_t peHeader;
  uint32_t optionalHeader;
  uint32_t sectionTable;
  uint32_t rsrcHeader;                // the section table entry of .rsrc
  uint32_t rsrc;                      // file offset of the resource directory
  uint32_t firstTypeEntry;            // the named NOTE entry of the root table
  uint32_t firstNameTable;            // NOTE's table of names
  uint32_t firstLanguageTable;        // GREETING's table of languages
  std::vector<uint32_t> dataEntries;  // every IMAGE_RESOURCE_DATA_ENTRY
};

// Reads only the headers, then walks the resource tree by hand. Each directory table is 16 bytes,
// with its named and id entry counts at 12 and 14, followed by 8-byte entries. The second word of
// an entry, with its high bit masked, is an offset from the start of .rsrc. No index is
// bounds-checked, so this needs the unmodified fixture.
Layout FindLayout(const std::vector<uint8_t>& file) {
  PeImage image;
  std::string error;
  EXPECT_TRUE(ReadPeHeaders(file, &image, &error)) << error;
  Layout layout;
  layout.peHeader = image.coffHeaderOffset - 4;
  layout.optionalHeader = image.optionalHeaderOffset;
  layout.sectionTable = image.sectionTableOffset;
  layout.rsrcHeader = FindSection(image, ".rsrc")->headerOffset;
  layout.rsrc = FindSection(image, ".rsrc")->pointerToRawData;
  const uint32_t base = layout.rsrc;
  auto entries = [&](uint32_t table) {
    std::vector<uint32_t> offsets;
    const uint32_t count = Get16(&file[table + 12]) + Get16(&file[table + 14]);
    for (uint32_t i = 0; i < count; ++i) offsets.push_back(table + 16 + 8 * i);
    return offsets;
  };
  auto target = [&](uint32_t entry) { return base + (Get32(&file[entry + 4]) & 0x7FFFFFFF); };
  layout.firstTypeEntry = base + 16;
  layout.firstNameTable = target(layout.firstTypeEntry);
  // The first entry of NOTE's name table leads to GREETING's table of languages.
  layout.firstLanguageTable = target(layout.firstNameTable + 16);
  // The three nested levels, type, name and language, give one data entry per resource, in
  // directory order.
  for (uint32_t type : entries(base)) {
    for (uint32_t name : entries(target(type))) {
      for (uint32_t language : entries(target(name))) layout.dataEntries.push_back(target(language));
    }
  }
  return layout;
}

TEST(PeReader, RefusesMalformedImages) {
  const std::vector<uint8_t> fixture = LoadFixture(32);
  SKIP_WITHOUT(fixture);
  const Layout at = FindLayout(fixture);
  // Exactly one data entry per listed resource confirms the walk before its offsets are used.
  ASSERT_EQ(at.dataEntries.size(), FixtureResourceKeys().size());
  using Mutation = std::function<void(std::vector<uint8_t>&)>;
  // Each helper returns a mutation, which is applied to a copy of the fixture.
  auto truncate = [](size_t size) { return [size](std::vector<uint8_t>& f) { f.resize(size); }; };
  auto put16 = [](uint32_t offset, uint16_t value) {
    return [=](std::vector<uint8_t>& f) { Put16(&f[offset], value); };
  };
  auto put32 = [](uint32_t offset, uint32_t value) {
    return [=](std::vector<uint8_t>& f) { Put32(&f[offset], value); };
  };
  const uint32_t rsrcHeader = at.rsrcHeader;
  // The cuts end inside successive parts of the file. 63 bytes is one short of the 64-byte DOS
  // header, and sectionTable + 3 * 40 + 5 falls inside the fourth 40-byte section header.
  struct Case {
    const char* what;
    Mutation mutate;
    const char* reason;
  };
  // Offsets below are for the 32-bit fixture. 0x3C is e_lfanew. The COFF header starts 4 bytes
  // after the signature, with NumberOfSections at +2 and SizeOfOptionalHeader at +16. In the PE32
  // optional header, SizeOfHeaders is at 60, NumberOfRvaAndSizes at 92 and the data directories at
  // 96, where the resource entry is the third. A resource entry offset with its high bit set names
  // a subdirectory rather than a data entry.
  const std::vector<Case> cases = {
      {"empty", truncate(0), "no MZ header"},
      {"cut in the DOS header", truncate(63), "no MZ header"},
      {"cut in the COFF header", truncate(at.peHeader + 10), "lies past the end"},
      {"cut in the optional header", truncate(at.optionalHeader + 50), "optional header runs past"},
      {"cut in the headers", truncate(at.sectionTable + 3 * 40 + 5), "SizeOfHeaders runs past"},
      {"cut in the section table",
       [&](std::vector<uint8_t>& f) {
         // Zeroing SizeOfHeaders gets past the earlier headers check, so the cut is caught in the
         // section table itself.
         Put32(&f[at.optionalHeader + 60], 0);  // SizeOfHeaders
         f.resize(at.sectionTable + 3 * 40 + 5);
       },
       "section table runs past"},
      {"cut in the resources", truncate(at.rsrc + 100), "runs past the end of the file"},
      {"last byte missing", truncate(fixture.size() - 1), "section .reloc"},
      {"PE header far away", put32(0x3C, 0xFFFFFFF0), "lies past the end"},
      {"no PE signature", put16(at.peHeader, 0x4550 + 1), "no PE signature"},
      {"unknown magic", put16(at.optionalHeader, 0x10C), "neither PE32 nor PE32+"},
      {"optional header too small", put16(at.peHeader + 4 + 16, 80), "too small"},
      {"too many sections", put16(at.peHeader + 4 + 2, 97), "more than the format allows"},
      {"too many data directories", put32(at.optionalHeader + 92, 17), "data directories do not fit"},
      {"file alignment not a power of two", put32(at.optionalHeader + kOptionalFileAlignment, 0x300),
       "bad alignments"},
      {"raw data far away", put32(rsrcHeader + kSectionPointerToRawData, 0xFFFFFF00), "section .rsrc"},
      {"section past 4 GiB", put32(rsrcHeader + kSectionVirtualAddress, 0xFFFFF000), "past 4 GiB"},
      {"resource directory outside", put32(at.optionalHeader + 96 + 16, 0x7FFFFFF0),
       "lies outside the sections"},
      {"absurd entry count", put16(at.rsrc + 14, 0xFFFF), "more than it holds"},
      {"a loop to the root", put32(at.firstTypeEntry + 4, 0x80000000), "overlaps another part"},
      {"two entries share a table",
       [&](std::vector<uint8_t>& f) {
         // The second root entry is given the first entry's subdirectory offset, so two entries
         // lead to one table.
         Put32(&f[at.firstTypeEntry + 8 + 4], Get32(&f[at.firstTypeEntry + 4]));
       },
       "overlaps another part"},
      {"subdirectory outside", put32(at.firstTypeEntry + 4, 0x80000000 | 0x7FFFFF00), "lies outside it"},
      {"type entry pointing to data", put32(at.firstTypeEntry + 4, 0x100), "points to data"},
      {"language entry pointing to a table", put32(at.firstLanguageTable + 16 + 4, 0x80000000 | 0x100),
       "points to a table"},
      {"language entry with a name", put32(at.firstLanguageTable + 16, 0x80000000 | 0x10),
       "language entry has a name"},
      {"id wider than 16 bits", put32(at.firstTypeEntry + 8, 0x10001), "does not fit 16 bits"},
      {"name outside", put32(at.firstTypeEntry, 0x80000000 | 0x7FFFFFF0), "name at"},
      {"name longer than the section",
       [&](std::vector<uint8_t>& f) {
         // NOTE's name string starts with its 16-bit length. A length of 0xFFFF code units runs
         // past the end of .rsrc.
         Put16(&f[at.rsrc + (Get32(&f[at.firstTypeEntry]) & 0x7FFFFFFF)], 0xFFFF);
       },
       "runs past its end"},
      {"data entry outside", put32(at.firstLanguageTable + 16 + 4, 0x7FFFFFF0), "lies outside it"},
      {"data outside the sections", put32(at.dataEntries[0], 0xFFFFFF00), "lies outside the sections"},
      {"data too long", put32(at.dataEntries[0] + 4, 0x7FFFFFFF), "lies outside the sections"},
      {"every resource is the whole .text",
       [&](std::vector<uint8_t>& f) {
         // Every data entry gets RVA 0x1000 and size 0x1700, one range shared by all of them.
         for (uint32_t entry : at.dataEntries) {
           Put32(&f[entry], 0x1000);
           Put32(&f[entry + 4], 0x1700);
         }
       },
       "repeated data"},
  };
  for (const Case& c : cases) {
    // Each case starts from an untouched copy, so no mutation carries over into the next case.
    std::vector<uint8_t> file = fixture;
    c.mutate(file);
    PeImage image;
    std::string error;
    EXPECT_FALSE(ReadPeImage(file, &image, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
