// morvi check: each flaw of a quiz source found at its key's line and
// column (or its spreadsheet cell), with its severity; texts brought to
// their composed form before they become Windows-1252.
#include "check/source_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "cli/commands.h"
#include "pack/packer.h"
#include "picture_samples.h"
#include "source/new_quiz.h"
#include "tool_test_support.h"

namespace {

using namespace std::string_literals;

std::string Place(const Diagnostic& d) {
  static constexpr const char* kSeverities[] = {"error", "warning", "note"};
  return std::filesystem::path(d.spot.file).filename().string() + ":" + std::to_string(d.spot.line) + ":" +
         std::to_string(d.spot.column) + ": " + kSeverities[static_cast<int>(d.severity)];
}

class SourceCheck : public TestFolder {
 protected:
  // "FILE:LINE:COLUMN: severity" of each diagnostic, the folder left out.
  static std::vector<std::string> Places(const std::vector<Diagnostic>& found) {
    std::vector<std::string> places;
    for (const Diagnostic& d : found) places.push_back(Place(d));
    return places;
  }
};

TEST_F(SourceCheck, EachFlawAtItsKeyWithItsSeverity) {
  Write("square.bmp", Bmp24(40, 40, '\x80'));
  Write("band.bmp", Bmp24(300, 60, '\x80'));
  Write("tall.bmp", Bmp24(30, 120, '\x80'));
  Write("bad.bmp", "BM not a picture");
  Write("son.wav", "RIFF\x24\x08\x00\x00WAVEfmt "s);
  Write("film.mpg", "\x00\x00\x01\xBA\x21\x00\x01\x00\x41\x80"s);  // the player would write it as .AVI
  Write("texte.wav", "just some words");
  // An .ico directory of one 40-byte image at offset 22, whole or cut.
  const std::string ico = "\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x28\0\0\0\x16\0\0\0"s + std::string(40, '\0');
  Write("one.ico", ico);
  Write("cut.ico", ico.substr(0, 40));
  const std::string ok = "[[question]]\nanswer = \"Paris\"\n";
  const struct {
    std::string toml;
    std::vector<std::string> places;
    const char* says;  // in the first diagnostic's message
  } cases[] = {
      {ok, {}, ""},
      {"title = \"a|b\"\n" + ok, {"q.toml:1:1: error"}, "'|' cannot appear"},
      {"[[question]]\nanswer = \"l’eau\"\n", {"q.toml:2:1: warning"}, "curly apostrophe"},
      {"[[question]]\ntext = \"?\"\n  answer = \"« oui »\"\n",
       {"q.toml:3:3: warning"},
       "curly apostrophe or quote"},
      {"[[question]]\nanswer = \"chat \"\n", {"q.toml:2:1: warning"}, "outer blanks"},
      {"[[question]]\nanswer = \"chat  noir\"\n", {"q.toml:2:1: warning"}, "two blanks"},
      {"[[question]]\nanswer = \"Été\"\n[[question]]\nanswer = \"ETES\"\n[[question]]\nanswer = \"ete\"\n",
       {"q.toml:2:1: note", "q.toml:6:1: warning"},
       "no near-miss hints, only BRAVO or FAUX (questions 1, 3)"},
      // A question with two short answers is named once.
      {"mode = \"picture\"\nanswers_per_question = 2\n[[question]]\nanswer = \"Lyon\"\nsecond_answer = "
       "\"Ain\"\n[[question]]\nanswer = \"Nil\"\nsecond_answer = \"Eau\"\n",
       {"q.toml:5:1: note"},
       "(questions 1, 2)"},
      {"[[question]]\nanswer = \"Paris\"\n[[question]]\nanswer = \"Paris\"\n", {}, ""},
      {"mode = \"picture\"\nanswers_per_question = 2\n[[question]]\nanswer = \"Victor\"\nsecond_answer = "
       "\"victor\"\n",
       {"q.toml:5:1: warning"},
       "the same as the first"},
      {"[[question]]\nanswer = \"1789\"\n", {"q.toml:2:1: warning"}, "is a number"},
      {"[[question]]\nanswer = \"\"\n", {"q.toml:2:1: warning"}, "empty"},
      {"labels = [\"Nom\", \"<i>Pr&eacute;nom</i>\"]\n" + ok,
       {"q.toml:1:1: warning"},
       "labels: holds markup"},
      {"[[question]]\nanswer = \"14/07/1789\"\n", {"q.toml:2:1: warning"}, "is a number"},
      {"[[question]]\nanswer = \"Allez les bleus!\"\n", {"q.toml:2:1: warning"}, "\"!\""},
      {"[[question]]\ntext = \"<b>Qui</b> ?\"\nanswer = \"Hugo\"\n", {"q.toml:2:1: warning"}, "markup"},
      {"description = \"Tom &amp; Jerry\"\n" + ok, {"q.toml:1:1: warning"}, "entity"},
      {"[[question]]\nanswer = \"Hu\\tgo\"\n", {"q.toml:2:1: warning"}, "control character (U+0009)"},
      {"mode = \"picture\"\nquestion_type = 2\n[[question]]\nextra = \"Deux\\nlignes\"\nanswer = \"Hugo\"\n",
       {},
       ""},
      {"rewards = [\"A\"]\n" + ok + ok, {"q.toml:1:1: warning"}, "1 codes for 2 questions"},
      {"[[question]]\nanswer = \"" + std::string(86, 'a') + "\"\n", {"q.toml:2:1: error"}, "at most 85"},
      {"mode = \"picture\"\n[[question]]\nanswer = \"Rond\"\npicture = \"none.png\"\n",
       {"q.toml:4:1: error"},
       "cannot be read"},
      {"mode = \"picture\"\n[[question]]\nanswer = \"Rond\"\npicture = \"bad.bmp\"\n",
       {"q.toml:4:1: error"},
       "no picture morvi reads"},
      {"mode = \"picture\"\n[[question]]\nanswer = \"Rond\"\npicture = \"square.bmp\"\n", {}, ""},
      {"mode = \"picture\"\n[[question]]\nanswer = \"Rond\"\npicture = \"band.bmp\"\n",
       {"q.toml:4:1: warning"},
       "300 x 60 picture shows 260 x 52"},
      // The row is as high as its square picture; a tall reveal picture shows narrow in it.
      {"mode = \"picture\"\n[[question]]\nanswer = \"Rond\"\npicture = \"square.bmp\"\nreveal_picture = "
       "\"tall.bmp\"\n",
       {"q.toml:5:1: warning"},
       "in its 260 x 260 box"},
      {"mode = \"audio\"\n[[question]]\nanswer = \"Cloche\"\nclip = \"son.wav\"\n", {}, ""},
      {"mode = \"video\"\n[[question]]\nanswer = \"Cloche\"\nclip = \"film.mpg\"\n",
       {"q.toml:4:1: error"},
       "would write as .AVI"},
      {"mode = \"audio\"\n[[question]]\nanswer = \"Cloche\"\nclip = \"texte.wav\"\n",
       {"q.toml:4:1: error"},
       "not a clip the player can play"},
      {"icon = \"none.ico\"\n" + ok, {"q.toml:1:1: error"}, "icon"},
      // The icon is read whole as build reads it.
      {"icon = \"texte.wav\"\n" + ok, {"q.toml:1:1: error"}, "not an .ico file"},
      {"icon = \"cut.ico\"\n" + ok, {"q.toml:1:1: error"}, "lies outside it"},
      {"icon = \"one.ico\"\n" + ok, {}, ""},
      {"title = \"Vide\"\n", {"q.toml:0:0: error"}, "no question"},
      {"", {"q.toml:0:0: error"}, "the file is empty"},
      // Saved as "ANSI" by Notepad: read all the same, from the first byte that is not UTF-8.
      {"# \xE9t\xE9\ntitle = \"Caf\xE9\"\n" + ok, {"q.toml:1:3: warning"}, "read as Windows-1252"},
      // Texts the player shows nowhere: said once per key, naming the questions.
      {"question_type = 2\n[[question]]\nanswer = \"Paris\"\n[[question]]\nanswer = \"Lyon\"\n"
       "extra = \"Rh\u00f4ne\"\n[[question]]\nanswer = \"Metz\"\nextra = \"Moselle\"\n",
       {"q.toml:6:1: warning"},
       "text rows have no place for an extra text, so those of questions 2, 3 never show (question_type 2"},
      {"question_type = 6\n[[question]]\nanswer = \"Paris\"\nextra = \"Seine\"\n",
       {"q.toml:4:1: warning"},
       "question_type 6 shows no extra text, so those of questions 1 never show"},
      {"mode = \"audio\"\nquestion_type = 5\n[[question]]\nanswer = \"Paris\"\nextra = \"Seine\"\n",
       {"q.toml:5:1: warning"},
       "question_type 5 shows no extra text"},
      {"mode = \"audio\"\nquestion_type = 2\n[[question]]\nanswer = \"Paris\"\nextra = \"Seine\"\n", {}, ""},
      {"mode = \"picture\"\nquestion_type = 3\n[[question]]\nanswer = \"Paris\"\nextra2 = \"Seine\"\n"
       "[[question]]\nanswer = \"Lyon\"\nextra2 = \"Rh\u00f4ne\"\n",
       {"q.toml:5:1: warning"},
       "extra2: the player shows no second extra text, so those of questions 1, 2 never show"},
      {"mode = \"video\"\n[[question]]\nanswer = \"Paris\"\n[[question]]\ntext = \"Capitale ?\"\n"
       "answer = \"Lyon\"\n",
       {"q.toml:5:1: warning"},
       "show no question text (the picture or clip is the question), so those of questions 2 never show"},
      {"mode = \"picture\"\n[[question]]\ntext = \"\"\nanswer = \"Paris\"\n", {}, ""},
      {"question_type = 5\n[[question]]\ntext = \"Capitale ?\"\nanswer = \"Paris\"\n",
       {"q.toml:1:1: warning"},
       "question_type 5: text rows have no place for the word count"},
      {"question_type = 7\n[[question]]\nanswer = \"Paris\"\n",
       {"q.toml:1:1: warning"},
       "question_type 7: text rows have no place for the word count"},
      {"mode = \"picture\"\nquestion_type = 7\n[[question]]\nanswer = \"Paris\"\nextra = \"Seine\"\n",
       {},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toml);
    QuizSource quiz;
    const std::vector<Diagnostic> found = ReadAndCheckQuizSource(Write("q.toml", c.toml), &quiz);
    EXPECT_EQ(Places(found), c.places);
    if (!found.empty()) {
      EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].Text();
    }
    bool error = false;
    for (const std::string& place : c.places) error = error || place.find(": error") != std::string::npos;
    EXPECT_EQ(HasError(found), error);
  }
}

