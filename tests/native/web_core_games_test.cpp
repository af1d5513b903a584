// The page's core through its C interface, built natively: each game holds
// its own quiz, game and returned buffers, so that several quizzes play at
// once in one module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/web_core_game.h"
#include "web/web_core.h"

namespace {

// A text quiz of one answer per question, loaded into a new game.
MorviGame* GameOf(const std::vector<std::string>& answers) {
  std::vector<std::vector<std::string>> each;
  for (const std::string& answer : answers) each.push_back({answer});
  return LoadedGame(each);
}

void Type(MorviGame* game, int field, const char* text) {
  char* at = reinterpret_cast<char*>(morvi_scratch(game, static_cast<uint32_t>(std::strlen(text) + 1)));
  std::strcpy(at, text);
  morvi_set_typed(game, field, at);
}

}  // namespace

TEST(WebCoreGames, TwoQuizzesAtOnceShareNothing) {
  MorviGame* first = GameOf({"un", "deux", "trois"});
  MorviGame* second = GameOf({"alpha", "beta"});
  ASSERT_NE(first, second);
  EXPECT_EQ(morvi_question_count(first), 3);
  EXPECT_EQ(morvi_question_count(second), 2);
  EXPECT_STRNE(morvi_package_key(first), morvi_package_key(second));

  morvi_begin(first, nullptr, 0);
  morvi_begin(second, nullptr, 0);
  for (int f = 1; f <= 3; ++f) morvi_make_field(first, f);
  for (int f = 1; f <= 2; ++f) morvi_make_field(second, f);

  // A returned array belongs to its game: judging in the second leaves the
  // first one's answer as it was.
  Type(first, 2, "deux");
  const int32_t* firstJudgement = morvi_judge(first, 2);
  Type(second, 1, "zzz");
  const int32_t* secondJudgement = morvi_judge(second, 1);
  EXPECT_EQ(firstJudgement[1], 1) << "BRAVO";
  EXPECT_EQ(secondJudgement[1], 2) << "FAUX";

  const char* firstScore = morvi_score_text(first);
  const char* secondScore = morvi_score_text(second);
  EXPECT_STREQ(firstScore, " 1 / 3");
  EXPECT_STREQ(secondScore, " 0 / 2");
  EXPECT_STREQ(morvi_typed(first, 1), "");
  EXPECT_STREQ(morvi_typed(second, 1), "zzz");

  // F1 in one game fills that game's fields only.
  Type(second, 2, "beta");
  const int32_t* fill = morvi_fill(second, 2);
  EXPECT_EQ(fill[0], 1) << "the focus moves";
  EXPECT_STREQ(morvi_typed(second, 1), "beta");
  EXPECT_STREQ(morvi_typed(first, 1), "");
  EXPECT_EQ(morvi_score(first), 1);

  // Freeing one leaves the other playing.
  morvi_free(second);
  EXPECT_EQ(morvi_score(first), 1);
  Type(first, 1, "un");
  morvi_judge(first, 1);
  EXPECT_STREQ(morvi_score_text(first), " 2 / 3");
  morvi_free(first);
}
