// SCORM packages: the zip writer read back by another program's reader
// (Python's zipfile), the manifests, and "morvi build -o QUIZ.zip".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "check/source_check.h"
#include "cli/commands.h"
#include "pack/zip_writer.h"
#include "tool_test_support.h"

namespace {

// The member of the archive at zip, as Python's zipfile reads it; "no
// member" when there is none.
std::string Member(const std::filesystem::path& zip, const std::string& name) {
  // Each member read lands in its own file next to the archive, e.g. quiz.zip.index.html.
  const std::filesystem::path out = zip.string() + "." + name;
  const std::string command =
      "python3 -c 'import sys, zipfile; open(sys.argv[3], "
      "\"wb\").write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' '" +
      zip.string() + "' '" + name + "' '" + out.string() + "' 2>/dev/null";
  // Python's stderr is discarded, so an absent member and an unreadable archive both end as a
  // nonzero exit. Either way this returns "no member".
  if (std::system(command.c_str()) != 0) return "no member";
  return ReadText(out);
}

class ZipWriter : public TestFolder {
 protected:
  // What Python's zipfile reads of the archive at path: a line per member
  // (name, date, method, size), "bad NAME" for a member whose CRC fails,
  // and every member written under dir_/out.
  std::string ReadBack(const std::string& path) {
    // testzip returns the first member whose CRC fails. Printing it before the listing puts "bad
    // NAME" first in the output, and the damaged-archive check reads only that start.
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
    // fgets may return a long line in pieces of up to 255 bytes. Appending each piece rebuilds the
    // line whole. pclose's status is not checked; the text alone is compared.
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
  // Index.html is 768 bytes that run through every byte value three times, which matches the size
  // 768 expected below.
  for (int i = 0; i < 256 * 3; ++i) everyByte += static_cast<char>(i);
  const std::vector<ZipFileToWrite> members = {
      {"imsmanifest.xml", Bytes("<manifest/>\n")},
      {"index.html", Bytes(everyByte)},
      {"empty.txt", {}},
      {"dossier/élève.txt", Bytes("é")},  // a UTF-8 name, read as such only with its flag
  };
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(WriteZipArchive(members, &archive, &error)) << error;
  const std::string path = Write("made.zip", std::string(archive.begin(), archive.end()));
  // Each line holds the name, the date tuple, compress_type and size. In zipfile, type 0 is
  // stored, without compression. Lines follow the order of members. "<manifest/>\n" is 12 bytes
  // and "é" is 2 bytes in UTF-8.
  EXPECT_EQ(ReadBack(path),
            "imsmanifest.xml (1980, 1, 1, 0, 0, 0) 0 12\n"
            "index.html (1980, 1, 1, 0, 0, 0) 0 768\n"
            "empty.txt (1980, 1, 1, 0, 0, 0) 0 0\n"
            "dossier/élève.txt (1980, 1, 1, 0, 0, 0) 0 2\n");
  for (const ZipFileToWrite& member : members) {
    // u8path turns the UTF-8 member name into the extracted file's path on any platform.
    EXPECT_EQ(ReadText(dir_ / "out" / std::filesystem::u8path(member.name)),
              std::string(member.bytes.begin(), member.bytes.end()))
        << member.name;
  }

  // A damaged byte of a member's data is found by its CRC.
  std::vector<uint8_t> damaged = archive;
  const std::string html = "index.html";
  // The first occurrence of "index.html" in the archive is searched for. The expectation below
  // requires that 100 bytes past it falls inside that member's data.
  const auto at = std::search(damaged.begin(), damaged.end(), html.begin(), html.end());
  ASSERT_NE(at, damaged.end());
  // One flipped bit changes the data but not the CRC stored for it, so testzip must report the
  // member.
  at[static_cast<long>(html.size()) + 100] ^= 1;
  // "bad index.html\n" is 15 characters. The listing and extraction output after it are not
  // compared.
  EXPECT_EQ(ReadBack(Write("damaged.zip", std::string(damaged.begin(), damaged.end()))).substr(0, 15),
            "bad index.html\n");
}

TEST_F(ZipWriter, MoreMembersThanAZipCountsAreRefused) {
  // 65535 members, the most a 16-bit count holds, are still written. One more must fail and set a
  // non-empty error.
  std::vector<ZipFileToWrite> members(65535, ZipFileToWrite{"a", {}});
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_TRUE(WriteZipArchive(members, &archive, &error)) << error;
  members.push_back({"b", {}});
  EXPECT_FALSE(WriteZipArchive(members, &archive, &error));
  EXPECT_NE(error, "");
}

namespace {

class ScormPackage : public TestFolder {
 protected:
  // A quiz of two questions after the given top-level lines.
  std::string Quiz(const std::string& name, const std::string& top) {
    // Two fixed questions follow the given top-level lines, so each test varies only the settings.
    return Write(name, top +
                           "\n[[question]]\ntext = \"1/2 = ?\"\nanswer = \"un demi\"\n"
                           "[[question]]\ntext = \"1/4 = ?\"\nanswer = \"un quart\"\n");
  }
};

}  // namespace

TEST_F(ScormPackage, IsTheSamePageWithItsManifestAndTheSameBytesOnEveryBuild) {
  const std::string quiz = Quiz("quiz.toml", "title = \"Fractions\"");
  const std::filesystem::path page = dir_ / "quiz.html", zip = dir_ / "quiz.zip";
  // The same source is built twice, and the extension of the -o name picks a page or a package.
  ASSERT_EQ(RunBuild({quiz, "-o", page.string()}), 0);
  ASSERT_EQ(RunBuild({quiz, "-o", zip.string()}), 0);
  // The package's index.html must equal the standalone page byte for byte.
  EXPECT_EQ(Member(zip, "index.html"), ReadText(page)) << "the SCO is the quiz page, byte for byte";
  // This manifest spells the attribute scormtype. The 2004 manifest checked below spells it
  // scormType.
  EXPECT_NE(Member(zip, "imsmanifest.xml").find("adlcp:scormtype=\"sco\" href=\"index.html\""),
            std::string::npos);

  // Again, and from another folder under another name: the same bytes.
  std::filesystem::create_directories(dir_ / "other");
  // A copy under another name and folder must give identical bytes. So the source's path and file
  // name leave no trace in the package.
  std::filesystem::copy(quiz, dir_ / "other" / "renamed.toml");
  const std::filesystem::path again = dir_ / "other" / "again.zip";
  ASSERT_EQ(RunBuild({(dir_ / "other" / "renamed.toml").string(), "-o", again.string()}), 0);
  EXPECT_EQ(ReadText(again), ReadText(zip));
  // The page made into a package gives the package of its source.
  const std::filesystem::path fromPage = dir_ / "from-page.zip";
  // Building from the produced HTML page gives the same package, so the page carries enough of its
  // source to be built again.
  ASSERT_EQ(RunBuild({page.string(), "-o", fromPage.string()}), 0);
  EXPECT_EQ(ReadText(fromPage), ReadText(zip));

  // SCORM 2004: the same page, another manifest.
  const std::filesystem::path zip2004 = dir_ / "quiz-2004.zip";
  ASSERT_EQ(RunBuild({quiz, "-o", zip2004.string(), "--scorm", "2004"}), 0);
  EXPECT_EQ(Member(zip2004, "index.html"), ReadText(page));
  const std::string manifest = Member(zip2004, "imsmanifest.xml");
  EXPECT_NE(manifest.find("<schemaversion>2004 4th Edition</schemaversion>"), std::string::npos);
  EXPECT_NE(manifest.find("adlcp:scormType=\"sco\" href=\"index.html\""), std::string::npos);
}

TEST_F(ScormPackage, TheManifestHoldsTheQuizsWordsEscapedInUtf8AndItsPassMark) {
  // The title mixes &, <, > and escaped quotes. The author holds a comma and a semicolon, so the
  // escaping of both manifests is exercised.
  const std::string quiz = Quiz("quiz.toml",
                                "title = \"Fractions & <décimaux> \\\"faciles\\\"\"\n"
                                "author = \"Zoé Lefèvre, CM2; école\"\n"
                                "description = \"Réviser l'été\"\n"
                                "pass_mark = 70");
  const struct {
    const char* scorm;
    std::vector<std::string> holds;
  } cases[] = {
      {"1.2",
       {"<title>Fractions &amp; &lt;décimaux&gt; &quot;faciles&quot;</title>",
        "<imsmd:description><imsmd:langstring>Réviser l'été</imsmd:langstring></imsmd:description>",
        "FN:Zoé Lefèvre\\, CM2\\; école", "<adlcp:masteryscore>70</adlcp:masteryscore>"}},
      {"2004",
       {"<title>Fractions &amp; &lt;décimaux&gt; &quot;faciles&quot;</title>",
        "<description><string>Réviser l'été</string></description>", "FN:Zoé Lefèvre\\, CM2\\; école",
        "<imsss:primaryObjective objectiveID=\"passed\" satisfiedByMeasure=\"true\">",
        "<imsss:minNormalizedMeasure>0.70</imsss:minNormalizedMeasure>"}},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.scorm);
    const std::filesystem::path zip = dir_ / (std::string("quiz-") + one.scorm + ".zip");
    ASSERT_EQ(RunBuild({quiz, "-o", zip.string(), "--scorm", one.scorm}), 0);
    const std::string manifest = Member(zip, "imsmanifest.xml");
    for (const std::string& text : one.holds) EXPECT_NE(manifest.find(text), std::string::npos) << text;
  }

