/*
 * Writes a new resource section into a copy of a linked PE template. BuildResourceSection sorts
 * the resources into a type, name, language tree, plans every table, entry, string and data
 * offset, then fills a zeroed buffer. WritePeResources checks the template can be rewritten this
 * way, replaces the resource section's file bytes, moves a base relocation section that follows
 * it, and patches sizes, addresses and the checksum. OverwriteSectionBytes and PutResource are
 * smaller edits to an image and to a resource list.
 */
#include "pe_writer.h"

#include <algorithm>
#include <map>

#include "pe_bytes.h"

namespace {

// IMAGE_RESOURCE_DIRECTORY and its entries, IMAGE_RESOURCE_DATA_ENTRY.
constexpr uint32_t kTableSize = 16;
constexpr uint32_t kEntrySize = 8;
constexpr uint32_t kDataEntrySize = 16;
constexpr uint32_t kHighBit = 0x80000000;
// Each resource's data starts on an 8-byte boundary within the section.
constexpr uint32_t kDataAlignment = 8;
constexpr uint64_t kMaxSectionSize = 0x7FFFFFFF;  // offsets in the tables have 31 bits

// Base relocation types (IMAGE_REL_BASED_xxx) of i386 and x64 images.
constexpr uint16_t kRelBasedAbsolute = 0;  // padding, patches nothing
constexpr uint16_t kRelBasedHighLow = 3;
constexpr uint16_t kRelBasedDir64 = 10;

using LanguageMap = std::map<uint16_t, const Resource*>;
using NameMap = std::map<ResourceName, LanguageMap>;
using TypeMap = std::map<ResourceName, NameMap>;

bool Fail(std::string* error, const std::string& reason) {
  *error = reason;
  return false;
}

// A table of 3 entries takes 16 + 24 = 40 bytes; the name ICON takes 2 + 8 = 10, a 16-bit length
// plus 2 per unit, and an id takes none.
uint64_t TableSize(size_t entries) { return kTableSize + entries * kEntrySize; }
uint64_t StringSize(const ResourceName& key) { return key.named ? 2 + 2 * key.text.size() : 0; }

// Writes tables, their entries and the name strings into the section.
class TableWriter {
 public:
  // `out` must already be sized for the whole section; `strings` is where the first name string
  // goes, and each named Entry advances it.
  TableWriter(std::vector<uint8_t>* out, uint64_t strings) : out_(*out), stringCursor_(strings) {}

  // A table header; its keys come in map order, named ones first.
  template <typename Map>
  bool Header(uint64_t table, const Map& entries, std::string* error) {
    // IsNamed is false for the uint16_t keys of a language map, so this template serves all three
    // levels; the counts must fit the 16-bit fields.
    const size_t named =
        std::count_if(entries.begin(), entries.end(), [](const auto& e) { return IsNamed(e.first); });
    const size_t ids = entries.size() - named;
    if (named > 0xFFFF || ids > 0xFFFF) return Fail(error, "a resource directory table has too many entries");
    Put16(&out_[table + 12], static_cast<uint16_t>(named));
    Put16(&out_[table + 14], static_cast<uint16_t>(ids));
    return true;
  }

  // Entry `index` of the table at `table`: its key (an id, or a name string
  // written at the strings cursor) and what it points to.
  void Entry(uint64_t table, size_t index, const ResourceName& key, uint32_t target) {
    // Strings are packed in the order Entry is called; the caller reserved exactly their total, so
    // they end where the data starts.
    const uint64_t entry = table + kTableSize + index * kEntrySize;
    if (key.named) {
      // Offsets stay under 2^31 because the whole section is capped at kMaxSectionSize.
      Put32(&out_[entry], kHighBit | static_cast<uint32_t>(stringCursor_));
      Put16(&out_[stringCursor_], static_cast<uint16_t>(key.text.size()));
      for (size_t i = 0; i < key.text.size(); ++i) Put16(&out_[stringCursor_ + 2 + 2 * i], key.text[i]);
      stringCursor_ += StringSize(key);
    } else {
      Put32(&out_[entry], key.id);
    }
    // `target` already carries the high bit when it names a subtable.
    Put32(&out_[entry + 4], target);
  }