// A picture file that does not hold its whole picture (a copy cut short, a
// download ended early) is an error at its key, naming the question and
// the file; a camera photo is judged by the shape it shows in.
TEST_F(SourceCheck, PicturesMustBeWholeAndAreSeenAsTheyShow) {
  const std::string small = Jpeg(Quadrants(64, 64));
  const std::string large = Jpeg(Noise(512, 384));  // larger than the head check reads first
  ASSERT_GT(large.size(), 300000u);
  const std::string bmp = Bmp24(40, 40, '\x80');
  const struct {
    const char* what;
    std::string file;
    const char* says;  // in the error; empty: no diagnostic
  } cases[] = {
      {"a small whole JPEG", small, ""},
      {"a small JPEG cut short", small.substr(0, small.size() - 40), "question 1: picture: "},
      {"a large whole JPEG", large, ""},
      {"a large JPEG with data after its end", large + std::string(1000, 'x'), ""},
      {"a large JPEG cut short", large.substr(0, large.size() * 3 / 4), "cut short"},
      {"a BMP cut short", bmp.substr(0, bmp.size() - 100), "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string picture = Write("photo.jpg", c.file);
    QuizSource quiz;
    const std::vector<Diagnostic> found = ReadAndCheckQuizSource(
        Write("q.toml", "mode = \"picture\"\n[[question]]\nanswer = \"Rond\"\npicture = \"photo.jpg\"\n"),
        &quiz);
    if (std::string(c.says).empty()) {
      EXPECT_TRUE(found.empty()) << found[0].Text();
      continue;
    }
    EXPECT_EQ(Places(found), std::vector<std::string>{"q.toml:4:1: error"});
    if (found.empty()) continue;
    EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].Text();
    EXPECT_NE(found[0].message.find(picture + ": cut short: the file ends before its picture does"),
              std::string::npos)
        << found[0].Text();
  }
  // Stored 300 x 100, to be turned a quarter: it shows as 100 x 300.
  Write("turned.jpg", WithOrientation(Jpeg(Quadrants(300, 100)), 6, true));
  QuizSource quiz;
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(
      Write("q.toml", "mode = \"picture\"\n[[question]]\nanswer = \"Rond\"\npicture = \"turned.jpg\"\n"),
      &quiz);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].message.find("a 100 x 300 picture shows 86 x 260"), std::string::npos)
      << found[0].Text();
}

