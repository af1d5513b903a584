// What the author window of morvi.exe does with a file or folder given to
// it: the quiz source it stands for (written when missing, never over an
// author's), checked, and made beside it when nothing is wrong.
#include "cli/authoring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/source_archive.h"
#include "picture_samples.h"
#include "tool_test_support.h"

namespace {

class Authoring : public TestFolder {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

bool HasErrorIn(const MadeBeside& outcome) {
  for (const Diagnostic& found : outcome.found) {
    if (found.severity == Severity::kError) return true;
  }
  return false;
}

}  // namespace

TEST_F(Authoring, WhatIsGivenIsCheckedAndMadeBesideItsSource) {
  Write("photos/tour_eiffel.jpg", Jpeg(Noise(120, 90)));
  Write("photos/chat_noir.jpg", Jpeg(Noise(90, 120)));
  Write("capitales.csv", "question;answer\nCapitale de la France ?;Paris\n");
  Write("animaux/animaux.csv", "picture,answer,second_answer\nchat.jpg,chat,felis\n");
  Write("animaux/chat.jpg", Jpeg(Noise(100, 100)));
  Write("banque.gift", "Capitale de l'Italie ? {=Rome}\n");
  Write("faux.toml", "[[question]]\nanswer = \"" + std::string(90, 'a') + "\"\n");
  Write("film.avi", std::string("RIFF\x10\x20\x00\x00", 8) + "AVI LIST");
  Write("film.toml", "mode = \"video\"\n[[question]]\nanswer = \"a\"\nclip = \"film.avi\"\n");
  std::filesystem::create_directories(dir_ / "vide");
  const struct {
    const char* given;
    const char* source;             // the quiz source it stands for
    bool written;                   // written for it
    const char* mode;               // in the source written; "" when none
    std::vector<std::string> made;  // beside the source
    bool error;                     // some finding is an error
  } cases[] = {
      // named after the folder: every folder's source is a quiz.toml
      {"photos", "photos/quiz.toml", true, "picture", {"photos/photos.exe", "photos/photos.html"}, false},
      // the author's own now
      {"photos", "photos/quiz.toml", false, "", {"photos/photos.exe", "photos/photos.html"}, false},
      {"capitales.csv", "capitales.toml", true, "text", {"capitales.exe", "capitales.html"}, false},
      {"animaux/animaux.csv",
       "animaux/animaux.toml",
       true,
       "picture",
       {"animaux/animaux.exe", "animaux/animaux.html"},
       false},
      {"banque.gift", "banque.toml", true, "text", {"banque.exe", "banque.html"}, false},
      // No browser plays an AVI film: the page is refused, the executable made.
      {"film.toml", "film.toml", false, "", {"film.exe"}, true},
      {"faux.toml", "faux.toml", false, "", {}, true},
      // no source, and none named
      {"vide", "", false, "", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const MadeBeside outcome = CheckAndMakeBeside(Path(c.given));
    EXPECT_EQ(outcome.source, *c.source ? Path(c.source) : "");
    EXPECT_EQ(outcome.written, c.written ? Path(c.source) : "");
    if (c.written) {
      EXPECT_NE(ReadText(Path(c.source)).find("mode = \"" + std::string(c.mode) + "\""), std::string::npos);
    }
    EXPECT_EQ(HasErrorIn(outcome), c.error);
    std::vector<std::string> made;
    for (const std::string& file : c.made) {
      made.push_back(Path(file));
      EXPECT_TRUE(std::filesystem::exists(Path(file))) << file;
    }
    EXPECT_EQ(outcome.made, made);
  }
  EXPECT_NE(
      ReadText(Path("animaux/animaux.toml")).find("answers_per_question = 2\nquestions = \"animaux.csv\"\n"),
      std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "faux.exe"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "film.html"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "vide" / "quiz.toml")) << "nothing written for an empty folder";
}

namespace {

// The findings of one severity whose message holds part, filed under file.
size_t Findings(const MadeBeside& outcome, Severity severity, const std::string& file,
                const std::string& part) {
  size_t count = 0;
  for (const Diagnostic& found : outcome.found) {
    if (found.severity == severity && found.spot.file == file &&
        found.message.find(part) != std::string::npos)
      ++count;
  }
  return count;
}

}  // namespace

// A build that cannot write one of its files (the quiz open from it) leaves
// every file as the build before made it: never a page and a program of two
// different quizzes.
TEST_F(Authoring, TheFilesOfOneBuildAreWrittenAllOrNone) {
  for (const char* blocked : {"capitales.exe", "capitales.html"}) {
    SCOPED_TRACE(blocked);
    std::filesystem::remove_all(dir_);
    Write("capitales.csv", "question;answer\nCapitale de la France ?;Paris\n");
    ASSERT_EQ(CheckAndMakeBeside(Path("capitales.csv")).made.size(), 2u);
    const std::string exe = ReadText(Path("capitales.exe")), page = ReadText(Path("capitales.html"));
    Write("capitales.csv", "question;answer\nCapitale de l'Italie ?;Rome\n");
    // A folder in its place: it cannot be replaced, as a running program cannot.
    std::filesystem::remove(Path(blocked));
    std::filesystem::create_directory(Path(blocked));
    const MadeBeside outcome = CheckAndMakeBeside(Path("capitales.csv"));
    EXPECT_TRUE(outcome.made.empty());
    EXPECT_EQ(Findings(outcome, Severity::kError, Path(blocked), ""), 1u);
    if (std::string(blocked) != "capitales.exe") {
      EXPECT_EQ(ReadText(Path("capitales.exe")), exe);
    }
    if (std::string(blocked) != "capitales.html") {
      EXPECT_EQ(ReadText(Path("capitales.html")), page);
    }
  }
}

// What cannot be made into a quiz leaves no source behind and names none,
// and a folder's files that make no question are each told, with why.
TEST_F(Authoring, NothingIsLeftOrNamedThatWasNotWritten) {
  Write("iphone/IMG_0001.HEIC", "not decoded");
  Write("vide.csv", "");
  const MadeBeside heic = CheckAndMakeBeside(Path("iphone"));
  EXPECT_EQ(heic.source, "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "iphone" / "quiz.toml"));
  EXPECT_EQ(Findings(heic, Severity::kWarning, Path("iphone/IMG_0001.HEIC"), "JPEG"), 1u);
  EXPECT_TRUE(HasErrorIn(heic));
  const MadeBeside empty = CheckAndMakeBeside(Path("vide.csv"));
  EXPECT_EQ(empty.source, "");
  EXPECT_EQ(empty.written, "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "vide.toml"));
  EXPECT_EQ(Findings(empty, Severity::kError, Path("vide.csv"), "empty"), 1u);
  // One photo dropped alone: its folder is asked for, nothing is made.
  Write("photos/chat.jpg", "not decoded");
  const MadeBeside photo = CheckAndMakeBeside(Path("photos/chat.jpg"));
  EXPECT_EQ(photo.source, "");
  EXPECT_TRUE(photo.made.empty());
  EXPECT_EQ(Findings(photo, Severity::kError, Path("photos/chat.jpg"), "give it the whole folder"), 1u);
}

// A source archive is unpacked beside it once, into the folder of its
// name, and the quiz made there; given again, the folder is taken as the
// author left it; a folder of that name that holds no quiz is not written into.
TEST_F(Authoring, ASourceArchiveIsUnpackedBesideItOnce) {
  std::vector<uint8_t> archive;
  std::string error;
  const std::string toml = "title = \"Capitales\"\n[[question]]\ntext = \"France ?\"\nanswer = \"Paris\"\n";
  ASSERT_TRUE(
      WriteSourceArchive({{"quiz.toml", std::vector<uint8_t>(toml.begin(), toml.end())}}, &archive, &error))
      << error;
  Write("capitales-source.zip", std::string(archive.begin(), archive.end()));
  const MadeBeside first = CheckAndMakeBeside(Path("capitales-source.zip"));
  EXPECT_EQ(first.source, Path("capitales/quiz.toml"));
  EXPECT_FALSE(HasErrorIn(first));
  EXPECT_EQ(ReadText(dir_ / "capitales" / "quiz.toml"), toml);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "capitales" / "capitales.exe"));
  EXPECT_EQ(Findings(first, Severity::kNote, Path("capitales-source.zip"), "unpacked into the folder"), 1u);
  Write("capitales/quiz.toml", toml + "author = \"Mme Durand\"\n");
  const MadeBeside again = CheckAndMakeBeside(Path("capitales-source.zip"));
  EXPECT_EQ(again.source, Path("capitales/quiz.toml"));
  EXPECT_NE(ReadText(dir_ / "capitales" / "quiz.toml").find("Mme Durand"), std::string::npos);
  EXPECT_EQ(Findings(again, Severity::kNote, Path("capitales-source.zip"), "already unpacked"), 1u);
  Write("autre/notes.txt", "mes notes");
  Write("autre-source.zip", std::string(archive.begin(), archive.end()));
  const MadeBeside taken = CheckAndMakeBeside(Path("autre-source.zip"));
  EXPECT_EQ(taken.source, "");
  EXPECT_EQ(Findings(taken, Severity::kError, Path("autre-source.zip"), "already exists with no quiz.toml"),
            1u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "autre" / "quiz.toml"));
}