 private:
  static bool IsNamed(const ResourceName& key) { return key.named; }
  static bool IsNamed(uint16_t) { return false; }  // languages

  std::vector<uint8_t>& out_;
  uint64_t stringCursor_;
};

// A data directory by index, or a default-made one when the image declares fewer.
PeDataDirectory Directory(const PeImage& image, int index) {
  return image.dataDirectories.size() > static_cast<size_t>(index) ? image.dataDirectories[index]
                                                                   : PeDataDirectory();
}

uint32_t VirtualExtent(const PeSection& section) {
  return section.virtualSize != 0 ? section.virtualSize : section.sizeOfRawData;
}

// Checks that every section other than the resource section `resources`
// lies wholly before it, in memory and in the file, except one that holds
// the base relocations and follows it: that one is returned in `moved`.
// Nothing may follow the last section in the file.
bool CheckLayout(const std::vector<uint8_t>& file, const PeImage& image, size_t resources,
                 std::vector<size_t>* moved, std::string* error) {
  const PeSection& rsrc = image.sections[resources];
  const PeDataDirectory relocs = Directory(image, kDirectoryEntryBaseReloc);
  // Starts at the headers and grows to the end of the last raw data, so bytes appended past every
  // section are detected.
  uint64_t fileEnd = image.sizeOfHeaders;
  for (size_t i = 0; i < image.sections.size(); ++i) {
    const PeSection& section = image.sections[i];
    const uint64_t rawEnd = static_cast<uint64_t>(section.pointerToRawData) + section.sizeOfRawData;
    if (section.sizeOfRawData != 0) fileEnd = std::max(fileEnd, rawEnd);
    // A section passes when it ends before the resource section in memory and in the file; one
    // with no raw data is judged in memory only.
    if (i == resources) continue;
    const uint64_t virtualEnd = static_cast<uint64_t>(section.virtualAddress) + VirtualExtent(section);
    const bool before =
        virtualEnd <= rsrc.virtualAddress && (section.sizeOfRawData == 0 || rawEnd <= rsrc.pointerToRawData);
    if (before) continue;
    const bool after =
        section.virtualAddress >= static_cast<uint64_t>(rsrc.virtualAddress) + VirtualExtent(rsrc) &&
        (section.sizeOfRawData == 0 ||
         section.pointerToRawData >= static_cast<uint64_t>(rsrc.pointerToRawData) + rsrc.sizeOfRawData);
    const bool holdsRelocs = relocs.virtualAddress != 0 && relocs.virtualAddress >= section.virtualAddress &&
                             static_cast<uint64_t>(relocs.virtualAddress) + relocs.size <= virtualEnd;
    // Anything else must lie after the resource section, hold the whole base relocation directory,
    // come later in the section table, and be the only such section; it is moved unchanged.
    if (!after || !holdsRelocs || i < resources || !moved->empty()) {
      return Fail(error, "section " + section.name +
                             " is not before the resource section, and only base relocations may follow it");
    }
    moved->push_back(i);
  }
  if (file.size() > fileEnd) {
    return Fail(error, "the template has " + std::to_string(file.size() - fileEnd) +
                           " bytes after its last section (appended data)");
  }
  return true;
}

// Checks that no data directory but those of the resources and base
// relocations reaches `limit`, the resource section's RVA.
bool CheckDirectories(const PeImage& image, uint32_t limit, std::string* error) {
  // Other directories keep their RVAs unpatched, so none may reach the resource section, which
  // changes size, or the moved relocations beyond it.
  for (size_t i = 0; i < image.dataDirectories.size(); ++i) {
    const PeDataDirectory& directory = image.dataDirectories[i];
    if (i == kDirectoryEntryResource || i == kDirectoryEntryBaseReloc || directory.virtualAddress == 0)
      continue;
    if (directory.virtualAddress >= limit ||
        static_cast<uint64_t>(directory.virtualAddress) + directory.size > limit) {
      return Fail(error,
                  "data directory " + std::to_string(i) + " reaches into the resource section or past it");
    }
  }
  return true;
}

// Checks that every fixup of the base relocations patches bytes below
// `limit`, the resource section's RVA: what lies from there on is rewritten
// or moved.
bool CheckFixups(const std::vector<uint8_t>& file, const PeImage& image, uint32_t limit, std::string* error) {
  const PeDataDirectory relocs = Directory(image, kDirectoryEntryBaseReloc);
  if (relocs.virtualAddress == 0) return true;
  const PeSection* holder = nullptr;
  // The last section in table order that holds the whole directory is used.
  for (const PeSection& section : image.sections) {
    if (relocs.virtualAddress >= section.virtualAddress &&
        InRange(SectionLoadedSize(section), relocs.virtualAddress - section.virtualAddress, relocs.size)) {
      holder = &section;
    }
  }
  if (holder == nullptr) return Fail(error, "the base relocations lie outside the sections");
  const uint8_t* blocks =
      file.data() + holder->pointerToRawData + (relocs.virtualAddress - holder->virtualAddress);
  uint32_t offset = 0;
  // Each block is an 8-byte header, page RVA and size, then 16-bit entries with the type in the
  // top 4 bits and the page offset in the low 12. A block shorter than its header or longer than
  // what is left fails; trailing bytes under 8 are ignored.
  while (relocs.size - offset >= 8) {
    const uint32_t page = Get32(blocks + offset);
    const uint32_t blockSize = Get32(blocks + offset + 4);
    if (blockSize < 8 || blockSize > relocs.size - offset)
      return Fail(error, "a base relocation block is malformed");
    for (uint32_t entry = 8; entry + 2 <= blockSize; entry += 2) {
      const uint16_t fixup = Get16(blocks + offset + entry);
      const uint16_t type = fixup >> 12;
      if (type == kRelBasedAbsolute) continue;
      if (type != kRelBasedHighLow && type != kRelBasedDir64) {
        return Fail(error, "base relocation type " + std::to_string(type) + " is not handled");
      }
      // E.g. page 0x3000 with fixup 0xA010 is DIR64 at 0x3010 and ends at 0x3018, which must not
      // pass the resource RVA.
      const uint64_t end = static_cast<uint64_t>(page) + (fixup & 0xFFF) + (type == kRelBasedDir64 ? 8 : 4);
      if (end > limit)
        return Fail(error, "a base relocation patches the resource section or what follows it");
    }
    offset += blockSize;
  }
  return true;
}

void SetField32(std::vector<uint8_t>* file, uint64_t offset, uint32_t value) {
  Put32(&(*file)[offset], value);
}

// The resources by type, name and language, as the section's tables list
// them; false when a name is too long or a resource is given twice.
bool SortIntoTree(const std::vector<Resource>& resources, TypeMap* tree, std::string* error) {
  // The tree keeps pointers into `resources`, so that vector must outlive the tree and stay
  // unchanged while it is used.
  for (const Resource& resource : resources) {
    if (resource.type.text.size() > 0xFFFF || resource.name.text.size() > 0xFFFF) {
      return Fail(error, "a resource name is longer than 65535 code units");
    }
    // operator[] creates the path as needed; a slot already set means one type, name and language
    // appears twice.
    const Resource*& slot = (*tree)[resource.type][resource.name][resource.language];
    if (slot != nullptr) {
      return Fail(error, "resource " + ResourceNameText(resource.type) + "/" +
                             ResourceNameText(resource.name) + " language " +
                             std::to_string(resource.language) + " is given twice");
    }
    slot = &resource;
  }
  return true;
}

}  // namespace

