// Questions from other programs' files: Moodle GIFT and flash cards from
// Quizlet and Anki, told apart by name and content, each question and
// message at its line and column; and a quiz written back as GIFT.
//
// The files below are written by hand the way each program writes them:
//   Moodle's GIFT export: "// question: N  name: ..." comments, a
//     $CATEGORY: line, ::title::[html]<p>text</p>{ then one answer a line
//     as "\t=%100%answer#feedback", "}" alone, blank lines between;
//   GIFT as teachers type it from Moodle's documentation;
//   Quizlet's "Export": term, separator, definition, card separator, with
//     the separators its dialog offers (tab or comma; new line or
//     semicolon; custom), nothing quoted;
//   Anki's "Notes in Plain Text": #separator:tab, #html:true and the
//     #guid/#notetype/#deck column lines, then tab-separated fields, quoted
//     where they hold a quote or a line break, CR LF on Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "check/source_check.h"
#include "cli/commands.h"
#include "source/card_questions.h"
#include "source/gift_questions.h"
#include "source/gift_writer.h"
#include "source/sheet_questions.h"
#include "source/source_formats.h"
#include "tool_test_support.h"

namespace {

// A question as read, in UTF-8.
struct Read {
  std::string text, answer, extra, extra2;
  bool operator==(const Read& o) const {
    return text == o.text && answer == o.answer && extra == o.extra && extra2 == o.extra2;
  }
};

std::ostream& operator<<(std::ostream& out, const Read& q) {
  return out << "{\"" << q.text << "\", \"" << q.answer << "\", \"" << q.extra << "\", \"" << q.extra2
             << "\"}";
}

std::vector<Read> Questions(const QuizSource& quiz) {
  std::vector<Read> read;
  for (const QuizQuestion& q : quiz.questions) {
    read.push_back(
        {Cp1252ToUtf8(q.text), Cp1252ToUtf8(q.answer), Cp1252ToUtf8(q.extra), Cp1252ToUtf8(q.extra2)});
  }
  return read;
}

// An expected message: "LINE:COLUMN: severity" and a part of its text.
struct Said {
  std::string place;
  std::string says;
};

class Import : public TestFolder {
 protected:
  // Reads a file of that name and bytes as "morvi new --from" does; every
  // message, in file order.
  std::vector<Diagnostic> ReadFile(const std::string& name, const std::string& bytes, QuizSource* quiz,
                                   std::optional<CardSide> side = {}) {
    std::vector<Diagnostic> messages;
    AnswerSideChoice choice;
    choice.side = side;
    ReadQuestionsOf(Write(name, bytes), choice, quiz, &messages);
    return messages;
  }