// A folder's quiz.toml as morvi wrote it takes the files new in the folder
// at the next build, and says so; one its author edited is left as it is,
// and the files it leaves out are named with how to add them.
TEST_F(Authoring, ARescanAddsNewFilesOnlyToTheSourceMorviWrote) {
  Write("animaux/chat.jpg", Jpeg(Noise(100, 100)));
  Write("animaux/IMG_2.heic", "not decoded");
  Write("animaux/lisez-moi.txt", "notes");
  const std::string source = Path("animaux/quiz.toml");
  MadeBeside first = CheckAndMakeBeside(Path("animaux"));
  EXPECT_EQ(first.written, source);
  EXPECT_EQ(Findings(first, Severity::kWarning, Path("animaux/IMG_2.heic"), "skipped"), 1u);
  EXPECT_EQ(Findings(first, Severity::kWarning, Path("animaux/lisez-moi.txt"), "skipped"), 1u);
  EXPECT_EQ(first.made.size(), 2u);

  Write("animaux/zebre.jpg", Jpeg(Noise(100, 100)));
  const MadeBeside second = CheckAndMakeBeside(Path("animaux"));
  EXPECT_EQ(Findings(second, Severity::kNote, source, "zebre.jpg"), 1u);
  EXPECT_NE(ReadText(source).find("picture = \"zebre.jpg\""), std::string::npos);
  EXPECT_EQ(Findings(second, Severity::kWarning, Path("animaux/IMG_2.heic"), "skipped"), 1u);
  EXPECT_FALSE(HasErrorIn(second));

  const std::string edited = ReadText(source) + "# mes notes\n";
  Write("animaux/quiz.toml", edited);
  Write("animaux/ours.jpg", Jpeg(Noise(100, 100)));
  const MadeBeside third = CheckAndMakeBeside(Path("animaux"));
  EXPECT_EQ(ReadText(source), edited);
  EXPECT_EQ(Findings(third, Severity::kWarning, source, "ours.jpg"), 1u);
  EXPECT_EQ(Findings(third, Severity::kWarning, source, "[[question]]"), 1u);
  EXPECT_EQ(Findings(third, Severity::kNote, source, "zebre.jpg"), 0u);

  // A text quiz's folder holds no question per file: nothing is added or told.
  Write("texte/quiz.toml",
        "title = \"Capitales\"\nauthor = \"Mme Martin\"\n[[question]]\nanswer = \"Paris\"\n");
  Write("texte/notes.txt", "notes");
  const MadeBeside text = CheckAndMakeBeside(Path("texte"));
  EXPECT_TRUE(text.found.empty());
  EXPECT_EQ(text.made.size(), 2u);
  EXPECT_EQ(ReadText(Path("texte/quiz.toml")).find("notes"), std::string::npos);
}

