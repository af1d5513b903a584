/*
 * Tests WritePeResources, BuildResourceSection and OverwriteSectionBytes. Write reads a fixture,
 * appends the quiz's resources to the template's, writes them back and reads the result, keeping
 * every stage in Written for the checks. The tests then look at resource order and alignment, the
 * moved .rsrc and .reloc and the header fields that change, and repeatable output. They also cover
 * the sort order of named entries and the refusals of templates, resource lists and overwrites.
 */
#include "pe_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "pe_bytes.h"
#include "pe_test_support.h"

namespace {

// Orders by type, then name, then language, using ResourceName's own ordering. In that ordering,
// named entries precede ids, as SortsNamedEntriesByCodeUnitsThenIds expects.
bool ByDirectoryOrder(const Resource& a, const Resource& b) {
  if (a.type != b.type) return a.type < b.type;
  if (a.name != b.name) return a.name < b.name;
  return a.language < b.language;
}

// The template's resources and the quiz's, written into the template.
struct Written {
  std::vector<uint8_t> template_;
  PeImage before;
  std::vector<Resource> resources;
  std::vector<uint8_t> file;
  PeImage after;
};

// Returns false only when the fixture is missing, so callers can skip. A failing read or write is
// recorded by EXPECT_TRUE, and the test goes on with whatever was filled in.
bool Write(int bits, Written* written) {
  written->template_ = LoadFixture(bits);
  if (written->template_.empty()) return false;
  std::string error;
  EXPECT_TRUE(ReadPeImage(written->template_, &written->before, &error)) << error;
  written->resources = written->before.resources;
  for (Resource& resource : QuizResources()) written->resources.push_back(resource);
  EXPECT_TRUE(WritePeResources(written->template_, written->resources, &written->file, &error)) << error;
  EXPECT_TRUE(ReadPeImage(written->file, &written->after, &error)) << error;
  return true;
}

TEST(PeWriter, KeepsTheTemplatesResourcesAndAddsTheQuizs) {
  for (int bits : {32, 64}) {
    SCOPED_TRACE(bits);
    Written w;
    // SKIP_WITHOUT is reached only for a missing fixture. It then skips or fails, depending on
    // whether the build made fixtures.
    if (!Write(bits, &w)) SKIP_WITHOUT(w.template_);
    std::vector<Resource> expected = w.resources;
    // The quiz's resources were appended unsorted, so the writer itself must produce directory
    // order.
    std::sort(expected.begin(), expected.end(), ByDirectoryOrder);
    ASSERT_EQ(ResourceKeys(w.after.resources), ResourceKeys(expected));
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(w.after.resources[i].bytes, expected[i].bytes) << ResourceKeys(expected)[i];
      // Each resource's data starts on an 8-byte boundary.
      EXPECT_EQ(w.after.resources[i].dataRva % 8, 0u);
    }
  }
}

