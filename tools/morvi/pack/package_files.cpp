#include "pack/package_files.h"

#include <filesystem>

#include "base/files.h"
#include "package/quiz_package.h"

std::string BlockFilePath(const std::string& dir, int index) {
  return (std::filesystem::path(dir) / ("block" + std::to_string(index) + ".bin")).string();
}

bool WriteBlockFiles(const std::string& dir, const PackedQuiz& packed, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(dir, code);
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
    *error = BlockFilePath(dir, 0) + ": block 0 must be " + std::to_string(kLinkBlockSize) + " bytes, not " +
             std::to_string(packed->blocks[0].size());
    return false;
  }
  return true;
}
