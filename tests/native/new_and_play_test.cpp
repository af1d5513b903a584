// morvi new and morvi play: what new writes passes check and builds; play
// opens the quiz from a temporary folder of its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "tool_test_support.h"

namespace {

using namespace std::string_literals;

class NewAndPlay : public TestFolder {
 protected:
  // check's output and status, then build's status.
  void ExpectChecksCleanAndBuilds(const std::filesystem::path& source) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunCheck({source.string()}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBuild({source.string(), "-o", (dir_ / "built.exe").string()}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
};

TEST_F(NewAndPlay, EveryModeGivesASourceThatChecksAndBuilds) {
  for (const char* mode : {"text", "picture", "audio", "video"}) {
    SCOPED_TRACE(mode);
    const std::filesystem::path folder = dir_ / mode;
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunNew({folder.string(), "--mode", mode}), 0);
    testing::internal::GetCapturedStdout();
    const std::string toml = ReadText(folder / "quiz.toml");
    EXPECT_NE(toml.find("mode = \""s + mode + "\""), std::string::npos);
    EXPECT_NE(toml.find("# La couleur du fond"), std::string::npos);
    EXPECT_NE(toml.find("page_colour = [90, 95, 150]\n"), std::string::npos);
    EXPECT_NE(
        toml.find("# (question, answer, second_answer, extra, extra2, picture, reveal_picture,\n# clip) :\n"),
        std::string::npos)
        << "every spreadsheet column, the comment's lines at most 76 characters";
    ExpectChecksCleanAndBuilds(folder / "quiz.toml");
    // Never over an author's work.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunNew({folder.string()}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("already there"), std::string::npos);
    EXPECT_EQ(ReadText(folder / "quiz.toml"), toml);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNew({(dir_ / "x").string(), "--mode", "radio"}), 2);
  EXPECT_EQ(RunNew({(dir_ / "x").string(), "--colour", "red"}), 2);
  testing::internal::GetCapturedStderr();
}

TEST_F(NewAndPlay, FromAFolderOneQuestionPerFileInNameOrder) {
  Write("photos/b_chat_noir.bmp", Bmp24(50, 40, '\x40'));
  Write("photos/A_chien.BMP", Bmp24(40, 40, '\x40'));
  Write("photos/zèbre_.bmp", Bmp24(40, 50, '\x40'));
  Write("photos/notes.txt", "pas une image");
  Write("photos/cri.wav", "RIFF\x24\x08\x00\x00WAVEfmt "s);
  Write("photos/IMG_0042.HEIC", "ftypheic");
  Write("photos/vacances/plage.jpg", "not read");
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunNew({(dir_ / "quiz").string(), "--from", (dir_ / "photos").string()}), 0);
  // Every file that makes no question, in name order, and why.
  const std::string photos = (dir_ / "photos").string() + "/";
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      said.substr(0, said.find("quiz.toml")),
      photos + "cri.wav: skipped: a sound, and this is a picture quiz\n" + photos +
          "IMG_0042.HEIC: skipped: an HEIC photo (iPhone), which morvi does not read: convert it to JPEG "
          "(on Windows, open it in Photos and choose \"Save as\" with the type JPEG; on the iPhone, "
          "Settings > Camera > Formats > \"Most Compatible\" takes JPEG photos from then on)\n" +
          photos +
          "notes.txt: skipped: not a picture (.jpg, .png, .gif, .bmp, .webp) or clip (.wav, .mp3, "
          ".ogg, .mid, .mp4, .webm, .avi, .mpg, .wmv) morvi reads\n" +
          photos + "vacances: skipped: a folder: the files in it are not read\n" + (dir_ / "quiz").string() +
          "/");
  const std::string toml = ReadText(dir_ / "quiz" / "quiz.toml");
  EXPECT_NE(toml.find("mode = \"picture\""), std::string::npos);
  const size_t dog = toml.find("answer = \"A chien\"\npicture = \"../photos/A_chien.BMP\"");
  const size_t cat = toml.find("answer = \"b chat noir\"\npicture = \"../photos/b_chat_noir.bmp\"");
  const size_t zebra = toml.find("answer = \"zèbre\"\npicture = \"../photos/zèbre_.bmp\"");
  ASSERT_NE(dog, std::string::npos) << toml;
  ASSERT_NE(cat, std::string::npos) << toml;
  ASSERT_NE(zebra, std::string::npos) << toml;
  EXPECT_LT(dog, cat);
  EXPECT_LT(cat, zebra);
  EXPECT_EQ(toml.find("cri.wav"), std::string::npos);
  ExpectChecksCleanAndBuilds(dir_ / "quiz" / "quiz.toml");