TEST(PeWriter, MovesTheBaseRelocationsAndChangesNoOtherHeaderField) {
  for (int bits : {32, 64}) {
    SCOPED_TRACE(bits);
    Written w;
    if (!Write(bits, &w)) SKIP_WITHOUT(w.template_);
    const PeImage& before = w.before;
    const PeImage& after = w.after;
    const PeSection& oldRsrc = *FindSection(before, ".rsrc");
    const PeSection& oldReloc = *FindSection(before, ".reloc");
    const PeSection& rsrc = *FindSection(after, ".rsrc");
    const PeSection& reloc = *FindSection(after, ".reloc");

    // Every section before .rsrc keeps its bytes.
    ASSERT_EQ(after.sections.size(), before.sections.size());
    for (const PeSection& section : before.sections) {
      if (section.virtualAddress >= oldRsrc.virtualAddress) continue;
      std::vector<uint8_t> old, now;
      std::string error;
      ASSERT_TRUE(ReadSection(w.template_, before, section.name, &old, &error));
      ASSERT_TRUE(ReadSection(w.file, after, section.name, &now, &error));
      EXPECT_EQ(old, now) << section.name;
    }

    // .rsrc stays where it was, both in memory and in the file. It grows past the 150000-byte
    // RT_RCDATA resource, and its raw size is the virtual size rounded up to FileAlignment.
    EXPECT_EQ(rsrc.virtualAddress, oldRsrc.virtualAddress);
    EXPECT_EQ(rsrc.pointerToRawData, oldRsrc.pointerToRawData);
    EXPECT_GT(rsrc.virtualSize, 150000u);
    EXPECT_EQ(rsrc.sizeOfRawData, AlignUp(rsrc.virtualSize, after.fileAlignment));
    // The resource directory covers the whole new section.
    EXPECT_EQ(after.dataDirectories[kDirectoryEntryResource].virtualAddress, rsrc.virtualAddress);
    EXPECT_EQ(after.dataDirectories[kDirectoryEntryResource].size, rsrc.virtualSize);

    // .reloc now follows .rsrc directly: at the next SectionAlignment boundary in memory, and
    // right after .rsrc's raw data in the file. Its contents are unchanged.
    EXPECT_EQ(reloc.virtualAddress, AlignUp(rsrc.virtualAddress + rsrc.virtualSize, after.sectionAlignment));
    EXPECT_EQ(reloc.pointerToRawData, rsrc.pointerToRawData + rsrc.sizeOfRawData);
    std::vector<uint8_t> oldRelocs, relocs;
    std::string error;
    ASSERT_TRUE(ReadSection(w.template_, before, ".reloc", &oldRelocs, &error));
    ASSERT_TRUE(ReadSection(w.file, after, ".reloc", &relocs, &error));
    EXPECT_EQ(relocs, oldRelocs);
    const PeDataDirectory& oldDirectory = before.dataDirectories[kDirectoryEntryBaseReloc];
    const PeDataDirectory& directory = after.dataDirectories[kDirectoryEntryBaseReloc];
    // The relocation directory keeps its offset inside .reloc and its size, so it moves by as much
    // as the section does.
    EXPECT_EQ(directory.virtualAddress - reloc.virtualAddress,
              oldDirectory.virtualAddress - oldReloc.virtualAddress);
    EXPECT_EQ(directory.size, oldDirectory.size);

    // SizeOfImage now ends at .reloc, and SizeOfInitializedData changes by the growth of .rsrc's
    // raw data. The timestamp is zeroed, and the checksum is recomputed over the new file.
    EXPECT_EQ(after.sizeOfImage, AlignUp(reloc.virtualAddress + reloc.virtualSize, after.sectionAlignment));
    EXPECT_EQ(after.sizeOfInitializedData,
              before.sizeOfInitializedData + rsrc.sizeOfRawData - oldRsrc.sizeOfRawData);
    EXPECT_EQ(after.timeDateStamp, 0u);
    EXPECT_EQ(after.checkSum, PeChecksum(w.file, after.optionalHeaderOffset + kOptionalCheckSum));
    // No bytes follow .reloc.
    EXPECT_EQ(w.file.size(), reloc.pointerToRawData + reloc.sizeOfRawData);

    // With the fields above blanked, the headers are the template's.
    std::vector<uint8_t> oldHeaders(w.template_.begin(), w.template_.begin() + before.sizeOfHeaders);
    std::vector<uint8_t> headers(w.file.begin(), w.file.begin() + after.sizeOfHeaders);
    for (std::vector<uint8_t>* h : {&oldHeaders, &headers}) {
      // Offsets come from the template because the headers keep their layout. Only the resource
      // entry's size and the relocation entry's address are blanked, so the resource address and
      // the relocation size must match as they are.
      for (uint32_t field :
           {before.coffHeaderOffset + kCoffTimeDateStamp,
            before.optionalHeaderOffset + kOptionalSizeOfInitializedData,
            before.optionalHeaderOffset + kOptionalSizeOfImage,
            before.optionalHeaderOffset + kOptionalCheckSum,
            before.dataDirectoryOffset + 8 * kDirectoryEntryResource + 4,
            before.dataDirectoryOffset + 8 * kDirectoryEntryBaseReloc,
            oldRsrc.headerOffset + kSectionVirtualSize, oldRsrc.headerOffset + kSectionSizeOfRawData,
            oldReloc.headerOffset + kSectionVirtualAddress,
            oldReloc.headerOffset + kSectionPointerToRawData}) {
        Put32(&(*h)[field], 0);
      }
    }
    EXPECT_EQ(headers, oldHeaders);
  }
}

TEST(PeWriter, SameResourcesGiveTheSameBytes) {
  Written w;
  if (!Write(32, &w)) SKIP_WITHOUT(w.template_);
  // Reversing the list must not change a single byte, because the writer sorts and the output
  // depends only on which resources are given.
  std::vector<Resource> reversed(w.resources.rbegin(), w.resources.rend());
  std::vector<uint8_t> again;
  std::string error;
  ASSERT_TRUE(WritePeResources(w.template_, reversed, &again, &error)) << error;
  EXPECT_EQ(again, w.file);
  // The output is itself a fit template, and rewriting it changes nothing.
  ASSERT_TRUE(WritePeResources(w.file, w.after.resources, &again, &error)) << error;
  EXPECT_EQ(again, w.file);
}

