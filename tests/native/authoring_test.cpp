// What the author window of morvi.exe does with a file or folder given to
// it: the quiz source it stands for (written when missing, never over an
// author's), checked, and made beside it when nothing is wrong.
#include "cli/authoring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
      {"photos", "photos/quiz.toml", true, "picture", {"photos/quiz.exe", "photos/quiz.html"}, false},
      // the author's own now
      {"photos", "photos/quiz.toml", false, "", {"photos/quiz.exe", "photos/quiz.html"}, false},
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
      {"vide", "vide/quiz.toml", false, "", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const MadeBeside outcome = CheckAndMakeBeside(Path(c.given));
    EXPECT_EQ(outcome.source, Path(c.source));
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
