// A quiz's source as one archive (NAME-source.zip): written by
// "morvi extract", read back as a source by the commands, and refused with
// its reason when it is damaged or built to escape its folder or fill the
// disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/zip_reader.h"
#include "cli/commands.h"
#include "pack/zip_writer.h"
#include "tool_test_support.h"

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// An archive of the members, stored, in their order.
std::string Archive(const Members& members) {
  std::vector<ZipFileToWrite> files;
  for (const auto& [name, bytes] : members) files.push_back({name, {bytes.begin(), bytes.end()}});
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(WriteZipArchive(files, &archive, &error)) << error;
  return {archive.begin(), archive.end()};
}

uint32_t Le32(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
         static_cast<uint8_t>(bytes[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

void Put16(std::string* bytes, size_t at, uint16_t value) {
  (*bytes)[at] = static_cast<char>(value);
  (*bytes)[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string* bytes, size_t at, uint32_t value) {
  Put16(bytes, at, static_cast<uint16_t>(value));
  Put16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// The archive with every member but quiz.toml said to be deflated to its
// stored bytes and to inflate to size: what a zip bomb's directory says.
std::string SaidToInflateTo(std::string archive, uint32_t size) {
  const size_t end = archive.size() - 22;
  const uint16_t count = static_cast<uint16_t>(static_cast<uint8_t>(archive[end + 10]) |
                                               static_cast<uint8_t>(archive[end + 11]) << 8);
  size_t at = Le32(archive, end + 16);
  for (uint16_t i = 0; i < count; ++i) {
    const size_t nameSize = static_cast<uint8_t>(archive[at + 28]) | static_cast<uint8_t>(archive[at + 29])
                                                                         << 8;
    if (archive.compare(at + 46, nameSize, "quiz.toml") != 0) {
      const uint32_t local = Le32(archive, at + 42);
      Put16(&archive, at + 10, 8);
      Put32(&archive, at + 24, size);
      Put16(&archive, local + 8, 8);
      Put32(&archive, local + 22, size);
    }
    at += 46 + nameSize;
  }
  return archive;
}

constexpr char kTextQuiz[] =
    "title = \"Animaux\"\n"
    "[[question]]\ntext = \"Il miaule\"\nanswer = \"chat\"\n"
    "[[question]]\ntext = \"Il aboie\"\nanswer = \"chien\"\n";

class SourceArchive : public TestFolder {
 protected:
  // The names of the system's temporary folder, to see that a command left
  // none of its own behind.
  static std::vector<std::string> TemporaryNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("morvi-source", 0) == 0) names.push_back(name);
    }
    return names;
  }
};

}  // namespace

// What extract writes into an archive (and build --with-source beside its
// output) builds, by every command that takes a source, exactly what it
// builds from the folder extract writes.
TEST_F(SourceArchive, ExtractedToAnArchiveBuildsTheSameBytesAsFromAFolder) {
  // The picture sample, with an icon: extract writes the icon before the
  // source, the archive holds it in name order.
  const std::string samples = MORVI_QUIZZES_DIR;
  std::string toml = ReadText(samples + "/formes.toml");
  for (size_t at = toml.find("\"formes/"); at != std::string::npos; at = toml.find("\"formes/", at + 1)) {
    toml.insert(at + 1, samples + "/");
  }
  toml.insert(toml.find("\nmode"), "\nicon = \"" + samples + "/../tests/fixtures/images/grey.ico\"");
  const std::string quiz = Write("formes.toml", toml);
  for (const char* kind : {".exe", ".html"}) {
    SCOPED_TRACE(kind);
    const std::string made = (dir_ / (std::string("made") + kind)).string();
    const std::string zip = (dir_ / (std::string("formes") + kind + "-source.zip")).string();
    const std::filesystem::path folder = dir_ / (std::string("folder") + kind);
    ASSERT_EQ(RunBuild({quiz, "-o", made, "--with-source"}), 0);
    ASSERT_EQ(RunExtract({made, "-o", zip}), 0);
    EXPECT_EQ(ReadText(dir_ / "made-source.zip"), ReadText(zip)) << "build --with-source leaves it beside";
    ASSERT_EQ(RunExtract({made, "-o", folder.string()}), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(zip)) << "an archive, not a folder";

    // The same files, in name order, each as extract writes it.
    const std::string bytes = ReadText(zip);
    ZipReader reader;
    ASSERT_EQ(reader.Open(bytes), ZipError::kNone);
    std::vector<std::string> names;
    for (const ZipMember& member : reader.Members()) {
      std::string content;
      ASSERT_EQ(reader.Read(member, bytes.size(), &content), ZipError::kNone);
      EXPECT_EQ(content, ReadText(folder / member.name)) << member.name;
      names.push_back(member.name);
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    EXPECT_EQ(names.size(), files.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.back(), "quiz.toml");
    if (std::string(kind) == ".exe") {
      EXPECT_EQ(names.front(), "icon.ico");
    }

    // Again from another copy of the quiz: the same bytes.
    const std::string again = (dir_ / "again.zip").string();
    ASSERT_EQ(RunExtract({made, "-o", again}), 0);
    EXPECT_EQ(ReadText(again), bytes);

    for (const char* output : {".exe", ".html"}) {
      SCOPED_TRACE(output);
      const std::string fromZip = (dir_ / (std::string("from-zip") + output)).string();
      const std::string fromFolder = (dir_ / (std::string("from-folder") + output)).string();
      ASSERT_EQ(RunBuild({zip, "-o", fromZip}), 0);
      ASSERT_EQ(RunBuild({(folder / "quiz.toml").string(), "-o", fromFolder}), 0);
      EXPECT_EQ(ReadText(fromZip), ReadText(fromFolder));
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunShow({zip}), 0);
    const std::string shown = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunShow({(folder / "quiz.toml").string()}), 0);
    EXPECT_EQ(shown, testing::internal::GetCapturedStdout());
    EXPECT_NE(shown.find("\"title\": \"Formes et couleurs\""), std::string::npos) << shown;
    // Exported, its files named as in the archive, as from the folder.
    const std::filesystem::path giftOfZip = dir_ / "zip.gift", giftOfFolder = dir_ / "folder.gift";
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunExport({zip, "-o", giftOfZip.string()}), 0);
    ASSERT_EQ(RunExport({(folder / "quiz.toml").string(), "-o", giftOfFolder.string()}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadText(giftOfZip), ReadText(giftOfFolder));
    EXPECT_NE(ReadText(giftOfZip).find("// picture: q01-picture.png\n"), std::string::npos);
  }
}

// Messages about the archive's files name the member, inside the folder
// the quiz was zipped in when it was, never the folder it was unpacked to.
TEST_F(SourceArchive, MessagesPointIntoTheMember) {
  const std::string broken =
      "title = \"Animaux\"\nmode = \"picture\"\n[[question]]\nanswer = \"chat→\"\n"
      "picture = \"chat.png\"\n";
  const struct {
    const char* name;
    Members members;
    std::vector<std::string> said;
  } cases[] = {
      {"top-source.zip",
       {{"quiz.toml", broken}},
       {"@top-source.zip/quiz.toml:4:1: error: question 1: answer: the character U+2192 has no Windows-1252 "
        "form",
        "@top-source.zip/quiz.toml:5:1: error: question 1: picture: @top-source.zip/chat.png cannot be "
        "read"}},
      {"zipped-folder.zip",
       {{"Animaux/quiz.toml", broken}, {"__MACOSX/Animaux/._quiz.toml", "Finder's"}},
       {"@zipped-folder.zip/Animaux/quiz.toml:4:1: error: question 1: answer: the character U+2192",
        "question 1: picture: @zipped-folder.zip/Animaux/chat.png cannot be read"}},
  };
  const std::vector<std::string> before = TemporaryNames();
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    const std::string zip = Write(one.name, Archive(one.members));
    std::vector<std::string> lines;
    for (std::string line : one.said) {
      for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
        line.replace(at, 1, dir_.string() + "/");
      }
      lines.push_back(line);
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunCheck({zip}), 1);
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    for (const std::string& line : lines) EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find("morvi-source"), std::string::npos) << said;

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBuild({zip, "-o", (dir_ / "out.exe").string()}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(lines[0]), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.exe"));
  }
  EXPECT_EQ(TemporaryNames(), before) << "the unpacked sources are gone";
}

