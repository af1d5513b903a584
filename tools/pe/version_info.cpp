/*
 * Builds the bytes of a version information resource from a VersionInfo. BuildVersionInfo
 * assembles a tree of Block values (the root with the fixed file info, a StringFileInfo with one
 * table per translation, and a VarFileInfo listing the translations), and AppendBlock then writes
 * it out depth first. QuizVersionInfo only fills a VersionInfo and leaves the serialising to
 * BuildVersionInfo.
 */
#include "version_info.h"

#include <cstdio>

#include "pe_bytes.h"
#include "pe_text.h"

namespace {

constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr uint32_t kFixedFileInfoStrucVersion = 0x00010000;
constexpr uint32_t kFileFlagsMask = 0x3F;  // VS_FFI_FILEFLAGSMASK
constexpr uint16_t kBinary = 0;            // wType of a block whose value is binary
constexpr uint16_t kText = 1;              // wType of a block whose value is text

// One block of the tree: wLength, wValueLength, wType, szKey, padding,
// Value, then its children, each after padding to 4 bytes.
struct Block {
  std::u16string key;
  uint16_t type = kText;
  uint16_t valueLength = 0;    // in bytes for binary values, in UTF-16 units for text
  std::vector<uint8_t> value;  // as stored
  std::vector<Block> children;
};

// Pads `out` with zeros to a multiple of 4 bytes. Offsets count from the
// start of the resource, which the resource section aligns.
void PadTo4(std::vector<uint8_t>* out) {
  while (out->size() % 4 != 0) out->push_back(0);
}

// Writes each UTF-16 unit and then a terminating zero unit, so empty text still takes 2 bytes.
void AppendText(std::vector<uint8_t>* out, const std::u16string& text) {
  for (char16_t unit : text) Append16(out, unit);
  Append16(out, 0);
}

// wLength is written as 0 first and patched once the value and all children are out, so it counts
// the block up to the end of its last child. No padding follows the last child.
bool AppendBlock(const Block& block, std::vector<uint8_t>* out, std::string* error) {
  const size_t start = out->size();
  Append16(out, 0);  // wLength, set below
  Append16(out, block.valueLength);
  Append16(out, block.type);
  AppendText(out, block.key);
  // An empty value adds no padding, so a block with no value is followed directly by its first
  // child's padding.
  if (!block.value.empty()) {
    PadTo4(out);
    out->insert(out->end(), block.value.begin(), block.value.end());
  }
  for (const Block& child : block.children) {
    PadTo4(out);
    if (!AppendBlock(child, out, error)) return false;
  }
  const size_t length = out->size() - start;
  // Checked after the children are written, so an oversized child fails inside its own call before
  // its parent checks its total.
  if (length > 0xFFFF) {
    *error = "the version information block " + Utf16ToUtf8(block.key) + " is longer than 65535 bytes";
    return false;
  }
  Put16(&(*out)[start], static_cast<uint16_t>(length));
  return true;
}

bool TextBlock(const std::string& key, const std::string& value, Block* block, std::string* error) {
  std::u16string text;
  if (!Utf8ToUtf16(key, &block->key) || !Utf8ToUtf16(value, &text)) {
    *error = "the version string " + key + " is not UTF-8";
    return false;
  }
  // The count includes the terminating zero and must fit the 16-bit wValueLength.
  if (text.size() + 1 > 0xFFFF) {
    *error = "the version string " + key + " is too long";
    return false;
  }
  // Counts UTF-16 units, not bytes: "1.0" gives 4.
  block->valueLength = static_cast<uint16_t>(text.size() + 1);
  AppendText(&block->value, text);
  return true;
}

std::string VersionText(const uint16_t (&version)[4]) {
  return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) +
         "." + std::to_string(version[3]);
}

}  // namespace

bool BuildVersionInfo(const VersionInfo& info, std::vector<uint8_t>* bytes, std::string* error) {
  Block root;
  root.key = u"VS_VERSION_INFO";
  root.type = kBinary;
  // Thirteen 32-bit fields make a 52-byte value. Version {1,2,3,4} packs into 0x00010002 and
  // 0x00030004. The 0 after the mask is the flags, and the last three are the subtype and the two
  // date words.
  for (uint32_t field : {kFixedFileInfoSignature, kFixedFileInfoStrucVersion,
                         static_cast<uint32_t>(info.fileVersion[0] << 16 | info.fileVersion[1]),
                         static_cast<uint32_t>(info.fileVersion[2] << 16 | info.fileVersion[3]),
                         static_cast<uint32_t>(info.productVersion[0] << 16 | info.productVersion[1]),
                         static_cast<uint32_t>(info.productVersion[2] << 16 | info.productVersion[3]),
                         kFileFlagsMask, 0u, info.fileOs, info.fileType, 0u, 0u, 0u}) {
    Append32(&root.value, field);
  }
  root.valueLength = static_cast<uint16_t>(root.value.size());

  Block stringFileInfo;
  stringFileInfo.key = u"StringFileInfo";
  Block varFileInfo;
  varFileInfo.key = u"VarFileInfo";
  Block translation;
  translation.key = u"Translation";
  translation.type = kBinary;
  for (const VersionTranslation& language : info.translations) {
    char key[9];
    // Each part is at most 0xFFFF, so the key is always 8 hex digits plus the NUL. For example,
    // {0x0409, 1200} gives "040904B0".
    std::snprintf(key, sizeof key, "%04X%04X", language.language, language.codePage);
    Block table;
    // The digits are ASCII, so widening each char gives the UTF-16 key.
    table.key.assign(key, key + 8);
    // Every table repeats all of info.strings in the same order.
    for (const auto& [name, value] : info.strings) {
      Block string;
      if (!TextBlock(name, value, &string, error)) return false;
      table.children.push_back(std::move(string));
    }
    stringFileInfo.children.push_back(std::move(table));
    Append16(&translation.value, language.language);
    Append16(&translation.value, language.codePage);
  }
  // Holds 4 bytes per translation and stays empty when there are none.
  translation.valueLength = static_cast<uint16_t>(translation.value.size());
  varFileInfo.children.push_back(std::move(translation));
  root.children.push_back(std::move(stringFileInfo));
  root.children.push_back(std::move(varFileInfo));

  std::vector<uint8_t> out;
  if (!AppendBlock(root, &out, error)) return false;
  // `bytes` changes only on success and keeps its old contents on any failure.
  bytes->swap(out);
  return true;
}

VersionInfo QuizVersionInfo(const std::string& productName, const std::string& fileDescription,
                            const std::string& companyName, const uint16_t (&version)[4],
                            std::vector<VersionTranslation> translations) {
  VersionInfo info;
  // The file and product versions are always the same.
  for (int i = 0; i < 4; ++i) info.fileVersion[i] = info.productVersion[i] = version[i];
  const std::string text = VersionText(version);
  info.strings = {{"CompanyName", companyName},
                  {"FileDescription", fileDescription},
                  {"FileVersion", text},
                  {"ProductName", productName},
                  {"ProductVersion", text}};
  info.translations = std::move(translations);
  return info;
}
