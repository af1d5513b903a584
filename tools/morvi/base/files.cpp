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

bool ReadFileEnds(const std::string& path, size_t headLimit, size_t tailLimit, std::vector<uint8_t>* head,
                  std::vector<uint8_t>* tail) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  head->resize(headLimit);
  file.read(reinterpret_cast<char*>(head->data()), static_cast<std::streamsize>(headLimit));
  head->resize(static_cast<size_t>(file.gcount()));
  tail->clear();
  if (file.bad()) return false;
  if (head->size() < headLimit) return true;  // the whole file
  // The last bytes, which may overlap the head's when the file is short.
  tail->resize(tailLimit);
  if (!file.seekg(-static_cast<std::streamoff>(tailLimit), std::ios::end)) return false;
  file.read(reinterpret_cast<char*>(tail->data()), static_cast<std::streamsize>(tailLimit));
  return static_cast<size_t>(file.gcount()) == tailLimit;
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