  // Without a pass mark, no mastery score.
  const std::string unmarked = Quiz("unmarked.toml", "title = \"Fractions\"");
  for (const char* scorm : {"1.2", "2004"}) {
    const std::filesystem::path zip = dir_ / (std::string("unmarked-") + scorm + ".zip");
    ASSERT_EQ(RunBuild({unmarked, "-o", zip.string(), "--scorm", scorm}), 0);
    const std::string manifest = Member(zip, "imsmanifest.xml");
    // Without pass_mark, neither manifest holds masteryscore or minNormalizedMeasure.
    EXPECT_EQ(manifest.find("masteryscore"), std::string::npos) << scorm;
    EXPECT_EQ(manifest.find("minNormalizedMeasure"), std::string::npos) << scorm;
  }
}

TEST_F(ScormPackage, WhatIsRefusedLeavesNoFile) {
  const std::string quiz = Quiz("quiz.toml", "title = \"Fractions\"");
  const struct {
    std::vector<std::string> args;
    const char* output;
  } cases[] = {
      {{quiz, "-o", (dir_ / "quiz.html").string(), "--scorm", "2004"}, "quiz.html"},
      {{quiz, "-o", (dir_ / "quiz.exe").string(), "--scorm", "1.2"}, "quiz.exe"},
      {{quiz, "-o", (dir_ / "quiz.zip").string(), "--scorm", "2004 3rd"}, "quiz.zip"},
      {{Quiz("over.toml", "pass_mark = 101"), "-o", (dir_ / "over.zip").string()}, "over.zip"},
      {{Quiz("text.toml", "pass_mark = \"70 %\""), "-o", (dir_ / "text.zip").string()}, "text.zip"},
  };
  // The refused cases are --scorm with a .html output, a .exe output, an unknown --scorm value, a
  // pass mark of 101 and a pass mark given as text. Each must exit with 1 and leave no output file
  // behind.
  for (const auto& one : cases) {
    EXPECT_EQ(RunBuild(one.args), 1) << one.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ / one.output)) << one.output;
  }

  // A pass mark of 0 passes every attempt: built, and warned of.
  QuizSource read;
  // pass_mark = 0 is accepted, but a warning whose message names pass_mark must be among the
  // diagnostics.
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(Quiz("zero.toml", "pass_mark = 0"), &read);
  const auto warned = std::find_if(found.begin(), found.end(), [](const Diagnostic& d) {
    return d.severity == Severity::kWarning && d.message.find("pass_mark") != std::string::npos;
  });
  EXPECT_NE(warned, found.end());
  // The warned value is kept as 0, not dropped.
  EXPECT_EQ(read.passMark, 0);
}

