// Any bytes as a PE image. The reader must refuse or read them within the
// buffer; whatever it reads, the other functions of the module must take.
// An image the writer accepts is rewritten with its own resources, and the
// result must read back to the same resources, in directory order.
#include <algorithm>
#include <string>
#include <vector>

#include "pe_image.h"
#include "pe_writer.h"

namespace {

bool ByDirectoryOrder(const Resource& a, const Resource& b) {
  if (a.type != b.type) return a.type < b.type;
  if (a.name != b.name) return a.name < b.name;
  return a.language < b.language;
}

bool SameResource(const Resource& a, const Resource& b) {
  return a.type == b.type && a.name == b.name && a.language == b.language && a.codePage == b.codePage &&
         a.bytes == b.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  PeImage image;
  std::string error;
  if (!ReadPeImage(file, &image, &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  PeChecksum(file, image.optionalHeaderOffset + kOptionalCheckSum);
  for (const PeSection& section : image.sections) {
    std::vector<uint8_t> bytes;
    if (!ReadSection(file, image, section.name, &bytes, &error)) __builtin_trap();
    PeLocation found;
    FindInSection(file, image, section.name, {'M', 'Z'}, &found, &error);
  }

  std::vector<uint8_t> written;
  if (!WritePeResources(file, image.resources, &written, &error)) return 0;
  PeImage again;
  if (!ReadPeImage(written, &again, &error)) __builtin_trap();
  std::vector<Resource> expected = image.resources;
  std::stable_sort(expected.begin(), expected.end(), ByDirectoryOrder);
  if (!std::equal(expected.begin(), expected.end(), again.resources.begin(), again.resources.end(),
                  SameResource)) {
    __builtin_trap();
  }
  if (again.checkSum != PeChecksum(written, again.optionalHeaderOffset + kOptionalCheckSum)) __builtin_trap();
  return 0;
}
