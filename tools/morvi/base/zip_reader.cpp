#include "base/zip_reader.h"

#include <algorithm>

#include "images/png/png_decoder.h"
#include "messages/messages.h"
#include "package/quiz_package.h"

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr size_t kEndSize = 22;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kMaxCommentSize = 0xFFFF;
constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
// Sizes and offsets of this value in the 32-bit fields say that the real
// ones are in a zip64 record.
constexpr uint32_t kZip64Mark = 0xFFFFFFFF;

uint16_t Le16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint32_t Le32(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(Le16(bytes, at)) | static_cast<uint32_t>(Le16(bytes, at + 2)) << 16;
}

// The end of central directory record: the last place its signature
// stands with the record and its whole comment in the file.
bool FindEnd(std::string_view bytes, size_t* at) {
  if (bytes.size() < kEndSize) return false;
  const size_t lowest =
      bytes.size() - kEndSize > kMaxCommentSize ? bytes.size() - kEndSize - kMaxCommentSize : 0;
  for (size_t i = bytes.size() - kEndSize + 1; i-- > lowest;) {
    if (Le32(bytes, i) == kEndSignature && i + kEndSize + Le16(bytes, i + 20) == bytes.size()) {
      *at = i;
      return true;
    }
  }
  // Some writers leave bytes after the comment: the last signature then.
  for (size_t i = bytes.size() - kEndSize + 1; i-- > lowest;) {
    if (Le32(bytes, i) == kEndSignature) {
      *at = i;
      return true;
    }
  }
  return false;
}

}  // namespace

ZipError ZipReader::Open(std::string_view bytes) {
  bytes_ = bytes;
  members_.clear();
  size_t end = 0;
  if (!FindEnd(bytes, &end)) return ZipError::kNotZip;
  const uint16_t disk = Le16(bytes, end + 4);
  const uint16_t directoryDisk = Le16(bytes, end + 6);
  const uint16_t entriesHere = Le16(bytes, end + 8);
  const uint16_t entries = Le16(bytes, end + 10);
  const uint32_t directorySize = Le32(bytes, end + 12);
  const uint32_t directoryOffset = Le32(bytes, end + 16);
  if (disk != 0 || directoryDisk != 0 || entriesHere != entries || directoryOffset == kZip64Mark ||
      entries == 0xFFFF) {
    return ZipError::kSplit;
  }
  if (directoryOffset > end || directorySize > end - directoryOffset) return ZipError::kDamaged;
  size_t at = directoryOffset;
  const size_t directoryEnd = directoryOffset + size_t{directorySize};
  members_.reserve(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    if (directoryEnd - at < kCentralSize || Le32(bytes, at) != kCentralSignature) return ZipError::kDamaged;
    ZipMember member;
    member.flags = Le16(bytes, at + 8);
    member.method = Le16(bytes, at + 10);
    member.crc = Le32(bytes, at + 16);
    member.compressedSize = Le32(bytes, at + 20);
    member.size = Le32(bytes, at + 24);
    const size_t nameSize = Le16(bytes, at + 28);
    const size_t extraSize = Le16(bytes, at + 30);
    const size_t commentSize = Le16(bytes, at + 32);
    member.localOffset = Le32(bytes, at + 42);
    if (member.compressedSize == kZip64Mark || member.size == kZip64Mark || member.localOffset == kZip64Mark)
      return ZipError::kSplit;
    const size_t recordSize = kCentralSize + nameSize + extraSize + commentSize;
    if (directoryEnd - at < recordSize) return ZipError::kDamaged;
    member.name.assign(bytes.substr(at + kCentralSize, nameSize));
    members_.push_back(std::move(member));
    at += recordSize;
  }
  return ZipError::kNone;
}

const ZipMember* ZipReader::Find(std::string_view name) const {
  const auto found =
      std::find_if(members_.begin(), members_.end(), [&](const ZipMember& m) { return m.name == name; });
  return found != members_.end() ? &*found : nullptr;
}

ZipError ZipReader::Read(std::string_view name, size_t limit, std::string* bytes) const {
  const ZipMember* member = Find(name);
  if (member == nullptr) return ZipError::kNoSuchMember;
  return Read(*member, limit, bytes);
}

// The local header repeats what the directory says; only its name and
// extra field sizes are taken from it, to find the data. The directory's
// sizes and CRC are the ones trusted (a member written with a data
// descriptor has zeros in its local header).
ZipError ZipReader::Read(const ZipMember& member, size_t limit, std::string* bytes) const {
  bytes->clear();
  if ((member.flags & kFlagEncrypted) != 0) return ZipError::kEncrypted;
  if (member.method != kMethodStored && member.method != kMethodDeflated) return ZipError::kMethod;
  if (member.size > limit) return ZipError::kTooLarge;
  const size_t at = member.localOffset;
  if (bytes_.size() < kLocalSize || at > bytes_.size() - kLocalSize || Le32(bytes_, at) != kLocalSignature)
    return ZipError::kDamaged;
  const size_t dataAt = at + kLocalSize + Le16(bytes_, at + 26) + Le16(bytes_, at + 28);
  if (dataAt > bytes_.size() || member.compressedSize > bytes_.size() - dataAt) return ZipError::kDamaged;
  const std::string_view data = bytes_.substr(dataAt, member.compressedSize);
  if (member.method == kMethodStored) {
    if (member.compressedSize != member.size) return ZipError::kDamaged;
    bytes->assign(data);
  } else {
    bytes->resize(member.size);
    if (!PngInflateRaw(reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                       reinterpret_cast<uint8_t*>(bytes->data()), bytes->size())) {
      bytes->clear();
      return ZipError::kBadData;
    }
  }
  if (PackageCrc(0, reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()) != member.crc) {
    bytes->clear();
    return ZipError::kCrcMismatch;
  }
  return ZipError::kNone;
}

std::string ZipErrorText(ZipError error, std::string_view member, size_t limit) {
  switch (error) {
    case ZipError::kNone: break;
    case ZipError::kNotZip: return Say(Msg::kZipNotZip);
    case ZipError::kDamaged: return Say(Msg::kZipDamaged);
    case ZipError::kSplit: return Say(Msg::kZipSplit);
    case ZipError::kNoSuchMember: return Say(Msg::kZipNoMember, {{"file", member}});
    case ZipError::kEncrypted: return Say(Msg::kZipEncrypted, {{"file", member}});
    case ZipError::kMethod: return Say(Msg::kZipMethod, {{"file", member}});
    case ZipError::kTooLarge: return Say(Msg::kZipTooLarge, {{"file", member}, {"limit", limit}});
    case ZipError::kBadData: return Say(Msg::kZipBadData, {{"file", member}});
    case ZipError::kCrcMismatch: return Say(Msg::kZipCrcMismatch, {{"file", member}});
  }
  return {};
}
