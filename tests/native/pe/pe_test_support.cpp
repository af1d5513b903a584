/*
 * Helpers shared by the PE tests. They read files and the built fixtures, turn resources into
 * TYPE/NAME/LANGUAGE keys for comparison, and build resources with reproducible contents.
 */
#include "pe_test_support.h"

#include <fstream>
#include <iterator>

namespace {

constexpr uint16_t kFrench = 0x040C;

}  // namespace

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields no bytes rather than an error. SKIP_WITHOUT then treats it
  // as a missing fixture.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PE_FIXTURE_DIR and PE_SOURCE_DIR come from the build as string literals.
std::string FixturePath(const std::string& name) { return std::string(PE_FIXTURE_DIR) + "/" + name; }
std::string SourcePath(const std::string& name) { return std::string(PE_SOURCE_DIR) + "/" + name; }

std::vector<uint8_t> LoadFixture(int bits) {
  return ReadBytes(FixturePath("fixture" + std::to_string(bits) + ".exe"));
}

std::vector<uint8_t> BlockMarker() {
  // Built through a std::string, so the literal's terminating NUL is not part of the 22-byte
  // marker.
  const std::string marker = "MORVI-PE-FIXTURE-BLOCK";
  return std::vector<uint8_t>(marker.begin(), marker.end());
}

std::vector<std::string> ResourceKeys(const std::vector<Resource>& resources) {
  std::vector<std::string> keys;
  for (const Resource& resource : resources) {
    keys.push_back(ResourceNameText(resource.type) + "/" + ResourceNameText(resource.name) + "/" +
                   std::to_string(resource.language));
  }
  return keys;
}

// The named type comes first, then types by ascending id. Names and languages also ascend within
// each type, which is the order the reader returns.
std::vector<std::string> FixtureResourceKeys() {
  return {"NOTE/GREETING/1033",
          "1/1/1036",  // the hand cursor
          "3/1/1036",           "3/2/1036",     "3/3/1036",     "5/1001/1033", "5/1001/1036", "12/1003/1036",
          "14/1/1036",          "14/1004/1036", "14/1005/1036", "16/1/1036",   "24/1/1036"};
}

Resource MakeResource(ResourceName type, ResourceName name, uint16_t language, std::vector<uint8_t> bytes) {
  Resource resource;
  resource.type = std::move(type);
  resource.name = std::move(name);
  resource.language = language;
  resource.bytes = std::move(bytes);
  return resource;
}

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  // The i / 251 term shifts the 13-step sequence by one every 251 bytes. As a result, byte i and
  // byte i + 256 always differ. With seed 1, the sequence starts 1, 14, 27.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13 + i / 251);
  return bytes;
}

std::vector<Resource> QuizResources() {
  const ResourceName patch = ResourceName::Name(u"PATCH");
  const ResourceName img = ResourceName::Name(u"IMG");
  const ResourceName rcData = ResourceName::Id(kRtRcData);
  // The sizes cover the edge cases: a one-byte resource, an empty one and a 150000-byte one.
  return {MakeResource(patch, ResourceName::Id(104), kFrench, Pattern(70, 1)),
          MakeResource(patch, ResourceName::Id(105), kFrench, Pattern(517, 2)),
          MakeResource(img, ResourceName::Id(401), kFrench, Pattern(3001, 3)),
          MakeResource(img, ResourceName::Id(10401), kFrench, Pattern(1, 4)),
          MakeResource(rcData, ResourceName::Id(402), kFrench, Pattern(150000, 5)),
          MakeResource(rcData, ResourceName::Id(10402), kFrench, {})};
}
