#include "pack/zip_writer.h"

#include <limits>

#include "messages/messages.h"
#include "package/quiz_package.h"

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint16_t kVersionStored = 10;  // 1.0: stored members, no folders of their own
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kUtf8NamesFlag = 1 << 11;
// 1980-01-01 00:00:00, the first day a zip's MS-DOS date can say: members
// are dated by no clock, so that the same members give the same archive.
constexpr uint16_t kFixedTime = 0;
constexpr uint16_t kFixedDate = (0 << 9) | (1 << 5) | 1;
constexpr uint64_t kMost32 = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kMost16 = std::numeric_limits<uint16_t>::max();

void Put16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

// What the local and the central header of a member have in common, from
// "version needed" to "extra field length".
void PutCommonFields(std::vector<uint8_t>* out, const ZipFileToWrite& member, uint32_t crc) {
  bool ascii = true;
  for (const char c : member.name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  Put16(out, kVersionStored);
  Put16(out, ascii ? 0 : kUtf8NamesFlag);
  Put16(out, kMethodStored);
  Put16(out, kFixedTime);
  Put16(out, kFixedDate);
  Put32(out, crc);
  Put32(out, static_cast<uint32_t>(member.bytes.size()));  // stored: as large as it is
  Put32(out, static_cast<uint32_t>(member.bytes.size()));
  Put16(out, static_cast<uint16_t>(member.name.size()));
  Put16(out, 0);
}

}  // namespace

bool WriteZipArchive(const std::vector<ZipFileToWrite>& members, std::vector<uint8_t>* archive,
                     std::string* error) {
  if (members.size() > kMost16) {
    *error = Say(Msg::kZipArchiveTooLarge);
    return false;
  }
  std::vector<uint8_t> out, directory;
  for (const ZipFileToWrite& member : members) {
    if (member.name.size() > kMost16 || member.bytes.size() >= kMost32 || out.size() >= kMost32) {
      *error = Say(Msg::kZipArchiveTooLarge);
      return false;
    }
    const uint32_t crc = PackageCrc(0, member.bytes.data(), member.bytes.size());
    const uint32_t offset = static_cast<uint32_t>(out.size());
    Put32(&out, kLocalHeaderSignature);
    PutCommonFields(&out, member, crc);
    out.insert(out.end(), member.name.begin(), member.name.end());
    out.insert(out.end(), member.bytes.begin(), member.bytes.end());

    Put32(&directory, kCentralHeaderSignature);
    Put16(&directory, kVersionStored);  // made by: MS-DOS attributes, version 1.0
    PutCommonFields(&directory, member, crc);
    Put16(&directory, 0);  // comment length
    Put16(&directory, 0);  // disk number
    Put16(&directory, 0);  // internal attributes
    Put32(&directory, 0);  // external attributes
    Put32(&directory, offset);
    directory.insert(directory.end(), member.name.begin(), member.name.end());
  }
  if (out.size() + directory.size() >= kMost32) {
    *error = Say(Msg::kZipArchiveTooLarge);
    return false;
  }
  const uint32_t directoryAt = static_cast<uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  Put32(&out, kEndSignature);
  Put16(&out, 0);  // this disk
  Put16(&out, 0);  // the disk the directory starts on
  Put16(&out, static_cast<uint16_t>(members.size()));
  Put16(&out, static_cast<uint16_t>(members.size()));
  Put32(&out, static_cast<uint32_t>(directory.size()));
  Put32(&out, directoryAt);
  Put16(&out, 0);  // comment length
  *archive = std::move(out);
  return true;
}