TEST(PeWriter, SortsNamedEntriesByCodeUnitsThenIds) {
  const std::vector<uint8_t> fixture = LoadFixture(64);
  SKIP_WITHOUT(fixture);
  std::vector<Resource> resources;
  // Sizes come from language % 17: 16 bytes for 1036, 13 for 1033 and none for 0.
  auto add = [&](ResourceName type, ResourceName name, uint16_t language) {
    resources.push_back(MakeResource(std::move(type), std::move(name), language, Pattern(language % 17, 0)));
  };
  using R = ResourceName;
  add(R::Name(u"PATCH"), R::Id(105), 1036);
  add(R::Name(u"\u00C9T\u00C9"), R::Id(1), 1036);
  add(R::Name(u"img"), R::Id(1), 1036);
  add(R::Name(u"IMGX"), R::Id(1), 1036);
  add(R::Name(u"IMG"), R::Id(10401), 1036);
  add(R::Name(u"IMG"), R::Id(401), 1036);
  add(R::Name(u"IMG"), R::Id(401), 1033);
  add(R::Name(u"IMG"), R::Name(u"b"), 1036);
  add(R::Name(u"IMG"), R::Name(u"B"), 1036);
  add(R::Name(u"PATCH"), R::Id(104), 1036);
  add(R::Id(24), R::Id(2), 0);
  add(R::Id(3), R::Id(1), 0);
  add(R::Id(10), R::Id(1), 0);

  std::vector<uint8_t> file;
  PeImage image;
  std::string error;
  ASSERT_TRUE(WritePeResources(fixture, resources, &file, &error)) << error;
  ASSERT_TRUE(ReadPeImage(file, &image, &error)) << error;
  // Names compare by UTF-16 code unit with no case folding. So 'B' (0x42) comes before 'b' (0x62),
  // the prefix 'IMG' before 'IMGX', 'PATCH' before 'img', and 'É' (0x00C9) after all of ASCII.
  // Within a type, named entries precede ids, and ids and languages ascend numerically.
  const std::vector<std::string> expected = {
      "IMG/B/1036",  "IMG/b/1036",     "IMG/401/1033",   "IMG/401/1036", "IMG/10401/1036",
      "IMGX/1/1036", "PATCH/104/1036", "PATCH/105/1036", "img/1/1036",   "ÉTÉ/1/1036",
      "3/1/0",       "10/1/0",         "24/2/0"};
  EXPECT_EQ(ResourceKeys(image.resources), expected);
  const uint32_t root = FindSection(image, ".rsrc")->pointerToRawData;
  EXPECT_EQ(Get16(&file[root + 12]), 5);  // named types
  EXPECT_EQ(Get16(&file[root + 14]), 3);  // types by id
}