// An archive that is no source, or that is damaged, or built to escape
// the folder it is unpacked into or to fill the disk, is refused with its
// reason, and nothing is made or unpacked.
TEST_F(SourceArchive, BadArchivesAreRefusedWithTheirReason) {
  const std::string good = Archive({{"chat.txt", std::string(1100, 'x')}, {"quiz.toml", kTextQuiz}});
  Members many = {{"quiz.toml", kTextQuiz}};
  for (int i = 0; i < 5000; ++i) many.push_back({"f" + std::to_string(i), ""});
  Members large = {{"quiz.toml", kTextQuiz}};
  for (int i = 0; i < 1100; ++i)
    large.push_back({"photo" + std::to_string(i) + ".jpg", std::string(1100, 'x')});
  const struct {
    const char* name;
    std::string bytes;
    const char* said;
    const char* newSaid = nullptr;  // what "morvi new --from" says, when other
  } cases[] = {
      {"none.zip", Archive({{"notes.txt", "rien"}}),
       "this zip file is neither a quiz source (it holds no quiz.toml) nor a SCORM package",
       "this zip file holds no quiz.toml: it is no quiz source"},
      {"two-folders.zip", Archive({{"a/quiz.toml", kTextQuiz}, {"b/chat.png", "x"}}),
       "this zip file is neither a quiz source", "this zip file holds no quiz.toml"},
      {"cut-source.zip", good.substr(0, good.size() - 30),
       "the file is incomplete or damaged (its end is missing)"},
      {"up-source.zip", Archive({{"quiz.toml", kTextQuiz}, {"../evil.txt", "x"}}),
       "the name ../evil.txt would lead out of the folder"},
      {"up-inside-source.zip", Archive({{"quiz.toml", kTextQuiz}, {"images/../../evil.txt", "x"}}),
       "the name images/../../evil.txt would lead out"},
      {"backslash-source.zip", Archive({{"quiz.toml", kTextQuiz}, {"images\\..\\..\\evil.txt", "x"}}),
       "the name images\\..\\..\\evil.txt would lead out"},
      {"absolute-source.zip", Archive({{"quiz.toml", kTextQuiz}, {"/tmp/evil.txt", "x"}}),
       "the name /tmp/evil.txt would lead out"},
      {"drive-source.zip", Archive({{"quiz.toml", kTextQuiz}, {"C:evil.txt", "x"}}),
       "the name C:evil.txt would lead out"},
      {"twice-source.zip", Archive({{"quiz.toml", kTextQuiz}, {"Chat.png", "x"}, {"chat.PNG", "y"}}),
       "chat.PNG is in it twice (perhaps with other capitals)"},
      {"name-source.zip", Archive({{"quiz.toml", kTextQuiz}, {"caf\xE9.png", "x"}}),
       "the name café.png is not UTF-8 text or holds a control character"},
      {"bomb-source.zip", SaidToInflateTo(good, 100u << 20),
       "chat.txt would unpack to far more than any real compression allows"},
      {"many-source.zip", Archive(many), "the archive holds 5001 files, far more than a quiz's source"},
      {"large-source.zip", SaidToInflateTo(Archive(large), 1u << 20),
       "the archive would be larger than 1073741824 bytes once unpacked"},
  };
  const std::vector<std::string> before = TemporaryNames();
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    const std::string zip = Write(std::string("in/") + one.name, one.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBuild({zip, "-o", (dir_ / "out.html").string()}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("morvi: " + zip + ": " + one.said), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out.html"));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunNew({(dir_ / "new").string(), "--from", zip}), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(one.newSaid != nullptr ? one.newSaid : one.said),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "new"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "evil.txt"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "evil.txt"));
  }
  EXPECT_EQ(TemporaryNames(), before);

  // The same honest archive is taken.
  const std::string zip = Write("good-source.zip", good);
  EXPECT_EQ(RunBuild({zip, "-o", (dir_ / "good.html").string()}), 0);
}

// "morvi new --from" and "morvi extract" unpack an archive as it is: its
// quiz.toml at the folder's top, the files it names beside it.
TEST_F(SourceArchive, NewAndExtractUnpackIt) {
  const std::string zip =
      Write("animaux-source.zip",
            Archive({{"Animaux/images/chat.txt", "miaou"}, {"Animaux/quiz.toml", kTextQuiz}}));
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunNew({(dir_ / "new").string(), "--from", zip}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("quiz.toml: 2 questions to edit"), std::string::npos);
  EXPECT_EQ(ReadText(dir_ / "new" / "quiz.toml"), kTextQuiz);
  EXPECT_EQ(ReadText(dir_ / "new" / "images" / "chat.txt"), "miaou");
  // A quiz.toml already there is never replaced.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNew({(dir_ / "new").string(), "--from", zip}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("already there"), std::string::npos);

  ASSERT_EQ(RunExtract({zip, "-o", (dir_ / "out").string()}), 0);
  EXPECT_EQ(ReadText(dir_ / "out" / "quiz.toml"), kTextQuiz);
  EXPECT_EQ(ReadText(dir_ / "out" / "images" / "chat.txt"), "miaou");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunExtract({zip, "-o", (dir_ / "copy.zip").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("is already a quiz's source in one archive"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "copy.zip"));
}