// Data entry RVAs are absolute, so the returned bytes are valid only at `sectionRva`.
bool BuildResourceSection(const std::vector<Resource>& resources, uint32_t sectionRva,
                          std::vector<uint8_t>* section, std::string* error) {
  TypeMap tree;
  if (!SortIntoTree(resources, &tree, error)) return false;

  // Where each part goes: the tables breadth first (types, then each type's
  // names, then each name's languages), the data entries, the strings, the
  // data.
  uint64_t cursor = TableSize(tree.size());
  // E.g. one type, one name, one language and 10 bytes of data: root table 0-24, name table 24-48,
  // language table 48-72, data entry 72-88, no strings, data 88-98, a 98-byte section.
  std::vector<uint64_t> nameTables;
  std::vector<uint64_t> languageTables;
  // Offsets are recorded in the same map order the writing loop visits, so typeIndex and nameIndex
  // find them again.
  for (const auto& [type, names] : tree) {
    nameTables.push_back(cursor);
    cursor += TableSize(names.size());
  }
  for (const auto& [type, names] : tree) {
    for (const auto& [name, languages] : names) {
      languageTables.push_back(cursor);
      cursor += TableSize(languages.size());
    }
  }
  const uint64_t dataEntries = cursor;
  // One data entry per resource, since SortIntoTree made each a distinct leaf.
  cursor += kDataEntrySize * resources.size();
  const uint64_t strings = cursor;
  for (const auto& [type, names] : tree) {
    cursor += StringSize(type);
    for (const auto& [name, languages] : names) cursor += StringSize(name);
  }
  std::vector<uint64_t> data;
  for (const auto& [type, names] : tree) {
    for (const auto& [name, languages] : names) {
      for (const auto& [language, resource] : languages) {
        data.push_back(AlignUp(cursor, kDataAlignment));
        cursor = data.back() + resource->bytes.size();
        // Checked after each resource so the 31-bit table offsets and the uint32_t casts below
        // hold.
        if (cursor > kMaxSectionSize) return Fail(error, "the resources add up to more than 2 GiB");
      }
    }
  }
  // Each data entry stores sectionRva plus an offset, which must fit a 32-bit RVA.
  if (sectionRva + cursor > 0xFFFFFFFFu) return Fail(error, "the resources run past 4 GiB");

  // The buffer starts zeroed, so unused table header fields and alignment gaps stay zero.
  std::vector<uint8_t> out(cursor, 0);
  TableWriter writer(&out, strings);
  if (!writer.Header(0, tree, error)) return false;
  size_t typeIndex = 0;
  size_t nameIndex = 0;
  size_t leaf = 0;
  // Visits keys in the planning order; leaf counts resources in that order to index data entries
  // and data offsets.
  for (const auto& [type, names] : tree) {
    const uint64_t nameTable = nameTables[typeIndex];
    writer.Entry(0, typeIndex++, type, kHighBit | static_cast<uint32_t>(nameTable));
    if (!writer.Header(nameTable, names, error)) return false;
    size_t nameEntry = 0;
    for (const auto& [name, languages] : names) {
      const uint64_t languageTable = languageTables[nameIndex++];
      writer.Entry(nameTable, nameEntry++, name, kHighBit | static_cast<uint32_t>(languageTable));
      if (!writer.Header(languageTable, languages, error)) return false;
      size_t languageEntry = 0;
      for (const auto& [language, resource] : languages) {
        const uint64_t dataEntry = dataEntries + kDataEntrySize * leaf;
        writer.Entry(languageTable, languageEntry++, ResourceName::Id(language),
                     static_cast<uint32_t>(dataEntry));
        // A data entry holds RVA, size and code page; its fourth field stays zero.
        Put32(&out[dataEntry], sectionRva + static_cast<uint32_t>(data[leaf]));
        Put32(&out[dataEntry + 4], static_cast<uint32_t>(resource->bytes.size()));
        Put32(&out[dataEntry + 8], resource->codePage);
        std::copy(resource->bytes.begin(), resource->bytes.end(), out.begin() + data[leaf]);
        ++leaf;
      }
    }
  }
  section->swap(out);
  return true;
}

