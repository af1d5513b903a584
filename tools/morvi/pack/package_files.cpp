#include "pack/package_files.h"

#include <algorithm>
#include <filesystem>

#include "base/files.h"
#include "images/picture_bytes.h"
#include "messages/messages.h"
#include "package/quiz_package.h"

namespace {

// A path as a resource script string: forward slashes, quotes doubled.
std::string ScriptString(const std::filesystem::path& path) {
  std::string text;
  for (char c : GenericUtf8Of(std::filesystem::absolute(path))) {
    text += c;
    if (c == '"') text += c;
  }
  return "\"" + text + "\"";
}

}  // namespace

std::string BlockFilePath(const std::string& dir, int index) {
  return Utf8Of(PathOf(dir) / ("block" + std::to_string(index) + ".bin"));
}

bool WriteBlockFiles(const std::string& dir, const PackedQuiz& packed, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(PathOf(dir), code);
  for (int index = 0; index < kQuizBlockCount; ++index) {
    const std::string path = BlockFilePath(dir, index);
    if (!WriteFileAtomically(path, packed.blocks[index], error)) return false;
  }
  return true;
}

bool ReadBlockFiles(const std::string& dir, PackedQuiz* packed, std::string* error) {
  for (int index = 0; index < kQuizBlockCount; ++index) {
    const std::string path = BlockFilePath(dir, index);
    if (!ReadWholeFile(path, &packed->blocks[index], error)) return false;
  }
  if (packed->blocks[0].size() != kLinkBlockSize) {
    *error = Say(Msg::kFileSays, {{"file", BlockFilePath(dir, 0)},
                                  {"message", Say(Msg::kBlock0Size, {{"value", packed->blocks[0].size()},
                                                                     {"limit", kLinkBlockSize}})}});
    return false;
  }
  return true;
}

bool WriteMediaFiles(const std::vector<MediaResource>& media, QuizMode mode, const std::string& dir,
                     std::string* error) {
  std::vector<const MediaResource*> ordered;
  for (const MediaResource& item : media) ordered.push_back(&item);
  std::stable_sort(ordered.begin(), ordered.end(), [](const MediaResource* a, const MediaResource* b) {
    return a->question != b->question ? a->question < b->question : !a->reveal && b->reveal;
  });
  std::string script = "// Made by morvi pack: the quiz's pictures and clips.\n";
  for (const MediaResource* item : ordered) {
    const int id = MediaResourceId(*item);
    const bool clip = IsMediaMode(mode) && !item->reveal;
    const std::filesystem::path file = PathOf(dir) / ((clip ? "clip-" : "picture-") + std::to_string(id) +
                                                      (item->scrambled ? ".img" : ".png"));
    std::vector<uint8_t> stored = item->bytes;
    if (item->scrambled) RotateNibbles(stored.data(), stored.data(), stored.size());
    if (!WriteFileAtomically(Utf8Of(file), stored, error)) return false;
    script += std::to_string(id) + (item->scrambled ? " IMG " : " RCDATA ") + ScriptString(file) + "\n";
  }
  return WriteFileAtomically(Utf8Of(PathOf(dir) / "resources.rc"), script, error);
}