TEST(PeWriter, RefusesTemplatesItCannotRewrite) {
  const std::vector<uint8_t> fixture = LoadFixture(32);
  SKIP_WITHOUT(fixture);
  PeImage image;
  std::string error;
  ASSERT_TRUE(ReadPeImage(fixture, &image, &error)) << error;
  const uint32_t directories = image.dataDirectoryOffset;
  const uint32_t rsrcRva = FindSection(image, ".rsrc")->virtualAddress;
  const uint32_t relocBlock = FindSection(image, ".reloc")->pointerToRawData;
  ASSERT_EQ(image.dataDirectories[kDirectoryEntryBaseReloc].virtualAddress,
            FindSection(image, ".reloc")->virtualAddress);
  auto put32 = [](uint32_t offset, uint32_t value) {
    return [=](std::vector<uint8_t>& f) { Put32(&f[offset], value); };
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> mutate;
    const char* reason;
  };
  // Each case damages one field of a fresh copy. A certificate table entry marks the file as
  // signed, and a nonzero PointerToSymbolTable (COFF +8) adds a symbol table. Other cases move the
  // resource directory to 0 or 16 bytes into .rsrc, or zero the relocation directory so .reloc no
  // longer holds it. The first relocation block is pointed at .rsrc or given size 4, less than its
  // 8-byte header. Directory 6, the debug directory, is made to start in .rsrc or to run into it.
  const std::vector<Case> cases = {
      {"appended data", [](std::vector<uint8_t>& f) { f.push_back(0); }, "1 bytes after its last section"},
      {"signed", put32(directories + 8 * kDirectoryEntrySecurity, static_cast<uint32_t>(fixture.size())),
       "signed"},
      {"symbol table", put32(image.coffHeaderOffset + 8, 0x400), "symbol table"},
      {"no resources", put32(directories + 8 * kDirectoryEntryResource, 0), "no resource directory"},
      {"resources inside a section", put32(directories + 8 * kDirectoryEntryResource, rsrcRva + 16),
       "does not start a section"},
      {"a section after .rsrc that is not the relocations",
       put32(directories + 8 * kDirectoryEntryBaseReloc, 0),
       "section .reloc is not before the resource section"},
      {"a fixup in .rsrc", put32(relocBlock, rsrcRva), "patches the resource section"},
      {"a malformed relocation block", put32(relocBlock + 4, 4), "malformed"},
      {"a debug directory at the start of .rsrc", put32(directories + 8 * 6, rsrcRva),
       "data directory 6 reaches"},
      {"a debug directory reaching .rsrc",
       [&](std::vector<uint8_t>& f) {
         // Starting 16 bytes before .rsrc with a size of 28, the directory ends 12 bytes inside
         // it.
         Put32(&f[directories + 8 * 6], rsrcRva - 16);
         Put32(&f[directories + 8 * 6 + 4], 28);
       },
       "data directory 6 reaches"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = fixture;
    c.mutate(file);
    std::vector<uint8_t> out;
    // Cleared so that a message left by an earlier case cannot satisfy the check.
    error.clear();
    // The resource list is the unmodified template's, so only the damaged file can cause the
    // refusal.
    EXPECT_FALSE(WritePeResources(file, image.resources, &out, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(PeWriter, RefusesResourcesTheDirectoryCannotHold) {
  std::vector<uint8_t> section;
  std::string error;
  const Resource one = MakeResource(ResourceName::Name(u"PATCH"), ResourceName::Id(104), 1036, {1, 2});
  EXPECT_FALSE(BuildResourceSection({one, one}, 0x1000, &section, &error));
  EXPECT_NE(error.find("PATCH/104 language 1036 is given twice"), std::string::npos) << error;

  // A name's length is stored in 16 bits, so 70000 code units cannot be written.
  const Resource longName =
      MakeResource(ResourceName::Name(std::u16string(70000, u'A')), ResourceName::Id(1), 0, {});
  EXPECT_FALSE(BuildResourceSection({longName}, 0x1000, &section, &error));
  EXPECT_NE(error.find("longer than 65535"), std::string::npos) << error;

  // A section placed at RVA 0xFFFFFFF0 would end past the 32-bit address space.
  EXPECT_FALSE(BuildResourceSection({one}, 0xFFFFFFF0, &section, &error));
  EXPECT_NE(error.find("past 4 GiB"), std::string::npos) << error;
}

TEST(PeWriter, OverwritesSectionBytesAndTheChecksum) {
  std::vector<uint8_t> file = LoadFixture(32);
  SKIP_WITHOUT(file);
  PeImage image;
  PeLocation block;
  std::string error;
  ASSERT_TRUE(ReadPeImage(file, &image, &error)) << error;
  ASSERT_TRUE(FindInSection(file, image, ".data", BlockMarker(), &block, &error)) << error;
  const std::vector<uint8_t> bytes = Pattern(70, 9);
  // The checksum must change along with the bytes, and must equal PeChecksum over the new file.
  const uint32_t oldCheckSum = image.checkSum;
  ASSERT_TRUE(OverwriteSectionBytes(&file, block.fileOffset, bytes, &error)) << error;
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.begin() + block.fileOffset));
  ASSERT_TRUE(ReadPeHeaders(file, &image, &error)) << error;
  EXPECT_NE(image.checkSum, oldCheckSum);
  EXPECT_EQ(image.checkSum, PeChecksum(file, image.optionalHeaderOffset + kOptionalCheckSum));

  const PeSection& data = *FindSection(image, ".data");
  const std::vector<uint8_t> unchanged = file;
  // Offset 0 lies in the headers, not in a section. 69 bytes before the end of .data's virtual
  // size leaves one of the 70 bytes outside it. 0xFFFFFFF0 lies past the end of the file.
  for (uint32_t offset : {0u, data.pointerToRawData + data.virtualSize - 69, 0xFFFFFFF0u}) {
    EXPECT_FALSE(OverwriteSectionBytes(&file, offset, bytes, &error)) << offset;
    EXPECT_NE(error.find("do not lie inside one section"), std::string::npos) << error;
  }
  // Refused overwrites leave every byte of the file as it was.
  EXPECT_EQ(file, unchanged);
}

}  // namespace