// Builds a copy of the template `image` whose resource section holds `resources`; `out` is
// replaced only on success.
bool WritePeResources(const std::vector<uint8_t>& image, const std::vector<Resource>& resources,
                      std::vector<uint8_t>* out, std::string* error) {
  PeImage pe;
  if (!ReadPeHeaders(image, &pe, error)) return false;
  if (pe.pointerToSymbolTable != 0 || pe.numberOfSymbols != 0) {
    return Fail(error, "the template has a COFF symbol table: link it stripped (-s)");
  }
  if (Directory(pe, kDirectoryEntrySecurity).virtualAddress != 0) {
    return Fail(error, "the template is signed: sign the written image instead");
  }
  const uint32_t rsrcRva = Directory(pe, kDirectoryEntryResource).virtualAddress;
  if (rsrcRva == 0) return Fail(error, "the template has no resource directory");
  const auto rsrcIt = std::find_if(pe.sections.begin(), pe.sections.end(), [&](const PeSection& section) {
    return section.virtualAddress == rsrcRva;
  });
  if (rsrcIt == pe.sections.end()) return Fail(error, "the resource directory does not start a section");
  const size_t rsrcIndex = rsrcIt - pe.sections.begin();
  const PeSection rsrc = *rsrcIt;
  // The section must have raw data past the headers, with its file and memory starts on their
  // alignments, as the rewritten bytes are laid out from there.
  if (rsrc.sizeOfRawData == 0 || rsrc.pointerToRawData < pe.sizeOfHeaders ||
      rsrc.pointerToRawData % pe.fileAlignment != 0 || rsrc.virtualAddress % pe.sectionAlignment != 0) {
    return Fail(error, "the resource section is not where a linker puts it");
  }
  std::vector<size_t> moved;
  if (!CheckLayout(image, pe, rsrcIndex, &moved, error) || !CheckDirectories(pe, rsrcRva, error) ||
      !CheckFixups(image, pe, rsrcRva, error)) {
    return false;
  }

  std::vector<uint8_t> section;
  if (!BuildResourceSection(resources, rsrcRva, &section, error)) return false;
  const uint32_t resourceSize = static_cast<uint32_t>(section.size());
  // E.g. 0x1234 built bytes with 0x200 file alignment take 0x1400 in the file, while VirtualSize
  // gets the exact 0x1234.
  const uint64_t rawSize = AlignUp(resourceSize, pe.fileAlignment);
  // Copies the headers and every section CheckLayout found before the resource section.
  std::vector<uint8_t> result(image.begin(), image.begin() + rsrc.pointerToRawData);
  result.insert(result.end(), section.begin(), section.end());
  result.resize(rsrc.pointerToRawData + rawSize, 0);
  SetField32(&result, rsrc.headerOffset + kSectionVirtualSize, resourceSize);
  SetField32(&result, rsrc.headerOffset + kSectionSizeOfRawData, static_cast<uint32_t>(rawSize));
  const uint64_t directories = pe.dataDirectoryOffset;
  // Only the directory's size changes; its RVA is the section's start and stays.
  SetField32(&result, directories + 8 * kDirectoryEntryResource + 4, resourceSize);

  // The base relocations follow, their bytes unchanged.
  uint64_t nextRva = AlignUp(static_cast<uint64_t>(rsrcRva) + resourceSize, pe.sectionAlignment);
  // nextRva starts at the first SectionAlignment boundary after the resource data. The relocation
  // section goes there in memory and at the current file end, which is file-aligned since the
  // resource data was padded; its fixups need no change, as CheckFixups kept them below the
  // resource section.
  for (size_t index : moved) {
    const PeSection& relocSection = pe.sections[index];
    // A section without raw data gets a pointer of 0.
    const uint64_t pointer = relocSection.sizeOfRawData != 0 ? result.size() : 0;
    result.insert(result.end(), image.begin() + relocSection.pointerToRawData,
                  image.begin() + relocSection.pointerToRawData + relocSection.sizeOfRawData);
    const uint64_t sectionRva = nextRva;
    const uint32_t relocRva = Directory(pe, kDirectoryEntryBaseReloc).virtualAddress;
    nextRva = AlignUp(nextRva + VirtualExtent(relocSection), pe.sectionAlignment);
    if (nextRva > 0xFFFFFFFFu || result.size() > 0xFFFFFFFFu)
      return Fail(error, "the image grows past 4 GiB");
    SetField32(&result, relocSection.headerOffset + kSectionVirtualAddress,
               static_cast<uint32_t>(sectionRva));
    SetField32(&result, relocSection.headerOffset + kSectionPointerToRawData, static_cast<uint32_t>(pointer));
    // The directory keeps its distance from its section's start under the new section RVA.
    SetField32(&result, directories + 8 * kDirectoryEntryBaseReloc,
               static_cast<uint32_t>(sectionRva + (relocRva - relocSection.virtualAddress)));
  }
  if (nextRva > 0xFFFFFFFFu) return Fail(error, "the image grows past 4 GiB");

  const uint64_t optional = pe.optionalHeaderOffset;
  // The aligned end of the last placed section, or of the resource section when nothing moved.
  SetField32(&result, optional + kOptionalSizeOfImage, static_cast<uint32_t>(nextRva));
  // When the section counts as initialized data, the total changes by the raw size difference,
  // e.g. 0x3000 with the section going from 0x1000 to 0x2200 bytes becomes 0x4200; computed signed
  // so a drop below zero is caught.
  if (rsrc.characteristics & kSectionCntInitializedData) {
    const int64_t initialized =
        static_cast<int64_t>(pe.sizeOfInitializedData) + static_cast<int64_t>(rawSize) - rsrc.sizeOfRawData;
    if (initialized < 0 || initialized > 0xFFFFFFFF)
      return Fail(error, "SizeOfInitializedData does not add up");
    SetField32(&result, optional + kOptionalSizeOfInitializedData, static_cast<uint32_t>(initialized));
  }
  SetField32(&result, pe.coffHeaderOffset + kCoffTimeDateStamp, 0);
  // Computed last, over the finished bytes, with its own field skipped.
  SetField32(&result, optional + kOptionalCheckSum,
             PeChecksum(result, pe.optionalHeaderOffset + kOptionalCheckSum));
  out->swap(result);
  return true;
}

