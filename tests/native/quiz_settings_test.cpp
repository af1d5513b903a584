// The limits a form says ("morvi new --describe", the studio's table) are
// the ones morvi check judges: a text of the limit passes, one character
// more is told, for every text setting and every text column.
#include "source/quiz_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/source_check.h"
#include "source/quiz_keys.h"
#include "tool_test_support.h"

namespace {

using QuizSettings = TestFolder;

// morvi check's messages about line (and column, unless 0) of file.
std::vector<std::string> ToldAt(const std::vector<Diagnostic>& found, const std::string& file, int line,
                                int column) {
  std::vector<std::string> told;
  for (const Diagnostic& diagnostic : found) {
    if (diagnostic.spot.file.find(file) != std::string::npos && diagnostic.spot.line == line &&
        (column == 0 || diagnostic.spot.column == column)) {
      told.push_back(diagnostic.Text());
    }
  }
  return told;
}

// Something told of the longer text that was not of the shorter one.
bool ToldMore(const std::vector<std::string>& shorter, const std::vector<std::string>& longer) {
  for (const std::string& message : longer) {
    if (std::find(shorter.begin(), shorter.end(), message) == shorter.end()) return true;
  }
  return false;
}

TEST_F(QuizSettings, EveryTextSettingHoldsItsLimitAndNoMore) {
  for (const QuizSetting& setting : kQuizSettings) {
    if (setting.kind != SettingKind::kText) continue;
    SCOPED_TRACE(std::string(setting.key));
    ASSERT_GT(setting.limit, 0u);
    std::vector<std::string> told[2];
    for (const size_t length : {setting.limit, setting.limit + 1}) {
      // The setting alone on line 1, before a question that checks clean.
      const std::string toml = std::string(setting.key) + " = \"" + std::string(length, 'a') +
                               "\"\n[[question]]\ntext = \"Capitale de la France ?\"\nanswer = \"Paris\"\n";
      QuizSource quiz;
      told[length - setting.limit] =
          ToldAt(ReadAndCheckQuizSource(Write("q.toml", toml), &quiz), "q.toml", 1, 0);
    }
    EXPECT_TRUE(told[0].empty()) << told[0][0];
    EXPECT_FALSE(told[1].empty());
  }
}

// In a picture quiz of two answers, where every column is read.
TEST_F(QuizSettings, EveryTextColumnHoldsItsLimitAndNoMore) {
  Write("p.bmp", Bmp24(8, 8, 'x'));
  std::string header;
  for (const QuestionKey& key : kQuestionKeys)
    header += (header.empty() ? "" : "\t") + std::string(key.column);
  int column = 0;
  for (const QuestionKey& key : kQuestionKeys) {
    ++column;
    if (key.file) {
      EXPECT_EQ(ColumnLimit(key), 0u);
      continue;
    }
    SCOPED_TRACE(std::string(key.name));
    const size_t limit = ColumnLimit(key);
    ASSERT_GT(limit, 0u);
    std::vector<std::string> told[3];
    for (const size_t length : {limit - 1, limit, limit + 1}) {
      // Row 2: a question that checks clean, but for the text measured in
      // its own column.
      std::string row;
      int at = 0;
      for (const QuestionKey& other : kQuestionKeys) {
        ++at;
        std::string cell = other.name == "answer" ? "Paris" : other.name == "second_answer" ? "France" : "";
        if (other.name == "picture") cell = "p.bmp";
        if (at == column) cell = std::string(length, 'a');
        row += (at == 1 ? "" : "\t") + cell;
      }
      Write("q.csv", header + "\n" + row + "\n");
      QuizSource quiz;
      const std::vector<Diagnostic> found = ReadAndCheckQuizSource(
          Write("q.toml",
                "title = \"T\"\nmode = \"picture\"\nanswers_per_question = 2\n"
                "labels = [\"Ville\", \"Pays\"]\nquestion_type = 3\nquestions = \"q.csv\"\n"),
          &quiz);
      told[length + 1 - limit] = ToldAt(found, "q.csv", 2, column);
    }
    // Nothing more told at the limit than below it; one more character,
    // one more message about that cell.
    EXPECT_FALSE(ToldMore(told[0], told[1])) << told[1].back();
    EXPECT_TRUE(ToldMore(told[1], told[2]));
  }
}

}  // namespace