// A folder's quiz takes the folder's name as its title where the player
// can show it; the list says when a title or author is still the example's.
TEST_F(Authoring, AFolderNamesItsQuiz) {
  const struct {
    const char* folder;
    const char* title;  // in the source written
    bool warned;        // that the title stays the example's
  } cases[] = {
      {"Animaux d'été", "title = \"Animaux d'été\"", false},
      {"Ελλάδα", "title = \"Mon quiz\"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    Write(std::string(c.folder) + "/chat.jpg", Jpeg(Noise(100, 100)));
    const std::string source = Path(std::string(c.folder) + "/quiz.toml");
    const MadeBeside outcome = CheckAndMakeBeside(Path(c.folder));
    EXPECT_NE(ReadText(source).find(c.title), std::string::npos);
    EXPECT_EQ(Findings(outcome, Severity::kWarning, source, "title"), c.warned ? 1u : 0u);
    EXPECT_EQ(Findings(outcome, Severity::kNote, source, "author = \"Votre nom\""), 1u);
    EXPECT_EQ(Findings(outcome, Severity::kNote, source, "title = \"Mon quiz\""), c.warned ? 1u : 0u);
    EXPECT_TRUE(std::filesystem::exists(Path(std::string(c.folder) + "/" + c.folder + ".exe")));
  }
}

// The comment of a spreadsheet's source elides "de" as French does.
TEST_F(Authoring, TheSheetsSourceSpeaksFrench) {
  Write("animaux.csv", "question;answer\nChat ?;chat\n");
  Write("capitales.csv", "question;answer\nFrance ?;Paris\n");
  CheckAndMakeBeside(Path("animaux.csv"));
  CheckAndMakeBeside(Path("capitales.csv"));
  EXPECT_NE(ReadText(Path("animaux.toml")).find("des questions d'animaux.csv,"), std::string::npos);
  EXPECT_NE(ReadText(Path("capitales.toml")).find("des questions de capitales.csv,"), std::string::npos);
}
