#include "base/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

template <typename Bytes>
bool ReadAll(const std::string& path, Bytes* bytes, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (file) bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    *error = path + ": cannot be read";
    return false;
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  return ReadAll(path, bytes, error);
}

bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  return ReadAll(path, bytes, error);
}

bool ReadFileHead(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->resize(limit);
  file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(limit));
  bytes->resize(static_cast<size_t>(file.gcount()));
  return !file.bad();
}

bool ReadFileTail(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  const std::streamoff start =
      size > static_cast<std::streamoff>(limit) ? size - static_cast<std::streamoff>(limit) : 0;
  if (size < 0 || !file.seekg(start)) return false;
  bytes->resize(static_cast<size_t>(size - start));
  file.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  return static_cast<size_t>(file.gcount()) == bytes->size();
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  const std::string temporary = path + ".morvi-tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file) file.flush();
    if (!file) {
      file.close();
      std::remove(temporary.c_str());
      *error = path + ": cannot be written";
      return false;
    }
  }
  if (!RenameReplacing(temporary, path)) {
    std::remove(temporary.c_str());
    *error = path + ": cannot be written";
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  return WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

std::string LowerCaseExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}