TEST_F(ScormPackage, IsReadBackAsItsPageAndKeepsItsPassMark) {
  const std::string quiz = Quiz("quiz.toml", "title = \"Fractions\"\npass_mark = 70");
  for (const char* scorm : {"1.2", "2004"}) {
    SCOPED_TRACE(scorm);
    const std::filesystem::path zip = dir_ / (std::string("quiz-") + scorm + ".zip");
    ASSERT_EQ(RunBuild({quiz, "-o", zip.string(), "--scorm", scorm}), 0);
    // Extracted, then built again: the same package, pass mark included.
    const std::filesystem::path out = dir_ / (std::string("out-") + scorm);
    // RunExtract turns the package back into quiz.toml. The pass mark must come back as a line of
    // its own.
    ASSERT_EQ(RunExtract({zip.string(), "-o", out.string()}), 0);
    EXPECT_NE(ReadText(out / "quiz.toml").find("\npass_mark = 70\n"), std::string::npos);
    const std::filesystem::path again = dir_ / (std::string("again-") + scorm + ".zip");
    ASSERT_EQ(RunBuild({(out / "quiz.toml").string(), "-o", again.string(), "--scorm", scorm}), 0);
    // Rebuilding from the extracted source must give the original package byte for byte, for both
    // SCORM variants.
    EXPECT_EQ(ReadText(again), ReadText(zip));
    // A package made from the package, as from a page.
    const std::filesystem::path remade = dir_ / (std::string("remade-") + scorm + ".zip");
    // A package given as the source rebuilds the same package, as a page does.
    ASSERT_EQ(RunBuild({zip.string(), "-o", remade.string(), "--scorm", scorm}), 0);
    EXPECT_EQ(ReadText(remade), ReadText(zip));
  }

  // A platform that packs the package again, deflating it: still read.
  const std::filesystem::path zip = dir_ / "quiz-1.2.zip", deflated = dir_ / "deflated.zip";
  // Python rewrites every member with ZIP_DEFLATED, as a platform repacking the package might. The
  // size check below proves compression happened, so reading deflated members is exercised.
  const std::string command =
      "python3 -c 'import sys, zipfile\n"
      "src = zipfile.ZipFile(sys.argv[1])\n"
      "with zipfile.ZipFile(sys.argv[2], \"w\", zipfile.ZIP_DEFLATED) as out:\n"
      "  [out.writestr(n, src.read(n)) for n in src.namelist()]' '" +
      zip.string() + "' '" + deflated.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_LT(std::filesystem::file_size(deflated), std::filesystem::file_size(zip));
  const std::filesystem::path fromDeflated = dir_ / "from-deflated.html", page = dir_ / "quiz.html";
  ASSERT_EQ(RunBuild({deflated.string(), "-o", fromDeflated.string()}), 0);
  ASSERT_EQ(RunBuild({quiz, "-o", page.string()}), 0);
  // The page built from the deflated package must equal the page built from the source.
  EXPECT_EQ(ReadText(fromDeflated), ReadText(page));

  // A zip that holds no quiz page is refused, and says so.
  std::vector<uint8_t> archive;
  std::string error;
  // A zip from the same writer that holds only a text file. Extracting it must exit with 1 and
  // write no quiz.toml.
  ASSERT_TRUE(WriteZipArchive({{"notes.txt", Bytes("rien")}}, &archive, &error));
  const std::string other = Write("other.zip", std::string(archive.begin(), archive.end()));
  EXPECT_EQ(RunExtract({other, "-o", (dir_ / "out-other").string()}), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out-other" / "quiz.toml"));
}