  testing::internal::CaptureStdout();
  ASSERT_EQ(RunNew({(dir_ / "sons").string(), "--from", (dir_ / "photos").string(), "--mode", "audio"}), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(ReadText(dir_ / "sons" / "quiz.toml").find("answer = \"cri\"\nclip = \"../photos/cri.wav\""),
            std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNew({(dir_ / "films").string(), "--from", (dir_ / "photos").string(), "--mode", "video"}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no picture"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "films" / "quiz.toml"));
}

// One picture or clip given as questions (a photo dropped alone) is told
// to come in its folder, rather than read as text; the folder makes the quiz.
TEST_F(NewAndPlay, OnePictureOrClipAloneAsksForItsFolder) {
  Write("photos/chat.bmp", Bmp24(40, 40, '\x40'));
  Write("sons/cri.wav", "RIFF");
  for (const char* given : {"photos/chat.bmp", "sons/cri.wav"}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunNew({(dir_ / "quiz").string(), "--from", (dir_ / given).string()}), 1) << given;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("a picture or clip alone makes no quiz"), std::string::npos) << said;
    EXPECT_EQ(said.find("GIFT"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "quiz" / "quiz.toml"));
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunNew({(dir_ / "quiz").string(), "--from", (dir_ / "photos").string()}), 0);
  testing::internal::GetCapturedStdout();
}

// An office document among a folder's files gets the advice a lone one
// gets, however large; a zip file that is none gets the common reason.
TEST_F(NewAndPlay, AnOfficeDocumentInTheFolderIsToldForWhatItIs) {
  Write("photos/chat.bmp", Bmp24(40, 40, '\x40'));
  Write("photos/cours.docx",
        "PK\x03\x04\x14\x00\x06\x00"s + std::string(3 << 20, 'x') + "PK\x01\x02word/document.xmlPK\x05\x06"s);
  Write("photos/notes.ods", "PK\x03\x04\x14\x00mimetypeapplication/vnd.oasis.opendocument.spreadsheet"s);
  Write("photos/vacances.zip", "PK\x03\x04\x14\x00plage.jpgPK\x05\x06"s);
  // What morvi made there before (a page and its package) is left out without a word.
  Write("photos/photos.html", "<!DOCTYPE html>");
  Write("photos/photos.zip", "PK\x03\x04\x14\x00index.htmlPK\x05\x06"s);
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunNew({(dir_ / "quiz").string(), "--from", (dir_ / "photos").string()}), 0);
  const std::string said = testing::internal::GetCapturedStdout();
  const std::string photos = (dir_ / "photos").string() + "/";
  for (const std::string& line :
       {photos + "cours.docx: skipped: it is a Word document, which morvi does not read: put the questions",
        photos + "notes.ods: skipped: it is an OpenDocument spreadsheet (LibreOffice Calc), which morvi does "
                 "not read: open it and save the sheet as CSV",
        photos + "vacances.zip: skipped: not a picture (.jpg"}) {
    EXPECT_NE(("\n" + said).find("\n" + line), std::string::npos) << line << "\nin:\n" << said;
  }
  EXPECT_EQ(said.find("photos.zip"), std::string::npos) << said;
  EXPECT_EQ(said.find("photos.html"), std::string::npos) << said;
}

