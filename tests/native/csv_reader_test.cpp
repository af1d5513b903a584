// Questions from a spreadsheet saved as CSV: the parser's corner cases, and
// quiz sources naming a spreadsheet, each message at its row and column.
#include "source/csv_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "check/source_check.h"
#include "source/quiz_source.h"
#include "tool_test_support.h"

namespace {

using namespace std::string_literals;

std::vector<std::vector<std::string>> Texts(const CsvTable& table) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : table.rows) {
    rows.emplace_back();
    for (const CsvCell& cell : row) rows.back().push_back(cell.text);
  }
  return rows;
}

TEST(Csv, FieldsAsSpreadsheetsWriteThem) {
  const struct {
    std::string bytes;
    char separator;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
      {"a;b\r\n1,5;2\r\n", ';', {{"a", "b"}, {"1,5", "2"}}},  // a decimal comma in a semicolon file
      {"a,b\n\"x, y\",\"dit \"\"oui\"\"\"\n", ',', {{"a", "b"}, {"x, y", "dit \"oui\""}}},
      {"a;b\r\n\"deux\r\nlignes\";z\r\n", ';', {{"a", "b"}, {"deux\nlignes", "z"}}},
      {"a,b\n1,\n,\n\n3,4", ',', {{"a", "b"}, {"1", ""}, {"3", "4"}}},  // empty rows left out, no final break
      {"a,b\n\"\",x\n", ',', {{"a", "b"}, {"", "x"}}},
      {"a,b\nsa\"id,x\n", ',', {{"a", "b"}, {"sa\"id", "x"}}},  // a quote inside an unquoted field
      {"\"a;b\",c\n", ',', {{"a;b", "c"}}},                     // separators inside quotes do not count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    CsvTable table;
    CsvError error;
    ASSERT_TRUE(ParseCsv(c.bytes, &table, &error)) << error.why;
    EXPECT_EQ(table.separator, c.separator);
    EXPECT_EQ(Texts(table), c.rows);
  }
  const struct {
    std::string bytes;
    int row, column;
  } broken[] = {
      {"a,b\n1,\"open\n2,3\n", 2, 2},
      {"a,b\n1,2\n\"x\"y,3\n", 3, 1},
  };
  for (const auto& c : broken) {
    CsvTable table;
    CsvError error;
    EXPECT_FALSE(ParseCsv(c.bytes, &table, &error)) << c.bytes;
    EXPECT_EQ(error.row, c.row);
    EXPECT_EQ(error.column, c.column);
  }
}

TEST(Csv, RowsCountSpreadsheetRowsNotLines) {
  CsvTable table;
  CsvError error;
  ASSERT_TRUE(ParseCsv("a,b\n\"1\n2\",x\n,\ny,z\n", &table, &error));
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[1][1].row, 2);
  EXPECT_EQ(table.rows[2][0].row, 4);  // the empty row 3 is left out, not renumbered
  EXPECT_EQ(table.rows[2][1].column, 2);
}

using QuestionSheet = TestFolder;

// The same three questions as three programs save them. The bytes are
// written by hand the way each program writes them:
//   LibreOffice Calc, "Text CSV", UTF-8, comma, line feeds, text quoted
//     only where needed;
//   Excel, "CSV UTF-8" with a French locale: a byte order mark, semicolons,
//     CR LF;
//   Excel, "CSV (séparateur : point-virgule)": Windows-1252, semicolons,
//     CR LF.
TEST_F(QuestionSheet, ThreeEncodingsTwoSeparatorsOneQuiz) {
  const std::string kSheets[] = {
      "question,answer,extra\n"
      "Capitale de la France ?,Paris,\n"
      "\"Qui a dit \"\"Eurêka\"\" ?\",Archimède,\"en grec, dans son bain\"\n"
      "\"Deux\nlignes\",Noël,\n",
      "\xEF\xBB\xBFquestion;answer;extra\r\n"
      "Capitale de la France ?;Paris;\r\n"
      "\"Qui a dit \"\"Eurêka\"\" ?\";Archimède;en grec, dans son bain\r\n"
      "\"Deux\r\nlignes\";Noël;\r\n",
      "question;answer;extra\r\n"
      "Capitale de la France ?;Paris;\r\n"
      "\"Qui a dit \"\"Eur\xEAka\"\" ?\";Archim\xE8"
      "de;en grec, dans son bain\r\n"
      "\"Deux\r\nlignes\";No\xEBl;\r\n",
  };
  for (const std::string& sheet : kSheets) {
    SCOPED_TRACE(sheet);
    Write("q.csv", sheet);
    QuizSource quiz;
    const std::vector<Diagnostic> found =
        ReadAndCheckQuizSource(Write("q.toml", "title = \"Culture\"\nquestions = \"q.csv\"\n"), &quiz);
    // Read whole; a text quiz shows no extra text, which is said at its cell.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].spot.line, 3);
    EXPECT_EQ(found[0].spot.column, 3);
    EXPECT_EQ(found[0].severity, Severity::kWarning) << found[0].Text();
    ASSERT_EQ(quiz.questions.size(), 3u);
    EXPECT_EQ(quiz.questions[1].text, "Qui a dit \"Eur\xEAka\" ?");
    EXPECT_EQ(quiz.questions[1].answer,
              "Archim\xE8"
              "de");
    EXPECT_EQ(quiz.questions[1].extra, "en grec, dans son bain");
    EXPECT_EQ(quiz.questions[2].text, "Deux\nlignes");
    EXPECT_EQ(quiz.questions[2].answer, "No\xEBl");
  }
}

