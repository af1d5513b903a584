// Zip files read from memory: the central directory listed, one member
// read by name into bytes. Members stored or deflated (the two methods
// office programs and packagers write); one disk, no zip64 (so at most
// 65,534 members of 4 GB), no encryption. What a member inflates to is
// bounded by the caller's limit before anything is allocated, the inflater
// never writes past the size the directory declares, and every member read
// has its CRC-32 checked: damaged or hostile input is an error value, never
// a crash or a runaway allocation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ZipError {
  kNone,
  kNotZip,   // no end of central directory record
  kDamaged,  // a record or a member's data outside the file, or not what it should be
  kSplit,    // spread over several disks, or zip64
  kNoSuchMember,
  kEncrypted,
  kMethod,       // a compression method other than stored and deflated
  kTooLarge,     // a member larger than the caller's limit once read
  kBadData,      // deflated data that does not inflate to the declared size
  kCrcMismatch,  // read whole, but not the bytes the directory's CRC-32 stands for
};

struct ZipMember {
  std::string name;  // as stored: '/' between folders
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t compressedSize = 0;
  uint32_t size = 0;
  uint32_t localOffset = 0;
};

class ZipReader {
 public:
  // Reads the central directory of bytes, which are borrowed: they must
  // outlive the reader.
  ZipError Open(std::string_view bytes);

  // The members in directory order.
  const std::vector<ZipMember>& Members() const { return members_; }
  // The member of exactly that name, or null.
  const ZipMember* Find(std::string_view name) const;

  // The member's bytes: kTooLarge without reading when it is larger than
  // limit, kNoSuchMember when there is none of that name.
  ZipError Read(std::string_view name, size_t limit, std::string* bytes) const;
  ZipError Read(const ZipMember& member, size_t limit, std::string* bytes) const;

 private:
  std::string_view bytes_;
  std::vector<ZipMember> members_;
};

// What a reader says of the error (a catalogue message), member naming the
// member it was reading where there was one, limit the caller's.
std::string ZipErrorText(ZipError error, std::string_view member = {}, size_t limit = 0);
