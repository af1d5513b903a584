// The catalogue of messages: every message says something in both
// languages and uses every parameter it names; the language follows
// --lang, then the locale.
#include "messages/messages.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <sstream>

#include "media/picture_fitting.h"
#include "source/quiz_source.h"
#include "web/page_marks.h"
#include "web/page_output.h"

namespace {

// Splits the parameter list by whitespace extraction, so any run of blanks separates two names and
// a list with no names gives an empty vector.
std::vector<std::string> Words(std::string_view blanked) {
  std::vector<std::string> words;
  std::istringstream in{std::string(blanked)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The loop casts every integer from 0 to Msg::kCount - 1 to an id, which reaches each message only
// while the enumerators run from zero without gaps and kCount follows the last.
TEST(Messages, EveryMessageHasBothTextsAndUsesEachParameterInEach) {
  for (int i = 0; i < static_cast<int>(Msg::kCount); ++i) {
    const Msg id = static_cast<Msg>(i);
    const std::vector<std::string> declared = Words(MessageParameters(id));
    for (const Language language : {Language::kFrench, Language::kEnglish}) {
      SCOPED_TRACE("message " + std::to_string(i) +
                   (language == Language::kFrench ? " in French" : " in English"));
      const std::string_view text = MessageTemplate(language, id);
      // Sorting both lists before comparing lets a text name its parameters in any order, as
      // French and English word order may differ; a declared parameter the text never uses, or a
      // placeholder not declared, makes the lists differ.
      std::vector<std::string> used = PlaceholdersOf(text);
      std::vector<std::string> expected = declared;
      std::sort(used.begin(), used.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(used, expected) << text;
      // Each value lands in the text, none of the placeholders stays.
      std::vector<std::string> values;
      // Each value is its parameter's name in angle brackets, so the values are distinct and each
      // can be found in the result on its own.
      for (const std::string& name : declared) values.push_back("<" + name + ">");
      std::string said;
      // SayIn takes its pairs as a braced list, so each parameter count is spelled out; the c_str
      // pointers stay valid because declared outlives each call.
      switch (declared.size()) {
        case 0: said = SayIn(language, id); break;
        case 1: said = SayIn(language, id, {{declared[0].c_str(), values[0]}}); break;
        case 2:
          said = SayIn(language, id, {{declared[0].c_str(), values[0]}, {declared[1].c_str(), values[1]}});
          break;
        case 3:
          said = SayIn(language, id,
                       {{declared[0].c_str(), values[0]},
                        {declared[1].c_str(), values[1]},
                        {declared[2].c_str(), values[2]}});
          break;
        case 4:
          said = SayIn(language, id,
                       {{declared[0].c_str(), values[0]},
                        {declared[1].c_str(), values[1]},
                        {declared[2].c_str(), values[2]},
                        {declared[3].c_str(), values[3]}});
          break;
        // FAIL returns from the whole test body, so no message after one with five or more
        // parameters is checked until a case is added.
        default: FAIL() << "a message of more than four parameters: add a case";
      }
      EXPECT_FALSE(said.empty());
      for (const std::string& value : values) EXPECT_NE(said.find(value), std::string::npos) << said;
      EXPECT_TRUE(PlaceholdersOf(said).empty()) << said;
    }
  }
}

TEST(Messages, TheLocaleNamesFrenchOnlyForFrench) {
  const std::pair<const char*, Language> cases[] = {
      {"fr", Language::kFrench},       {"fr_FR.UTF-8", Language::kFrench},
      {"fr_CA", Language::kFrench},    {"fr.UTF-8", Language::kFrench},
      {"fr@euro", Language::kFrench},  {"en_GB.UTF-8", Language::kEnglish},
      {"C.UTF-8", Language::kEnglish}, {"POSIX", Language::kEnglish},
      {"fry_DE", Language::kEnglish},  {"de_DE.UTF-8", Language::kEnglish},
      {"", Language::kEnglish}};
  // fry_DE shows that a locale merely starting with fr is not French: in every French case fr is
  // followed by the end, an underscore, a dot or an at sign.
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

TEST(Messages, LangIsTakenFromAnywhereOnTheLineAndTheLastOneCounts) {
  // One command line: whether ChooseMessageLanguage accepts it, the arguments left once --lang and
  // its value are taken out, and the language then in force.
  struct Case {
    std::vector<std::string> line;
    bool understood;
    std::vector<std::string> left;
    Language language;
  };
  const Case cases[] = {
      {{"--lang", "fr", "check", "quiz.toml"}, true, {"check", "quiz.toml"}, Language::kFrench},
      {{"check", "quiz.toml", "--lang", "en"}, true, {"check", "quiz.toml"}, Language::kEnglish},
      {{"check", "--lang=fr", "quiz.toml"}, true, {"check", "quiz.toml"}, Language::kFrench},
      {{"--lang", "fr", "--lang", "en", "help"}, true, {"help"}, Language::kEnglish},
      {{"help", "--lang", "de"}, false, {"help"}, SystemLanguage()},
      {{"help", "--lang"}, false, {"help"}, SystemLanguage()},
  };
  // Cases run in order without resetting the language; the last two expect SystemLanguage() after
  // an unknown or missing value, and still expect --lang and any value to be taken out of the
  // line.
  for (const Case& c : cases) {
    std::vector<std::string> line = c.line;
    EXPECT_EQ(ChooseMessageLanguage(&line), c.understood);
    EXPECT_EQ(line, c.left);
    EXPECT_EQ(MessageLanguage(), c.language);
  }
  // The message language is process-wide state, so it is put back to English for the tests that
  // follow.
  SetMessageLanguage(Language::kEnglish);
}

TEST(Messages, ADiagnosticLineNamesItsKindInTheLanguage) {
  Diagnostic diagnostic;
  diagnostic.spot = {"q.toml", 3, 1};
  diagnostic.severity = Severity::kWarning;
  diagnostic.message = "m";
  SetMessageLanguage(Language::kFrench);
  const std::string french = diagnostic.Text();
  diagnostic.spot.line = 0;
  const std::string frenchFile = diagnostic.Text();
  SetMessageLanguage(Language::kEnglish);
  // French puts a space before the colon after the kind; a spot whose line is 0 gives only the
  // file name, without line and column.
  EXPECT_EQ(french, "q.toml:3:1: attention : m");
  EXPECT_EQ(frenchFile, "q.toml: attention : m");
  EXPECT_EQ(diagnostic.Text(), "q.toml: warning: m");
}

// The formats a refused picture's message lists are words of the language
// too ("ou", not "or", in French).
TEST(Messages, APictureOfNoKnownKindIsRefusedInTheLanguagesWords) {
  const std::vector<uint8_t> file = {'h', 'e', 'l', 'l', 'o'};
  DecodedPicture decoded;
  std::string french, english;
  SetMessageLanguage(Language::kFrench);
  // The five bytes start like no picture format, so decoding fails and the refusal is written in
  // the language in force at the call.
  EXPECT_FALSE(DecodePicture(file, &decoded, &french));
  SetMessageLanguage(Language::kEnglish);
  EXPECT_FALSE(DecodePicture(file, &decoded, &english));
  EXPECT_NE(french.find("(JPEG, PNG, GIF, BMP ou WebP)"), std::string::npos) << french;
  EXPECT_NE(english.find("(JPEG, PNG, GIF, BMP or WebP)"), std::string::npos) << english;
}

// The author window: French unless --lang, or the first locale set,
// names English.
TEST(Messages, TheWindowSpeaksFrenchUnlessToldOtherwise) {
  struct Case {
    std::vector<std::string> line;
    const char* lcAll;  // nullptr: unset
    const char* lang;
    Language language;
  };
  // --lang beats any locale, and LC_ALL, when set, beats LANG even when it names no language, so
  // C.UTF-8 over en_US.UTF-8 stays French; with no locale at all the window is French.
  const Case cases[] = {
      {{}, nullptr, nullptr, Language::kFrench},
      {{}, "C.UTF-8", "POSIX", Language::kFrench},
      {{}, nullptr, "en_GB.UTF-8", Language::kEnglish},
      {{}, "C.UTF-8", "en_US.UTF-8", Language::kFrench},
      {{}, "en_US.UTF-8", "fr_FR.UTF-8", Language::kEnglish},
      {{}, "fr_FR.UTF-8", "en_US.UTF-8", Language::kFrench},
      {{"--lang", "en"}, "fr_FR.UTF-8", nullptr, Language::kEnglish},
      {{"--lang=fr", "quiz.toml"}, nullptr, "en_GB.UTF-8", Language::kFrench},
  };
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // getenv's pointers may be invalidated by the setenv calls below, so the values are copied into
  // strings and saved is then used only to know which variables were set.
  const std::string kept[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  // LC_MESSAGES stays unset through the loop so only LC_ALL and LANG decide.
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    std::vector<std::string> line = c.line;
    // Starting from the other language means a pass cannot come from what the previous case left.
    SetMessageLanguage(c.language == Language::kFrench ? Language::kEnglish : Language::kFrench);
    EXPECT_TRUE(ChooseWindowLanguage(&line));
    EXPECT_EQ(MessageLanguage(), c.language) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
    // --lang and its value must be taken out, leaving at most the quiz path.
    EXPECT_TRUE(line.size() <= 1 && (line.empty() || line[0] == "quiz.toml"));
  }
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Each variable is restored, or unset again if it was unset before.
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], kept[i].c_str(), 1) : unsetenv(names[i]);
  SetMessageLanguage(Language::kEnglish);
}

// What morvi says of a page it cannot read or open is said in the language
// asked for, as every other message.
TEST(Messages, PageFaultsAreSaidInTheLanguage) {
  struct Case {
    std::string page;  // read back; "" to open a page with no browser
    std::string french, english;
  };
  const Case cases[] = {
      {"<!DOCTYPE html><p>Bonjour</p>", "pas une page de quiz faite par morvi",
       "not a quiz page made by morvi"},
      {BlocksOpen() + "1 2 3\">AAAA</script>", "son paquet de quiz est abîmé", "its quiz package is damaged"},
      {"", "ouvrir une page demande /nowhere/browser", "opening a page needs /nowhere/browser"},
  };
  // The browser named does not exist, so OpenQuizPage returns -1 and its error names that path.
  setenv("MORVI_BROWSER", "/nowhere/browser", 1);
  for (const Case& c : cases) {
    for (const Language language : {Language::kFrench, Language::kEnglish}) {
      SetMessageLanguage(language);
      std::string error;
      if (c.page.empty()) {
        EXPECT_EQ(OpenQuizPage("quiz.html", &error), -1);
      } else {
        MadeQuiz quiz;
        EXPECT_FALSE(ReadQuizPage(std::vector<uint8_t>(c.page.begin(), c.page.end()), &quiz, &error));
      }
      // rfind from position 0 matches only at the start, so the error must begin with the expected
      // words.
      EXPECT_EQ(error.rfind(language == Language::kFrench ? c.french : c.english, 0), 0u) << error;
    }
  }
  unsetenv("MORVI_BROWSER");
  SetMessageLanguage(Language::kEnglish);
}

// The page speaks French, as the program does, whatever language morvi
// speaks while it writes the page: its own texts come from the catalogue's
// French, in the page's Windows-1252 (written as JSON escapes).
TEST(Messages, ThePageSpeaksFrenchWhateverMorviSpeaks) {
  QuizSource quiz;
  quiz.title = "Essai";
  quiz.questions.emplace_back();
  quiz.questions.back().answer = "Paris";
  for (const Language language : {Language::kFrench, Language::kEnglish}) {
    SetMessageLanguage(language);
    std::vector<uint8_t> page;
    std::string error;
    // A failed build stops the test, since the page searched below would be empty.
    ASSERT_TRUE(BuildQuizPage(quiz, BuildOptions{}, &page, &error)) << error;
    const std::string html(page.begin(), page.end());
    // The escapes are searched for as literal backslash sequences in the HTML, and the same French
    // text must appear under both message languages.
    EXPECT_NE(html.find("\"saved\":\"R\\u00e9ponses gard\\u00e9es.\""), std::string::npos);
    EXPECT_NE(html.find("\"finish\":\"J'ai termin\\u00e9\""), std::string::npos);
  }
  SetMessageLanguage(Language::kEnglish);
}

}  // namespace