  static void ExpectSaid(const std::vector<Diagnostic>& found, const std::vector<Said>& said) {
    static constexpr const char* kSeverities[] = {"error", "warning", "note"};
    ASSERT_EQ(found.size(), said.size()) << (found.empty() ? "" : found[0].Text());
    for (size_t i = 0; i < said.size(); ++i) {
      const Diagnostic& d = found[i];
      EXPECT_EQ(std::to_string(d.spot.line) + ":" + std::to_string(d.spot.column) + ": " +
                    kSeverities[static_cast<int>(d.severity)],
                said[i].place)
          << d.Text();
      EXPECT_NE(d.message.find(said[i].says), std::string::npos) << d.Text();
    }
  }
};

TEST_F(Import, GiftShortAnswersWithTheirMessages) {
  const struct {
    std::string gift;
    std::vector<Read> questions;
    std::vector<Said> said;
  } cases[] = {
      // Moodle's export: HTML taken out, the half-right answer and the
      // wrong one's feedback dropped, the right one's feedback kept.
      {"// question: 0  name: Switch category to $course$/top/Défaut pour Géo\n"
       "$CATEGORY: $course$/top/Défaut pour Géo\n\n\n"
       "// question: 12  name: Capitale\n"
       "::Capitale::[html]<p>Quelle est la <b>capitale</b> de la France&nbsp;?</p>{\n"
       "\t=%100%Paris#<p>Bravo !</p>\n"
       "\t=%50%Lutèce#\n"
       "\t=%0%Lyon#Non\n"
       "}\n\n\n"
       "// question: 13  name: Bastille\n"
       "::Bastille::[html]<p>Prise de la Bastille ?</p>{#\n"
       "\t=%100%1789:0#\n"
       "}\n\n",
       {{"Quelle est la capitale de la France ?", "Paris", "Bravo !", ""},
        {"Prise de la Bastille ?", "1789", "", ""}},
       {{"6:1: warning", "question 1: text: [html] markup taken out"},
        {"8:2: warning",
         "question 1: answer: \"Lutèce\" dropped: a question accepts one typed answer here "
         "(\"Paris\" is kept)"},
        {"14:1: warning", "question 2: text: [html] markup taken out"}}},
      // Typed by hand: both answer forms, an answer block inside the
      // text, escapes, a second line, general feedback.
      {"Qui a écrit Les Misérables ? {=Victor Hugo =Hugo}\n\n"
       "::Q2:: Deux plus {=deux} font\n   quatre.\n\n"
       "Capitale de l'Italie ?{Rome}\n\n"
       "::Signe \\: égal::Le signe \\= se lit\\négal. Et \\{ ?{=accolade####Voir \\#3}\n",
       {{"Qui a écrit Les Misérables ?", "Victor Hugo", "", ""},
        {"Deux plus _____ font quatre.", "deux", "", ""},
        {"Capitale de l'Italie ?", "Rome", "", ""},
        {"Le signe = se lit\négal. Et { ?", "accolade", "", "Voir #3"}},
       {{"1:44: warning", "\"Hugo\" dropped"}}},
      // Every other kind skipped, one warning each, at its line.
      {"::Q1:: Qui est enterré ici ? {~Grant =personne}\n\n"
       "::Q2:: 1+1=2 {T}\n\n"
       "::Q3:: Pays et capitales {=France -> Paris =Italie -> Rome}\n\n"
       "::Q4:: Un nombre de 1 à 5 ? {#3:2}\n\n"
       "::Q5:: Entre 1 et 5 ? {#1..5}\n\n"
       "::Q6:: Racontez vos vacances. {}\n\n"
       "Lisez le texte qui suit.\n\n"
       "::Q7:: Paris est en {=France} et Rome en {=Italie}.\n\n"
       "::Q8:: Faux partout {=%0%rien}\n",
       {},
       {{"1:1: warning", "skipped: a multiple-choice question"},
        {"3:1: warning", "skipped: a true/false question"},
        {"5:1: warning", "skipped: a matching question"},
        {"7:1: warning", "skipped: a numeric question with a range of answers"},
        {"9:1: warning", "skipped: a numeric question with a range of answers"},
        {"11:1: warning", "skipped: an essay"},
        {"13:1: warning", "skipped: a description"},
        {"15:1: warning", "skipped: a question in two parts"},
        {"17:1: warning", "skipped: a question with no right answer"}}},
      // An exact number; a partly right answer alone; Markdown.
      {"Année ? {#1515}\n\n"
       "Une ville du Nord ? {=%30%Lens =%50%Lille#Oui}\n\n"
       "[markdown]Le **chat** est un _félin_, voir [ici](http://x.fr) ?{oui}\n",
       {{"Année ?", "1515", "", ""},
        {"Une ville du Nord ?", "Lille", "Oui", ""},
        {"Le chat est un félin, voir ici ?", "oui", "", ""}},
       {{"3:22: warning", "\"Lens\" dropped"},
        {"3:32: warning", "\"Lille\" is worth 50% only"},
        {"5:1: warning", "[markdown] markup taken out"}}},
      // Windows-1252 and CR LF, as an old editor saves it.
      {"Ann\xE9"
       "e de Marignan ?\r\n{=1515#Fran\xE7ois Ier}\r\n\r\nO\xF9 ?{=l\xE0}\r\n",
       {{"Année de Marignan ?", "1515", "François Ier", ""}, {"Où ?", "là", "", ""}},
       {}},
      // Refusals: at the brace or title that is not closed; the rest is
      // still read.
      {"Capitale ? {=Paris\n\n::Sans fin: Question ?{=a}\n\nBon ?{=oui}\n",
       {{"Bon ?", "oui", "", ""}},
       {{"1:12: error", "the answer block opened here is not closed"},
        {"3:1: error", "the title opened here with \"::\" is not closed"}}},
      {"Œuvre ? {=Ő}\n", {}, {{"1:10: error", "question 1: answer: the character U+0150"}}},
      // Text after the answer block keeps its blank, whether the closing
      // brace stands on its own line or after the last feedback.
      {"Jesus Christ was from {\n=Nazareth#Yes!\n=%25%Bethlehem#He was born here.\n}.\n\n"
       "Jesus Christ was from {\n=Nazareth#Yes!\n=%25%Bethlehem#He was born here.}.\n\n"
       "Jesus Christ was from {=Nazareth#Yes! =%25%Bethlehem#He was born here.} they say.\n",
       {{"Jesus Christ was from _____.", "Nazareth", "Yes!", ""},
        {"Jesus Christ was from _____.", "Nazareth", "Yes!", ""},
        {"Jesus Christ was from _____ they say.", "Nazareth", "Yes!", ""}},
       {{"3:1: warning", "\"Bethlehem\" dropped"},
        {"8:1: warning", "\"Bethlehem\" dropped"},
        {"10:39: warning", "\"Bethlehem\" dropped"}}},
      // A no-break space at the end of an answer, which no player types.
      {"Capitale ? {=Paris\u00a0}\n",
       {{"Capitale ?", "Paris", "", ""}},
       {{"1:13: warning", "question 1: answer: typed answers lose their outer blanks"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gift);
    QuizSource quiz;
    const std::vector<Diagnostic> found = ReadFile("bank.gift", c.gift, &quiz);
    if (found.empty() || found[0].severity != Severity::kError) {
      EXPECT_EQ(Questions(quiz), c.questions);
    }
    ExpectSaid(found, c.said);
  }
}

TEST_F(Import, AtMostAQuizfulOfQuestions) {
  std::string gift;
  for (int i = 0; i < 97; ++i) gift += "Q" + std::to_string(i) + " ?{=a" + std::to_string(i) + "}\n\n";
  QuizSource quiz;
  ExpectSaid(ReadFile("bank.gift", gift, &quiz), {{"193:1: error", "GIFT: 97 questions, at most 96 fit"}});
}

TEST_F(Import, FlashCardsEachSideWhereItBelongs) {
  using Side = std::optional<CardSide>;
  const struct {
    std::string name;
    std::string bytes;
    Side side;
    std::vector<Read> questions;
    std::vector<Said> said;
  } cases[] = {
      // Quizlet's default: tab, new line; its definition is the question.
      {"set.txt",
       "chat\tcat\nchien\tdog\nl’oiseau\tthe bird\n",
       {},
       {{"cat", "chat", "", ""}, {"dog", "chien", "", ""}, {"the bird", "l’oiseau", "", ""}},
       {}},
      {"set.txt",
       "chat\tcat\nchien\tdog\n",
       CardSide::kDefinition,
       {{"chat", "cat", "", ""}, {"chien", "dog", "", ""}},
       {}},
      // Comma and semicolon; a comma within a definition stays in it.
      {"set.txt",
       "chat,cat;chien,dog, hound;",
       {},
       {{"cat", "chat", "", ""}, {"dog, hound", "chien", "", ""}},
       {}},
      {"set.txt",
       "Paris,capitale, en France\nLyon,ville\n",
       {},
       {{"capitale, en France", "Paris", "", ""}, {"ville", "Lyon", "", ""}},
       {}},
      // Separators of the author's: one per line, then both on one line.
      {"set.txt",
       "chat - cat\nchien - dog\nporte-monnaie - purse\n",
       {},
       {{"cat", "chat", "", ""}, {"dog", "chien", "", ""}, {"purse", "porte-monnaie", "", ""}},
       {}},
      {"set.txt",
       "chat = cat // chien = dog // oiseau = bird",
       {},
       {{"cat", "chat", "", ""}, {"dog", "chien", "", ""}, {"bird", "oiseau", "", ""}},
       {}},
      {"set.tsv",
       "chat\tcat\nchien\tdog\n\ncheval\n",
       {},
       {{"cat", "chat", "", ""}, {"dog", "chien", "", ""}},
       {{"4:1: warning", "skipped: a card with one side"}}},
      {"set.txt",
       "chat cat\nchien dog\n",
       {},
       {},
       {{"1:1: error", "no separator between term and definition is found on every card"}}},
      // Anki: headers, columns that are no side, HTML and quotes, CR LF,
      // Windows-1252; its front is the question.
      {"deck.txt",
       "#separator:tab\r\n#html:true\r\n#guid column:1\r\n#notetype column:2\r\n#deck column:3\r\n"
       "f1\tBasic\tFran\xE7"
       "ais\t<b>chat</b>\t\"le <i>cat</i>&nbsp;; \"\"f\xE9lin\"\"\"\r\n"
       "f2\tBasic\tFran\xE7"
       "ais\tchien\t\"dog<br>hound\"\r\n",
       {},
       {{"chat", "le cat ; \"félin\"", "", ""}, {"chien", "dog hound", "", ""}},
       {{"6:1: warning", "question 1: text: HTML markup taken out"},
        {"7:1: warning", "question 2: text: HTML markup taken out"}}},
      {"deck.txt",
       "#separator:Pipe\n#tags column:3\n# a comment\nchat|cat|animaux\n  \nchien|dog|animaux\n",
       CardSide::kTerm,
       {{"cat", "chat", "", ""}, {"dog", "chien", "", ""}},
       {}},
      {"deck.txt",
       "#separator:tab\nchat\t\"open\n",
       {},
       {},
       {{"2:6: error", "a field in quotes is not closed"}}},
      {"deck.txt", "#separator:Slash\nchat/cat\n", {}, {}, {{"1:1: error", "#separator: \"Slash\" is none"}}},
      {"deck.csv", "#separator:Semicolon\nchat;cat\n", {}, {{"chat", "cat", "", ""}}, {}},
      {"set.txt",
       "\u00a0chat\tcat\nchien\tdog\n",
       {},
       {{"cat", "chat", "", ""}, {"dog", "chien", "", ""}},
       {{"1:1: warning", "question 1: answer: typed answers lose their outer blanks"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    QuizSource quiz;
    const std::vector<Diagnostic> found = ReadFile(c.name, c.bytes, &quiz, c.side);
    if (found.empty() || found[0].severity != Severity::kError) {
      EXPECT_EQ(Questions(quiz), c.questions);
    }
    ExpectSaid(found, c.said);
  }
}

// A .txt file may be GIFT, flash cards or a spreadsheet; .csv is a
// spreadsheet unless Anki's headers open it.
TEST(QuestionFileFormat, ChosenByNameAndContent) {
  const struct {
    const char* name;
    std::string bytes;
    QuestionReader reader;
  } cases[] = {
      {"bank.gift", "chat\tcat\n", ReadGiftQuestions},
      {"bank.txt", "// Moodle\n::Q1::A ?{=a}\n", ReadGiftQuestions},
      {"bank.txt", "Capitale ? {\n\t=Paris\n}\n", ReadGiftQuestions},
      {"bank.txt", "chat\tcat\nchien\tdog\n", ReadCardQuestions},
      {"bank.txt", "ensemble\t{1, 2}\nvide\t{}\n", ReadCardQuestions},
      {"bank.txt", "question;answer\nA ?;a\n", ReadSheetQuestions},
      {"bank.csv", "chat,cat\n", ReadSheetQuestions},
      {"bank.csv", "#separator:Comma\nchat,cat\n", ReadCardQuestions},
      {"bank.tsv", "Q ?{=a}\n", ReadCardQuestions},
      {"bank", "::Q1::A ?{=a}\n", ReadGiftQuestions},
      {"bank", "#html:true\nchat\tcat\n", ReadCardQuestions},
      {"bank", "question,answer\n", ReadSheetQuestions},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuestionFileFormat(c.name, c.bytes).readQuestions, c.reader) << c.name << ": " << c.bytes;
  }
}

TEST_F(Import, QuizSourceNamesTheFileAndTheSideToType) {
  Write("cards.txt", "chat\tcat\n");
  Write("bank.gift", "Qui ?{=Hugo}\n");
  const struct {
    std::string toml;
    std::string answer;  // of the first question; empty when refused
    std::string says;    // in the first message, "FILE:LINE:COLUMN: ..." without the folder
  } cases[] = {
      {"questions = \"cards.txt\"\n", "chat", ""},
      {"questions = \"cards.txt\"\nanswer_side = \"definition\"\n", "cat", ""},
      {"questions = \"bank.gift\"\n", "Hugo", ""},
      {"questions = \"cards.txt\"\nanswer_side = \"recto\"\n", "",
       "q.toml:2:1: error: answer_side: must be \"term\" or \"definition\""},
      {"answer_side = \"term\"\n[[question]]\nanswer = \"a\"\n", "",
       "q.toml:1:1: error: answer_side: says which side of flash cards"},
      {"questions = \"bank.gift\"\nanswer_side = \"term\"\n", "", "q.toml:2:1: error: answer_side: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toml);
    QuizSource quiz;
    const std::vector<Diagnostic> found = ReadAndCheckQuizSource(Write("q.toml", c.toml), &quiz);
    if (c.answer.empty()) {
      ASSERT_FALSE(found.empty());
      const std::string text = found[0].Text();
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
    } else {
      ASSERT_FALSE(quiz.questions.empty()) << (found.empty() ? "" : found[0].Text());
      EXPECT_EQ(quiz.questions[0].answer, c.answer);
    }
  }
}

// Notepad saves "Unicode" and Excel "Unicode text" as UTF-16 with a byte
// order mark: every reader takes them as their text, and places stay
// counted in characters.
TEST_F(Import, FilesSavedAsUtf16ReadAsTheirText) {
  auto utf16 = [](const std::string& utf8, bool little) {
    std::u16string units;
    char32_t c = 0;
    for (size_t i = 0; i < utf8.size();) {  // well-formed UTF-8 of the BMP and beyond
      const auto b = static_cast<unsigned char>(utf8[i]);
      const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
      c = extra == 0 ? b : b & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      i += static_cast<size_t>(extra) + 1;
      if (c >= 0x10000) {
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        units += static_cast<char16_t>(c);
      }
    }
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : units) {
      const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
      bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  };
  const struct {
    const char* name;
    std::string text;
    bool little;
  } cases[] = {
      {"bank.gift", "// 😀 une banque\r\nCapitale ?{=Besançon}\r\n", true},
      {"bank.gift", "Capitale ?{=Besançon}\n", false},
      {"cartes.txt", "Besançon\tune ville\r\n", true},
      {"tableur.txt", "question\tanswer\r\nCapitale ?\tBesançon\r\n", true},
      {"tableur.csv", "question;answer\r\nCapitale ?;Besançon\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.little ? " LE" : " BE"));
    QuizSource quiz;
    ExpectSaid(ReadFile(c.name, utf16(c.text, c.little), &quiz), {});
    ASSERT_EQ(quiz.questions.size(), 1u);
    EXPECT_EQ(Cp1252ToUtf8(quiz.questions[0].answer), "Besançon");
  }
  // A quiz source saved by Notepad as "Unicode", and a message placed in it.
  QuizSource quiz;
  const std::vector<Diagnostic> found = ReadAndCheckQuizSource(
      Write("q.toml", utf16("title = \"Été\"\n[[question]]\nanswer = \"Noël\"\ncolor = 1\n", true)), &quiz);
  ASSERT_EQ(quiz.questions.size(), 1u);
  EXPECT_EQ(Cp1252ToUtf8(quiz.title), "Été");
  EXPECT_EQ(Cp1252ToUtf8(quiz.questions[0].answer), "Noël");
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found[0].Text().find("q.toml:4:1:"), std::string::npos) << found[0].Text();
}

// GIFT -> quiz -> GIFT: the questions come back the same, and the GIFT
// written from them is written again the same.
TEST_F(Import, GiftRoundTrip) {
  const std::string bank =
      "::Capitale::[html]<p>Quelle est la capitale de la France&nbsp;?</p>{\n"
      "\t=%100%Paris#<p>Bravo !</p>\n"
      "}\n\n"
      "Deux plus {=deux} font quatre.\n\n"
      "Combien font 2\\:1 ? {=2\\:1 ou 2 \\= 1 \\~ \\{\\}#Rapport\\n2 sur 1####[html]Voir &lt;ici&gt;}\n\n"
      "Remise ?{=%100%%50%}\n\n"
      "[plain][note] Pourquoi <b> ?{=Parce que \\\\ voilà}\n";
  QuizSource first;
  for (const Diagnostic& d : ReadFile("bank.gift", bank, &first)) {
    EXPECT_NE(d.message.find("[html] markup taken out"), std::string::npos) << d.Text();
  }
  std::vector<std::string> warnings;
  const std::string gift = QuizGift(first, &warnings);
  EXPECT_TRUE(warnings.empty());
  QuizSource second;
  EXPECT_TRUE(ReadFile("again.gift", gift, &second).empty()) << gift;
  EXPECT_EQ(Questions(second), Questions(first)) << gift;
  EXPECT_EQ(Questions(first)[2],
            (Read{"Combien font 2:1 ?", "2:1 ou 2 = 1 ~ {}", "Rapport\n2 sur 1", "Voir <ici>"}));
  EXPECT_EQ(Questions(first)[3].answer, "%50%");
  EXPECT_EQ(Questions(first)[4], (Read{"[note] Pourquoi <b> ?", "Parce que \\ voilà", "", ""}));
  EXPECT_EQ(QuizGift(second, &warnings), gift);
}

TEST(GiftWriter, TwoAnswersAsTwoQuestionsAndFilesInComments) {
  QuizSource quiz;
  quiz.title = "Portraits";
  quiz.mode = QuizMode::kPicture;
  quiz.answersPerQuestion = 2;
  quiz.labels[0] = "Nom";
  quiz.labels[1] = "Pr\xE9nom";
  QuizQuestion question;
  question.answer = "Hugo";
  question.secondAnswer = "Victor";
  question.picture = "photos/hugo.jpg";
  question.extra = "1802-1885";
  quiz.questions.push_back(question);
  question = {};
  question.text = "Qui ?";
  question.answer = "a->b";
  question.secondAnswer = "c";
  question.extra = "x->y";
  question.extra2 = "u->v";  // the general feedback is read apart
  quiz.questions.push_back(question);
  std::vector<std::string> warnings;
  EXPECT_EQ(QuizGift(quiz, &warnings),
            "// Portraits\n"
            "// Short-answer questions exported by morvi; pictures and clips are named in comments,\n"
            "// as GIFT carries no file.\n\n"
            "// picture: photos/hugo.jpg\n"
            "::Question 1 (Nom)::Question 1 (Nom){\n\t=Hugo#1802-1885\n}\n\n"
            "::Question 1 (Prénom)::Question 1 (Prénom){\n\t=Victor\n}\n\n"
            "::Question 2 (Nom)::Qui ? (Nom){\n\t=a->b#x->y\n\t####u->v\n}\n\n"
            "::Question 2 (Prénom)::Qui ? (Prénom){\n\t=c\n}\n\n");
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "question 2: answer: holds \"->\", which Moodle reads as a matching question",
                          "question 2: extra: holds \"->\", which Moodle reads as a matching question"}));
}

// morvi new --from FILE writes the questions it read, and says what it
// left out; morvi export writes a source or an executable as GIFT that
// reads back the same.
TEST_F(Import, NewFromAFileThenExport) {
  const std::string bank = Write("bank.gift",
                                 "Qui a écrit Les Misérables ?{=Victor Hugo#En 1862}\n\n"
                                 "Qui est enterré ici ?{~Grant =personne}\n\n"
                                 "Capitale du Japon ?{=Tokyo =Edo}\n");
  const std::filesystem::path quiz = dir_ / "quiz" / "quiz.toml";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunNew({(dir_ / "quiz").string(), "--from", bank}), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("quiz.toml: 2 questions to edit"), std::string::npos);
  EXPECT_EQ(said,
            bank +
                ":3:1: warning: skipped: a multiple-choice question; only questions with a typed answer "
                "are read\n" +
                bank +
                ":5:28: warning: question 2: answer: \"Edo\" dropped: a question accepts one typed "
                "answer here (\"Tokyo\" is kept)\n");
  EXPECT_NE(
      ReadText(quiz).find("[[question]]\ntext = \"Qui a écrit Les Misérables ?\"\nanswer = \"Victor Hugo\"\n"
                          "extra = \"En 1862\"\n"),
      std::string::npos)
      << ReadText(quiz);
  QuizSource made;
  EXPECT_FALSE(HasError(ReadAndCheckQuizSource(quiz.string(), &made)));

  const std::string gift = (dir_ / "quiz.gift").string();
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunExport({quiz.string(), "-o", gift}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), gift + ": 2 questions\n");
  QuizSource again;
  EXPECT_TRUE(ReadFile("quiz.gift", ReadText(gift), &again).empty());
  EXPECT_EQ(Questions(again), Questions(made));

  // Flash cards, the side to type chosen; an option that does not fit.
  const std::string cards = Write("cards.txt", "chat\tcat\nchien\tdog\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunNew({(dir_ / "cards").string(), "--from", cards, "--answer-side", "definition"}), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(ReadText(dir_ / "cards" / "quiz.toml").find("text = \"chat\"\nanswer = \"cat\"\n"),
            std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNew({(dir_ / "x").string(), "--from", cards, "--answer-side", "recto"}), 2);
  EXPECT_EQ(RunNew({(dir_ / "x").string(), "--answer-side", "term"}), 2);
  EXPECT_EQ(RunNew({(dir_ / "x").string(), "--from", bank, "--answer-side", "term"}), 1);
  EXPECT_EQ(RunExport({quiz.string(), "-o", (dir_ / "quiz.doc").string()}), 1);
  EXPECT_EQ(RunExport({quiz.string()}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("holds no flash cards"), std::string::npos);
  // A file of questions that is empty or not there.
  const std::string empty = Write("vide.gift", "");
  const std::string missing = (dir_ / "absent.gift").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunNew({(dir_ / "x").string(), "--from", empty}), 1);
  EXPECT_EQ(RunNew({(dir_ / "x").string(), "--from", missing}), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            empty + ": error: the file is empty\nmorvi: " + missing + ": there is no such file or folder\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x" / "quiz.toml"));
}