// Every refusal at once, so an author mends them in one go; nothing is
// refused for what another refusal implies (a wrong mode does not make
// every picture "outside the picture layout").
TEST_F(SourceCheck, EveryRefusalAtOnce) {
  Write("square.bmp", Bmp24(40, 40, '\x80'));
  std::string many = "question;answer\n";
  for (int row = 1; row <= 97; ++row) many += "Ville ?;ville " + std::to_string(row) + "\n";
  Write("many.csv", many);
  const struct {
    std::string toml;
    std::vector<std::string> places;
  } cases[] = {
      {"title = \"a|b\"\ncolour = 3\n[[question]]\nanswer = \"x|y\"\n[[question]]\ntext = \"Q\"\n"
       "rewards = [\"A\", \"B\", \"C\"]\n",
       {"q.toml:1:1: error", "q.toml:2:1: error", "q.toml:4:1: error", "q.toml:5:1: error",
        "q.toml:7:1: error"}},
      {"mode = \"photo\"\n[[question]]\nanswer = \"Rond\"\npicture = \"square.bmp\"\n",
       {"q.toml:1:1: error"}},
      {"labels = [1, 2]\npage_colour = [1, 2]\n[[question]]\nanswer = \"Paris\"\n",
       {"q.toml:1:1: error", "q.toml:2:1: error"}},
      // A refusal of one question hides no problem of another.
      {"mode = \"picture\"\n[[question]]\nanswer = \"a|b\"\n[[question]]\nanswer = \"Rond\"\npicture = "
       "\"none.png\"\n",
       {"q.toml:3:1: error", "q.toml:6:1: error"}},
      // Nor does a wrong type at the top hide a question's unknown key.
      {"answers_per_question = \"deux\"\n[[question]]\nanwser = \"Paris\"\nanswer = \"Paris\"\n",
       {"q.toml:1:1: error", "q.toml:3:1: error"}},
      // Reward codes are not counted against questions that were refused ("2 codes for 0
      // questions"); fewer codes than the rows read is still said.
      {"rewards = [\"A\", \"B\"]\nquestions = \"none.csv\"\n", {"q.toml:2:1: error"}},
      {"rewards = [\"A\", \"B\"]\nquestions = \"many.csv\"\n",
       {"many.csv:98:1: error", "q.toml:1:1: warning"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toml);
    QuizSource quiz;
    std::vector<std::string> places = Places(ReadAndCheckQuizSource(Write("q.toml", c.toml), &quiz));
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, c.places);
  }
}

