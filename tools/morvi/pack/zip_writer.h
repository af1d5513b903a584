// Zip archives written the same to the byte for the same members: each
// member stored as it is (the files morvi archives are mostly base64 text of
// packed data, which deflating would barely shrink), every member dated the
// same fixed day, in the order given. Any zip reader opens them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ZipFileToWrite {
  std::string name;  // a path in the archive, '/' between folders; UTF-8
  std::vector<uint8_t> bytes;
};

// The archive of members, in their order; false with a reason when they do
// not fit one (a member or the whole archive of 4 GiB or more, more than
// 65,535 members, a name longer than 65,535 bytes).
bool WriteZipArchive(const std::vector<ZipFileToWrite>& members, std::vector<uint8_t>* archive,
                     std::string* error);