TEST_F(Import, ExportOfAnExecutableOrItsPageNamesItsPicturesAsExtractWrites) {
  Write("rond.bmp", Bmp24(40, 40, '\x40'));
  const std::string source =
      Write("quiz.toml",
            "mode = \"picture\"\nanswers_per_question = 2\nlabels = [\"Nom\", \"Prénom\"]\n"
            "[[question]]\ntext = \"Qui ?\"\nanswer = \"Hugo\"\nsecond_answer = \"Victor\"\n"
            "picture = \"rond.bmp\"\n");
  const std::string exe = (dir_ / "quiz.exe").string(), gift = (dir_ / "quiz.gift").string();
  ASSERT_EQ(RunBuild({source, "-o", exe}), 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunExport({exe, "-o", gift}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "1 questions, each of two answers written as two questions"),
            std::string::npos);
  const std::string written = ReadText(gift);
  EXPECT_NE(written.find("// picture: q01-picture.png\n::Question 1 (Nom)::Qui ? (Nom){\n\t=Hugo\n}\n\n"
                         "::Question 1 (Prénom)::Qui ? (Prénom){\n\t=Victor\n}\n"),
            std::string::npos)
      << written;
  // The quiz page carries the same package.
  const std::string page = (dir_ / "quiz.html").string(), fromPage = (dir_ / "page.gift").string();
  ASSERT_EQ(RunBuild({source, "-o", page}), 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunExport({page, "-o", fromPage}), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadText(fromPage), written);
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunExport({source, "-o", gift}), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(ReadText(gift).find("// picture: rond.bmp\n"), std::string::npos) << ReadText(gift);
}

}  // namespace