// The parser's messages in words an author understands, at the mistake.
TEST_F(SourceCheck, TomlMistakesInWords) {
  const struct {
    std::string toml;
    std::string place;  // FILE:LINE:COLUMN, where the parser has none of its own
    const char* says;
  } cases[] = {
      {"title = \"Mon quiz\n[[question]]\nanswer = \"a\"\n", "q.toml:1:9", "not closed: its closing quote"},
      {"[[question]]\ntext = 'Qui \u00e9crit ?\nanswer = \"Hugo\"\n", "q.toml:2:8", "not closed"},
      {"title = Mon quiz\n", "", "a text between double quotes"},
      {"title \"Mon quiz\"\n", "", "key = value"},
      {"title = \"a\"\ntitle = \"b\"\n", "", "given twice"},
      {"[[question]\nanswer = \"a\"\n", "", "[[question]]"},
      {"page_colour = [1, 2 3]\n", "", "misses a comma"},
      {"title = \"C:\\Photos\\ete\"\n", "", "backslash"},
      {"[question]\nanswer = \"a\"\n[[question]]\nanswer = \"b\"\n", "", "two brackets"},
      {"title = \"a\" \"b\"\n", "", "one key = value per line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toml);
    QuizSource quiz;
    const std::vector<Diagnostic> found = ReadAndCheckQuizSource(Write("q.toml", c.toml), &quiz);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].message.find(c.says), std::string::npos) << found[0].Text();
    if (!c.place.empty()) {
      EXPECT_EQ(Place(found[0]), c.place + ": error");
    }
  }
}

