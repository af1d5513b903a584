// pe_tool: the PE reader and writer as a command, for the checks by other
// programs in check_pe_readers.sh.
//   pe_tool list FILE
//     one line per resource, in directory order:
//     TYPE NAME LANGUAGE CODEPAGE SIZE FNV1A (names in UTF-8, the hash in hex)
//   pe_tool write TEMPLATE ICO OUT
//     TEMPLATE with a quiz's resources added: "PATCH" 104 (70 bytes, also
//     written over the template's 70-byte block, found by its marker) and
//     105, "IMG" 401 and 10401, RT_RCDATA 402, icon group 1 from ICO, and a
//     French-only version information.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "icon_group.h"
#include "pe_image.h"
#include "pe_writer.h"
#include "version_info.h"

namespace {

// French (France), the language of every resource this tool adds.
constexpr uint16_t kFrench = 0x040C;
// The start of the fixture's 70-byte block. The trailing NUL is dropped where the search pattern
// is built.
constexpr char kBlockMarker[] = "MORVI-PE-FIXTURE-BLOCK";

// Succeeds when the stream is still good or stopped at end of file. A file that fails to open
// leaves the stream failed, so the result is false.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

// 32-bit FNV-1a, with offset basis 0x811C9DC5 and prime 16777619. An empty resource prints
// 811c9dc5.
uint32_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint32_t hash = 2166136261u;
  for (uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
  return hash;
}

// Each byte is seed + 7 i modulo 256, so seed 0x31 gives 0x31, 0x38, 0x3F. Unlike the test helper
// of the same name, it has no 251-step shift.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

Resource Make(ResourceName type, uint16_t id, std::vector<uint8_t> bytes) {
  Resource resource;
  resource.type = std::move(type);
  resource.name = ResourceName::Id(id);
  resource.language = kFrench;
  resource.bytes = std::move(bytes);
  return resource;
}

int List(const std::string& path) {
  std::vector<uint8_t> file;
  PeImage image;
  std::string error;
  // If ReadFile fails, the error text stays empty, hence the "cannot read" fallback. If the reader
  // fails, its own message is printed.
  if (!ReadFile(path, &file) || !ReadPeImage(file, &image, &error)) {
    std::fprintf(stderr, "pe_tool: %s: %s\n", path.c_str(), error.empty() ? "cannot read" : error.c_str());
    return 1;
  }
  for (const Resource& resource : image.resources) {
    std::printf("%s %s %u %u %zu %08x\n", ResourceNameText(resource.type).c_str(),
                ResourceNameText(resource.name).c_str(), resource.language, resource.codePage,
                resource.bytes.size(), Fnv1a(resource.bytes));
  }
  return 0;
}

// Each step runs only if the previous one succeeded, and the first failure's message is the one
// printed. The block is written over the template's .data before the image is read a second time.
// The resources and headers used afterwards therefore come from the patched file. Then the icon
// group is replaced, the version information is built, the quiz resources are added, and the
// result is written out.
int Write(const std::string& templatePath, const std::string& icoPath, const std::string& outPath) {
  std::vector<uint8_t> file;
  std::vector<uint8_t> ico;
  PeImage image;
  std::string error;
  if (!ReadFile(templatePath, &file) || !ReadFile(icoPath, &ico)) {
    std::fprintf(stderr, "pe_tool: cannot read %s or %s\n", templatePath.c_str(), icoPath.c_str());
    return 1;
  }
  // The same 70 bytes go into .data and into PATCH 104, the pair the fixture program compares when
  // run.
  const std::vector<uint8_t> block = Pattern(70, 0x31);
  const std::vector<uint8_t> marker(kBlockMarker, kBlockMarker + sizeof kBlockMarker - 1);
  PeLocation where;
  std::vector<uint8_t> version;
  const uint16_t number[4] = {1, 2, 3, 4};
  bool ok =
      ReadPeImage(file, &image, &error) && FindInSection(file, image, ".data", marker, &where, &error) &&
      OverwriteSectionBytes(&file, where.fileOffset, block, &error) && ReadPeImage(file, &image, &error) &&
      ReplaceIconGroup(&image.resources, ResourceName::Id(1), ico, &error) &&
      BuildVersionInfo(QuizVersionInfo("Quiz des fêtes", "Un quiz, à jouer", "Société Morvi", number,
                                       {kFrenchWindows1252}),
                       &version, &error);
  if (ok) {
    std::vector<Resource>& resources = image.resources;
    PutResource(&resources, Make(ResourceName::Id(kRtVersion), 1, version));
    PutResource(&resources, Make(ResourceName::Name(u"PATCH"), 104, block));
    PutResource(&resources, Make(ResourceName::Name(u"PATCH"), 105, Pattern(300, 0x50)));
    PutResource(&resources, Make(ResourceName::Name(u"IMG"), 401, Pattern(1001, 0x10)));
    PutResource(&resources, Make(ResourceName::Name(u"IMG"), 10401, Pattern(333, 0x20)));
    PutResource(&resources, Make(ResourceName::Id(kRtRcData), 402, Pattern(4099, 0x30)));
    std::vector<uint8_t> out;
    ok = WritePeResources(file, resources, &out, &error);
    std::ofstream stream(outPath, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A stream failure is reported only when building the file succeeded, so an earlier error is
    // kept.
    if (ok && !stream) error = "cannot write " + outPath, ok = false;
  }
  if (!ok) std::fprintf(stderr, "pe_tool: %s\n", error.c_str());
  return ok ? 0 : 1;
}

}  // namespace

// Exit status is 2 for bad usage, 1 for a failed command and 0 on success.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 4 && args[0] == "write") return Write(args[1], args[2], args[3]);
  std::fprintf(stderr, "usage: pe_tool list FILE | pe_tool write TEMPLATE ICO OUT\n");
  return 2;
}
