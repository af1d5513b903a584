#include "tool_test_support.h"

#include <fstream>
#include <sstream>

#include "messages/messages.h"

namespace {

void Put(std::string& out, int at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(at + i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace

int BmpStride(int width) { return (width * 3 + 3) / 4 * 4; }

std::string Bmp24(int width, int height, char fill) {
  const int size = kBmpPixelsAt + BmpStride(width) * height;
  std::string out(static_cast<size_t>(size), fill);
  out[0] = 'B';
  out[1] = 'M';
  Put(out, 2, static_cast<uint32_t>(size), 4);
  Put(out, 6, 0, 4);
  Put(out, 10, kBmpPixelsAt, 4);
  Put(out, 14, 40, 4);  // the size of the info header
  Put(out, 18, static_cast<uint32_t>(width), 4);
  Put(out, 22, static_cast<uint32_t>(height), 4);
  Put(out, 26, 1, 2);   // planes
  Put(out, 28, 24, 2);  // bits per pixel
  Put(out, 30, 0, 24);  // no compression, sizes and colours left to the reader
  return out;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void TestFolder::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = std::filesystem::temp_directory_path() /
         ("morvi-test-" + std::string(test->test_suite_name()) + "-" + test->name());
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void TestFolder::TearDown() { std::filesystem::remove_all(dir_); }

std::string TestFolder::Write(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = dir_ / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// The tests of the tool read its messages in English, whatever the
// language of the machine that runs them.
[[maybe_unused]] static const bool kMessagesInEnglish = (SetMessageLanguage(Language::kEnglish), true);