TEST_F(SourceCheck, CheckAndBuildExitOnErrorsOnly) {
  const std::string warned = Write("w.toml", "[[question]]\nanswer = \"chat \"\n");
  const std::string wrong = Write("e.toml", "[[question]]\nanswer = \"" + std::string(90, 'a') + "\"\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunCheck({warned}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            warned +
                ":2:1: warning: question 1: answer: typed answers "
                "lose their outer blanks, so it is built without them, as \"chat\"\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunCheck({wrong}), 1);
  testing::internal::GetCapturedStdout();
  const std::string exe = (dir_ / "q.exe").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild({warned, "-o", exe}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(":2:1: warning:"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild({wrong, "-o", (dir_ / "e.exe").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(":2:1: error:"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "e.exe"));
}

// Every character of Windows-1252 as a Mac types it (its canonical
// decomposition, from Python's unicodedata: scripts/cp1252-nfd.py) becomes
// its one byte.
TEST(Nfc, EveryWindows1252CharacterComposesBack) {
  static const struct {
    int byte;
    const char* nfd;
  } kDecomposed[] = {
#include "cp1252_nfd.inc"
  };
  int decomposed = 0;
  for (const auto& c : kDecomposed) {
    if (c.byte == 0) continue;  // "" as a C string
    std::string out;
    char32_t bad = 0;
    ASSERT_TRUE(Utf8ToCp1252(c.nfd, &out, &bad)) << std::hex << c.byte << " " << CodePointName(bad);
    EXPECT_EQ(out, std::string(1, static_cast<char>(c.byte))) << std::hex << c.byte;
    decomposed += std::string(c.nfd).size() > 2 && static_cast<unsigned char>(c.nfd[1]) >= 0xCC;
  }
  EXPECT_EQ(sizeof kDecomposed / sizeof kDecomposed[0], 251u);
  EXPECT_EQ(decomposed, 58);
  std::string out;
  char32_t bad = 0;
  // In a word, after a composed letter, and a mark with nothing to join.
  ASSERT_TRUE(Utf8ToCp1252("Ce\xCC\x81sar a\xCC\x80 No\xC3\xABl", &out, &bad));
  EXPECT_EQ(out, "C\xE9sar \xE0 No\xEBl");
  EXPECT_FALSE(Utf8ToCp1252("\xC3\xA9\xCC\x81", &out, &bad));
  EXPECT_EQ(bad, U'\x0301');
  EXPECT_FALSE(Utf8ToCp1252("q\xCC\x81", &out, &bad));
}

}  // namespace

namespace {

// A random text of at most max bytes that a source can hold: printable
// Windows-1252 without '|'; often at the limit, sometimes repetitive (it
// packs smaller), sometimes empty.
std::string RandomText(std::mt19937& random, size_t max) {
  std::uniform_int_distribution<int> pick(0, 99);
  const int shape = pick(random);
  size_t length = shape < 40 ? max : std::uniform_int_distribution<size_t>(0, max)(random);
  if (shape >= 95) length = 0;
  std::string text;
  const bool repetitive = pick(random) < 20;
  while (text.size() < length) {
    int c;
    if (repetitive) {
      c = "abc "[pick(random) % 4];
    } else {
      do {
        c = std::uniform_int_distribution<int>(0x20, 0xFF)(random);
      } while (c == '|' || (c >= 0x7F && c < 0xA0));
    }
    text += static_cast<char>(c);
  }
  return text;
}

}  // namespace

// Random sources within the documented limits, every text key, mode, count
// of answers and question type: morvi check refuses exactly those the
// packer refuses (pictures aside, none are named here), so no source that
// check passes fails at build.
TEST(SourceCheckAgreesWithBuild, RandomSourcesWithinTheLimits) {
  std::mt19937 random(20261213);
  int passed = 0, refused = 0;
  constexpr int kSources = 3000;
  for (int n = 0; n < kSources; ++n) {
    QuizSource quiz;
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    quiz.mode = static_cast<QuizMode>(between(0, 3));
    quiz.answersPerQuestion = quiz.mode == QuizMode::kText ? 1 : between(1, 2);
    quiz.questionType = static_cast<QuestionType>(between(0, 8));
    for (uint8_t& channel : quiz.pageColour) channel = static_cast<uint8_t>(between(0, 255));
    quiz.title = RandomText(random, kSourceTextMax);
    quiz.author = RandomText(random, kSourceTextMax);
    quiz.description = RandomText(random, kSourceTextMax);
    quiz.link = RandomText(random, kSourceLinkMax);
    quiz.credits =
        RandomText(random, std::min(kSourceCreditsMax, kLinkAndCreditsAlwaysFit - quiz.link.size()));
    for (std::string& label : quiz.labels) label = RandomText(random, kSourceTextMax);
    // Mostly short quizzes, whose texts fit; some of the most questions,
    // whose long texts do not.
    const int questions =
        between(0, 3) == 0 ? between(1, static_cast<int>(kSourceMaxQuestions)) : between(1, 12);
    for (int q = 0; q < questions; ++q) {
      QuizQuestion question;
      question.text = RandomText(random, kSourceTextMax);
      question.answer = RandomText(random, kTypableAnswerMax);
      question.secondAnswer = RandomText(random, kTypableAnswerMax);
      question.extra = RandomText(random, kSourceTextMax);
      question.extra2 = RandomText(random, kSourceTextMax);
      quiz.questions.push_back(question);
    }
    const int rewards = between(0, questions);
    for (int r = 0; r < rewards; ++r) quiz.rewards.push_back(RandomText(random, kSourceTextMax));

    const bool checkRefuses = HasError(CheckQuizSource(quiz));
    PackedQuiz packed;
    std::string why;
    const bool builds = PackQuiz(quiz, false, &packed, &why);
    ASSERT_EQ(checkRefuses, !builds) << "source " << n << ": link " << quiz.link.size() << ", credits "
                                     << quiz.credits.size() << ", " << questions << " questions: " << why;
    (builds ? passed : refused)++;
  }
  // Both sides of the property were met many times.
  EXPECT_GT(passed, kSources / 2);
  EXPECT_GT(refused, kSources / 20);
}

// Link and credits past what always fits: check says what build says, in
// how many characters to cut, and cutting that many is enough.
TEST(SourceCheckAgreesWithBuild, LinkAndCreditsSayWhatToCut) {
  QuizSource quiz;
  quiz.link = "https://www.ecole.fr/qz";
  quiz.credits = "Merci a Jeanne, Paul et toute la classe";
  quiz.questions.resize(1);
  quiz.questions[0].answer = "Paris";
  std::vector<Diagnostic> found = CheckQuizSource(quiz);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].severity, Severity::kError);
  EXPECT_NE(found[0].message.find("shorten the credits by 2 characters, or the link by 2 characters"),
            std::string::npos)
      << found[0].message;
  PackedQuiz packed;
  std::string why;
  EXPECT_FALSE(PackQuiz(quiz, false, &packed, &why));
  for (std::string QuizSource::*text : {&QuizSource::credits, &QuizSource::link}) {
    QuizSource cut = quiz;
    (cut.*text).resize((cut.*text).size() - 1);
    EXPECT_TRUE(HasError(CheckQuizSource(cut)));
    (cut.*text).pop_back();
    EXPECT_FALSE(HasError(CheckQuizSource(cut)));
    EXPECT_TRUE(PackQuiz(cut, false, &packed, &why)) << why;
  }
}

// morvi new's starters, of every mode, check without a problem: they hold
// no text where the player would not show it.
TEST_F(SourceCheck, StartersOfEveryModeCheckClean) {
  Write("Paris.bmp", Bmp24(40, 40, '\x80'));
  Write("Paris.wav", "RIFF\x24\x08\x00\x00WAVEfmt "s);
  for (QuizMode mode : {QuizMode::kText, QuizMode::kPicture, QuizMode::kAudio, QuizMode::kVideo}) {
    const char* file = mode == QuizMode::kPicture ? "Paris.bmp" : mode == QuizMode::kText ? "" : "Paris.wav";
    for (const std::vector<NewQuestion>& questions : {std::vector<NewQuestion>{}, {{file, "Paris"}}}) {
      SCOPED_TRACE(NewQuizToml(mode, questions));
      QuizSource quiz;
      const std::vector<Diagnostic> found =
          ReadAndCheckQuizSource(Write("q.toml", NewQuizToml(mode, questions)), &quiz);
      for (const Diagnostic& d : found) ADD_FAILURE() << d.Text();
    }
  }
}

// A spreadsheet's extra column in a text quiz of question_type 5: neither
// the word count nor the extra texts show, and each is said where it is.
TEST_F(SourceCheck, SpreadsheetExtrasThatNeverShowAreSaidAtTheirCells) {
  Write("q.csv", "question,answer,extra\nCapitale ?,Paris,Seine\nFleuve ?,Loire,\n");
  QuizSource quiz;
  const std::vector<Diagnostic> found =
      ReadAndCheckQuizSource(Write("q.toml", "question_type = 5\nquestions = \"q.csv\"\n"), &quiz);
  EXPECT_EQ(Places(found), (std::vector<std::string>{"q.csv:2:3: warning", "q.toml:1:1: warning"}));
}