// A source that cannot be written leaves no folder behind: here the
// folders fit the system's longest path, the source's name no longer does.
TEST_F(NewAndPlay, NothingLeftWhenTheSourceCannotBeWritten) {
  std::filesystem::path deep = dir_ / "nouveau";
  while (deep.string().size() < 3800) deep /= std::string(200, 'd');
  deep /= std::string(4090 - deep.string().size() - 1, 'e');
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNew({deep.string()}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("quiz.toml: cannot be written: the name is too long"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nouveau"));
}

// Wine stood in for by a script that notes where it was run and what it
// was given, and saves answers in its current folder as the player does.
TEST_F(NewAndPlay, PlayRunsTheQuizFromATemporaryFolder) {
  const std::string log = (dir_ / "wine.log").string();
  const std::string wine =
      Write("fake-wine", "#!/bin/sh\n{ pwd; echo \"$1\"; ls; } > '" + log + "'\necho saved > answers.txt\n");
  std::filesystem::permissions(wine, std::filesystem::perms::owner_all);
  const std::string source = Write("quiz/quiz.toml", "title = \"Essai\"\n[[question]]\nanswer = \"Paris\"\n");
  setenv("MORVI_WINE", wine.c_str(), 1);
  ASSERT_EQ(RunPlay({source}), 0);
  std::istringstream noted(ReadText(log));
  std::string folder, exe, listing;
  std::getline(noted, folder);
  std::getline(noted, exe);
  std::getline(noted, listing);
  EXPECT_EQ(std::filesystem::path(folder).parent_path(), std::filesystem::temp_directory_path());
  EXPECT_EQ(std::filesystem::path(folder).filename().string().substr(0, 11), "morvi-play-");
  EXPECT_EQ(exe, folder + "/quiz.exe");
  EXPECT_EQ(listing, "quiz.exe");
  EXPECT_FALSE(std::filesystem::exists(folder)) << "removed once the quiz is closed";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "quiz" / "answers.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "quiz" / "quiz.exe"));

  // An executable is run as it is, from a temporary folder as well.
  ASSERT_EQ(RunBuild({source, "-o", (dir_ / "Essai.exe").string()}), 0);
  ASSERT_EQ(RunPlay({(dir_ / "Essai.exe").string()}), 0);
  EXPECT_NE(ReadText(log).find("Essai.exe\nEssai.exe\n"), std::string::npos) << ReadText(log);

  // No Wine: what to install.
  unsetenv("MORVI_WINE");
  const std::string path = getenv("PATH");
  setenv("PATH", dir_.string().c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunPlay({source}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  setenv("PATH", path.c_str(), 1);
  EXPECT_NE(said.find("needs Wine"), std::string::npos) << said;
  EXPECT_NE(said.find("apt install wine"), std::string::npos) << said;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunPlay({source, "--fullscreen"}), 2);
  testing::internal::GetCapturedStderr();
}

// A page opens where it is, in the browser, and morvi does not wait for it.
TEST_F(NewAndPlay, PlayOpensAPageInTheBrowser) {
  const std::string log = (dir_ / "browser.log").string();
  // The note is written aside and renamed into place: once log exists it
  // is whole (a shell's "> log" makes it empty before writing it).
  const std::string browser = Write(
      "fake-browser", "#!/bin/sh\necho \"$1\" > '" + log + ".part' && mv '" + log + ".part' '" + log + "'\n");
  std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
  const std::string source = Write("quiz/quiz.toml", "title = \"Essai\"\n[[question]]\nanswer = \"Paris\"\n");
  const std::string page = (dir_ / "Essai.html").string();
  ASSERT_EQ(RunBuild({source, "-o", page}), 0);
  setenv("MORVI_BROWSER", browser.c_str(), 1);
  ASSERT_EQ(RunPlay({page}), 0);
  // The browser runs apart: wait for its note, however long a busy machine
  // makes it (the note is whole once it exists).
  for (int tries = 0; tries < 1500 && !std::filesystem::exists(log); ++tries) usleep(20000);
  EXPECT_EQ(ReadText(log), page + "\n");

  // What is no page is not opened.
  std::filesystem::remove(log);
  const std::string other = Write("other.html", "<p>Bonjour</p>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunPlay({other}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a quiz page"), std::string::npos);
  setenv("MORVI_BROWSER", (dir_ / "no-browser").string().c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunPlay({page}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("opening a page needs"), std::string::npos);
  unsetenv("MORVI_BROWSER");
  EXPECT_FALSE(std::filesystem::exists(log));
}

}  // namespace
