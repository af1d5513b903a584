// SCORM packages: the zip writer read back by another program's reader
// (Python's zipfile), the manifests, and "morvi build -o QUIZ.zip".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pack/zip_writer.h"
#include "tool_test_support.h"

namespace {

class ZipWriter : public TestFolder {
 protected:
  // What Python's zipfile reads of the archive at path: a line per member
  // (name, date, method, size), "bad NAME" for a member whose CRC fails,
  // and every member written under dir_/out.
  std::string ReadBack(const std::string& path) {
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip()\n"
        "if bad: print('bad', bad)\n"
        "for i in z.infolist(): print(i.filename, i.date_time, i.compress_type, i.file_size)\n"
        "z.extractall(sys.argv[2])\n";
    const std::string scriptPath = Write("read_back.py", script);
    const std::string command =
        "python3 '" + scriptPath + "' '" + path + "' '" + (dir_ / "out").string() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "popen failed";
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    return output;
  }
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST_F(ZipWriter, AnotherReaderFindsEveryMemberWholeInOrderAndDatedTheFixedDay) {
  std::string everyByte;
  for (int i = 0; i < 256 * 3; ++i) everyByte += static_cast<char>(i);
  const std::vector<ZipMember> members = {
      {"imsmanifest.xml", Bytes("<manifest/>\n")},
      {"index.html", Bytes(everyByte)},
      {"empty.txt", {}},
      {"dossier/élève.txt", Bytes("é")},  // a UTF-8 name, read as such only with its flag
  };
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(WriteZipArchive(members, &archive, &error)) << error;
  const std::string path = Write("made.zip", std::string(archive.begin(), archive.end()));
  EXPECT_EQ(ReadBack(path),
            "imsmanifest.xml (1980, 1, 1, 0, 0, 0) 0 12\n"
            "index.html (1980, 1, 1, 0, 0, 0) 0 768\n"
            "empty.txt (1980, 1, 1, 0, 0, 0) 0 0\n"
            "dossier/élève.txt (1980, 1, 1, 0, 0, 0) 0 2\n");
  for (const ZipMember& member : members) {
    EXPECT_EQ(ReadText(dir_ / "out" / std::filesystem::u8path(member.name)),
              std::string(member.bytes.begin(), member.bytes.end()))
        << member.name;
  }

  // A damaged byte of a member's data is found by its CRC.
  std::vector<uint8_t> damaged = archive;
  const std::string html = "index.html";
  const auto at = std::search(damaged.begin(), damaged.end(), html.begin(), html.end());
  ASSERT_NE(at, damaged.end());
  at[static_cast<long>(html.size()) + 100] ^= 1;
  EXPECT_EQ(ReadBack(Write("damaged.zip", std::string(damaged.begin(), damaged.end()))).substr(0, 15),
            "bad index.html\n");
}

TEST_F(ZipWriter, MoreMembersThanAZipCountsAreRefused) {
  std::vector<ZipMember> members(65535, ZipMember{"a", {}});
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(WriteZipArchive(members, &archive, &error)) << error;
  members.push_back({"b", {}});
  EXPECT_FALSE(WriteZipArchive(members, &archive, &error));
  EXPECT_NE(error, "");
}
