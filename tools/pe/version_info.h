// The version information resource (RT_VERSION): a VS_VERSIONINFO block with
// its VS_FIXEDFILEINFO, a StringFileInfo holding one StringTable per
// translation, and a VarFileInfo listing the translations.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct VersionTranslation {
  uint16_t language;
  uint16_t codePage;
};
constexpr VersionTranslation kFrenchWindows1252 = {0x040C, 1252};  // StringTable "040C04E4"
constexpr VersionTranslation kEnglishUnicode = {0x0409, 1200};     // StringTable "040904B0"

constexpr uint32_t kVosNtWindows32 = 0x40004;  // VOS_NT_WINDOWS32
constexpr uint32_t kVftApp = 1;                // VFT_APP

struct VersionInfo {
  uint16_t fileVersion[4] = {};
  uint16_t productVersion[4] = {};
  uint32_t fileOs = kVosNtWindows32;
  uint32_t fileType = kVftApp;
  // Key and value pairs in UTF-8, in this order in every StringTable.
  std::vector<std::pair<std::string, std::string>> strings;
  std::vector<VersionTranslation> translations;
};

// The RT_VERSION bytes, laid out as the resource compiler does: each child
// starts at a multiple of 4 bytes, every wLength counts its block up to the
// end of its last child (no trailing padding), a String's wValueLength
// counts its UTF-16 units with the terminating NUL. FileFlagsMask is
// VS_FFI_FILEFLAGSMASK, the flags, subtype and date are 0. False when a
// string is not UTF-8 or a block outgrows its 16-bit length.
bool BuildVersionInfo(const VersionInfo& info, std::vector<uint8_t>* bytes, std::string* error);

// The version information of a quiz executable: CompanyName,
// FileDescription, FileVersion, ProductName and ProductVersion ("a.b.c.d"
// of `version`), for the given translations.
VersionInfo QuizVersionInfo(const std::string& productName, const std::string& fileDescription,
                            const std::string& companyName, const uint16_t (&version)[4],
                            std::vector<VersionTranslation> translations);