// Copies `bytes` over part of one section's loaded data, such as a place FindInSection reported,
// then refreshes the checksum; the length is unchanged, so no other field needs patching. Ranges
// crossing sections or lying in headers or padding fail.
bool OverwriteSectionBytes(std::vector<uint8_t>* image, uint32_t fileOffset,
                           const std::vector<uint8_t>& bytes, std::string* error) {
  PeImage pe;
  if (!ReadPeHeaders(*image, &pe, error)) return false;
  for (const PeSection& section : pe.sections) {
    if (fileOffset >= section.pointerToRawData &&
        InRange(SectionLoadedSize(section), fileOffset - section.pointerToRawData, bytes.size())) {
      std::copy(bytes.begin(), bytes.end(), image->begin() + fileOffset);
      SetField32(image, pe.optionalHeaderOffset + kOptionalCheckSum,
                 PeChecksum(*image, pe.optionalHeaderOffset + kOptionalCheckSum));
      return true;
    }
  }
  return Fail(error, std::to_string(bytes.size()) + " bytes at file offset " + std::to_string(fileOffset) +
                         " do not lie inside one section's data");
}

// Replaces the resource with the same type, name and language, or appends it, so a list built this
// way never holds the duplicates SortIntoTree rejects.
void PutResource(std::vector<Resource>* resources, Resource resource) {
  for (Resource& existing : *resources) {
    if (existing.type == resource.type && existing.name == resource.name &&
        existing.language == resource.language) {
      existing = std::move(resource);
      return;
    }
  }
  resources->push_back(std::move(resource));
}