// Teachers head their columns in French, as they write, with or without
// accents and capitals; the English names and the keys' own are taken too.
TEST_F(QuestionSheet, ColumnsAreNamedInFrenchOrInEnglish) {
  Write("son.wav", "");
  const struct {
    std::string heading;
    std::string QuizQuestion::*field;
  } cases[] = {
      {"Question", &QuizQuestion::text},
      {"Réponse", &QuizQuestion::answer},
      {"REPONSE", &QuizQuestion::answer},
      {"answer", &QuizQuestion::answer},
      {"Deuxième réponse", &QuizQuestion::secondAnswer},
      {"deuxieme_reponse", &QuizQuestion::secondAnswer},
      {"Second answer", &QuizQuestion::secondAnswer},
      {"Texte en plus", &QuizQuestion::extra},
      {" texte  en plus ", &QuizQuestion::extra},
      {"Texte en plus 2", &QuizQuestion::extra2},
      {"Image", &QuizQuestion::picture},
      {"Image révélée", &QuizQuestion::revealPicture},
      {"image revelee", &QuizQuestion::revealPicture},
      {"Son", &QuizQuestion::clip},
      {"Vidéo", &QuizQuestion::clip},
      {"Clip", &QuizQuestion::clip},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    const bool answer = c.field == &QuizQuestion::answer;
    Write("q.csv", (answer ? "" : "answer;") + c.heading + "\n" + (answer ? "" : "x;") + "son.wav\n");
    QuizSource quiz;
    std::vector<Diagnostic> found;
    ReadQuizSource(Write("q.toml", "questions = \"q.csv\""), &quiz, &found);
    for (const Diagnostic& d : found) EXPECT_EQ(d.message.find("unknown"), std::string::npos) << d.Text();
    ASSERT_EQ(quiz.questions.size(), 1u);
    EXPECT_EQ(std::filesystem::path(quiz.questions[0].*c.field).filename().string(), "son.wav");
  }
}

TEST_F(QuestionSheet, MessagesPointAtTheCell) {
  Write("img/rond.bmp", "not a picture");
  const struct {
    std::string toml;
    std::string csv;
    std::string place;  // FILE:ROW:COLUMN: severity, the folder left out
    std::string says;
  } cases[] = {
      {"questions = \"q.csv\"", "Question,Réponse,Photo\nA,b,\n", "q.csv:1:3: error", "unknown columns \"Photo\""},
      {"questions = \"q.csv\"", "answer,question,reponses,photo\nb,A,,\n", "q.csv:1:3: error",
       "unknown columns \"reponses\", \"photo\" (known: question, answer, second_answer, extra, extra2, picture, "
       "reveal_picture, clip; or in French: question, réponse, deuxième réponse, texte en plus, texte en plus 2, "
       "image, image révélée, son, vidéo)"},
      {"questions = \"q.csv\"", "question;answer\nA;l’eau\n", "q.csv:2:2: warning", "curly"},
      {"questions = \"q.csv\"", "answer,question\nl'eau,\"A\n  B\"\n,\nchat ,C\n", "q.csv:4:1: warning",
       "outer blanks"},
      {"questions = \"q.csv\"", "question,answer\nA,\"open\n", "q.csv:2:2: error", "not closed"},
      {"questions = \"q.csv\"", "question,answer\nA,bcde,c\n", "q.csv:2:3: error",
       "outside the named columns"},
      {"questions = \"q.csv\"", "question,extra\nA,b\n", "q.csv:2:1: error", "answer: missing"},
      {"questions = \"q.csv\"", "question,answer\nA,Ő\n", "q.csv:2:2: error", "U+0150"},
      {"questions = \"q.csv\"", "question,answer,answer\nA,b,c\n", "q.csv:1:3: error", "twice"},
      {"mode = \"picture\"\nquestions = \"q.csv\"", "answer,picture\nbcde,img/rond.bmp\n", "q.csv:2:2: error",
       "no picture morvi reads"},
      {"questions = \"none.csv\"", "", "q.toml:1:1: error", "cannot be read"},
      {"questions = \"q.csv\"\n[[question]]\nanswer = \"a\"", "question,answer\n", "q.toml:1:1: error",
       "not both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.csv);
    Write("q.csv", c.csv);
    QuizSource quiz;
    const std::vector<Diagnostic> found = ReadAndCheckQuizSource(Write("q.toml", c.toml), &quiz);
    ASSERT_FALSE(found.empty());
    const std::string text = found[0].Text();
    const Diagnostic& d = found[0];
    EXPECT_EQ(std::filesystem::path(d.spot.file).filename().string() + ":" + std::to_string(d.spot.line) +
                  ":" + std::to_string(d.spot.column) +
                  (d.severity == Severity::kError ? ": error" : ": warning"),
              c.place)
        << text;
    EXPECT_NE(found[0].message.find(c.says), std::string::npos) << text;
  }
}

}  // namespace
