// What the page tells a learning platform, through the core's C interface
// as the page calls it: outcome, answer records, and the answers kept in
// the platform's small text and taken back on the next launch.
#include "checking/platform_attempt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/web_core_game.h"
#include "web/web_core.h"

namespace {

constexpr uint32_t kSmallestPlatformRoom = 4096;

MorviGame* GameOf(const std::vector<std::vector<std::string>>& answers) { return LoadedGame(answers); }

void Start(MorviGame* game, const uint8_t* saved, uint32_t size) {
  std::vector<uint8_t> copy(saved, saved + size);
  morvi_begin(game, copy.empty() ? nullptr : copy.data(), size);
  for (int f = 1; f <= morvi_field_count(game); ++f) morvi_make_field(game, f);
}

void Answer(MorviGame* game, int field, const std::string& text) {
  char* at = reinterpret_cast<char*>(morvi_scratch(game, static_cast<uint32_t>(text.size() + 1)));
  std::memcpy(at, text.c_str(), text.size() + 1);
  morvi_set_typed(game, field, at);
  morvi_judge(game, field);
}

// The kept text read back into a new game of the same quiz, begun with it.
void Resume(MorviGame* game, const std::string& kept) {
  ASSERT_EQ(morvi_read_kept_text(game, kept.c_str()), 1) << kept;
  std::vector<uint8_t> saved(morvi_kept_saved(game), morvi_kept_saved(game) + morvi_kept_saved_size(game));
  Start(game, saved.data(), static_cast<uint32_t>(saved.size()));
}

}  // namespace

TEST(PlatformAttempt, OutcomeWithAndWithoutMastery) {
  struct Case {
    int score, count;
    bool allSolved;
    double mastery;
    bool declared;
    bool completed;
    Success success;
  } cases[] = {
      {0, 4, false, -1, false, false, Success::kUnknown},
      {3, 4, false, -1, false, false, Success::kUnknown},
      {4, 4, true, -1, false, true, Success::kUnknown},
      {1, 4, false, -1, true, true, Success::kUnknown},
      {3, 4, false, 75, false, false, Success::kPassed},   // reached before the end
      {2, 4, false, 75, false, false, Success::kUnknown},  // below, still playing
      {2, 4, false, 75, true, true, Success::kFailed},
      {2, 3, false, 66.67, false, false, Success::kUnknown},  // 66.66... is below
      {2, 3, false, 66.66, false, false, Success::kPassed},
      {0, 4, false, 0, false, false, Success::kPassed},
  };
  for (const Case& c : cases) {
    const AttemptOutcome outcome = OutcomeOf(c.score, c.count, c.allSolved, c.mastery, c.declared);
    EXPECT_EQ(outcome.completed, c.completed) << c.score << "/" << c.count << " mastery " << c.mastery;
    EXPECT_EQ(outcome.success, c.success) << c.score << "/" << c.count << " mastery " << c.mastery;
  }
  EXPECT_EQ(ScorePercent(2, 3), 66);
  EXPECT_EQ(ScorePercent(95, 96), 98);
  EXPECT_EQ(ScorePercent(96, 96), 100);
  EXPECT_EQ(ScorePercent(0, 0), 0);
}

TEST(PlatformAttempt, RecordsByQuestionAndAnswerWithEveryHintWrong) {
  MorviGame* game = GameOf({{"paris", "france"}, {"berlin", "allemagne"}});
  Start(game, nullptr, 0);
  Answer(game, 1, "Paris");
  Answer(game, 2, "francee");  // a near miss
  Answer(game, 3, "zzz");
  EXPECT_STREQ(morvi_answer_record_id(game, 1), "q1");
  EXPECT_STREQ(morvi_answer_record_id(game, 2), "q1b");
  EXPECT_STREQ(morvi_answer_record_id(game, 3), "q2");
  EXPECT_STREQ(morvi_answer_record_id(game, 4), "q2b");
  EXPECT_STREQ(morvi_answer_record_id(game, 5), "");
  EXPECT_NE(morvi_verdict(game, 2), static_cast<int32_t>(Verdict::kWrong)) << "a hint, not FAUX";
  const int32_t expected[] = {0, 1, 2, 2, 0};  // none, correct, wrong, wrong, none
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(morvi_answer_result(game, f), expected[f]) << "field " << f;
  EXPECT_EQ(morvi_score_percent(game), 0) << "half of question 1 is not the question";
  Answer(game, 2, "France");
  EXPECT_EQ(morvi_score_percent(game), 50);
  morvi_free(game);
}

// 96 questions of two long answers, in the smallest room a platform gives:
// every right answer comes back, wrong texts the newest first, and the
// ones left out are counted and named.
TEST(PlatformAttempt, FullQuizOfLongAnswersKeepsEveryRightOneAndNamesTheRest) {
  std::vector<std::vector<std::string>> answers;
  for (int q = 0; q < 96; ++q) {
    answers.push_back({"reponse numero " + std::to_string(q) + " assez longue pour remplir le champ",
                       "seconde reponse " + std::to_string(q)});
  }
  MorviGame* game = GameOf(answers);
  Start(game, nullptr, 0);
  // Even fields right (as typed, in small letters), odd ones wrong with 85
  // bytes of accented text, judged in field order: the last are newest.
  const std::string wrongText = std::string(40, '\xE9') + std::string(45, 'x');
  for (int f = 1; f <= 192; ++f) {
    const auto& pair = answers[static_cast<size_t>((f - 1) / 2)];
    Answer(game, f, f % 2 == 0 ? pair[1] : wrongText.substr(0, 80) + std::to_string(f));
  }
  const std::string kept = morvi_kept_text(game, kSmallestPlatformRoom, 0);
  const int leftOut = morvi_kept_left_out(game);
  EXPECT_LE(kept.size(), kSmallestPlatformRoom);
  for (char c : kept) {
    EXPECT_TRUE(c >= 0x20 && c < 0x7F && std::strchr("\"'\\<>&", c) == nullptr) << "character " << int(c);
  }
  EXPECT_GT(leftOut, 0);
  EXPECT_LT(leftOut, 96);

  MorviGame* again = GameOf(answers);
  Resume(again, kept);
  int keptWrong = 0;
  for (int f = 1; f <= 192; ++f) {
    if (f % 2 == 0) {
      EXPECT_EQ(morvi_is_right(again, f), 1) << "field " << f;
      continue;
    }
    const bool back = std::string(morvi_typed(again, f)) == std::string(morvi_typed(game, f));
    EXPECT_NE(back, morvi_kept_left_out_field(again, f) == 1) << "field " << f;
    if (back) {
      ++keptWrong;
      EXPECT_EQ(morvi_kept_left_out_field(again, f), 0);
    } else {
      EXPECT_STREQ(morvi_typed(again, f), "") << "field " << f;
    }
  }
  EXPECT_EQ(keptWrong + leftOut, 96);
  // The newest come back: the kept wrong fields are the last ones judged.
  for (int f = 193 - 2 * keptWrong; f <= 192; f += 2) EXPECT_EQ(morvi_kept_left_out_field(again, f), 0) << f;
  EXPECT_EQ(morvi_score_percent(again), 0);
  // The same attempt, kept again at once, keeps the same texts in the same
  // order: the order they were judged in came back with them.
  EXPECT_EQ(std::string(morvi_kept_text(again, kSmallestPlatformRoom, 0)).substr(0, 200),
            kept.substr(0, 200));
  morvi_free(again);
  morvi_free(game);
}

TEST(PlatformAttempt, KeptTextsComeBackExactlyOrNotAtAll) {
  const std::vector<std::vector<std::string>> answers = {{"Paris"}, {"Rome"}, {"Lyon"}, {"Nice"}};
  MorviGame* game = GameOf(answers);
  Start(game, nullptr, 0);
  const std::string odd = "|~ \"l'\xE9t\xE9\" <&> 100% \\ !: and some more words";
  Answer(game, 1, "paris");
  Answer(game, 2, odd);
  Answer(game, 3, "lyon ");
  const std::string kept = morvi_kept_text(game, kSmallestPlatformRoom, 1);
  EXPECT_EQ(morvi_kept_left_out(game), 0);

  MorviGame* again = GameOf(answers);
  Resume(again, kept);
  EXPECT_STREQ(morvi_typed(again, 1), "paris") << "a right answer's own spelling, room allowing";
  EXPECT_STREQ(morvi_typed(again, 2), odd.c_str());
  EXPECT_STREQ(morvi_typed(again, 3), "lyon ");
  EXPECT_STREQ(morvi_typed(again, 4), "");
  EXPECT_EQ(morvi_kept_declared(again), 1);
  EXPECT_EQ(morvi_score_percent(again), 50);

  // Without room for its spelling, a right answer comes back as accepted.
  const std::string tight = morvi_kept_text(game, static_cast<uint32_t>(kept.size() - 1), 0);
  EXPECT_EQ(morvi_kept_left_out(game), 0) << "a right answer is never left out";
  MorviGame* tightGame = GameOf(answers);
  Resume(tightGame, tight);
  EXPECT_STREQ(morvi_typed(tightGame, 2), odd.c_str()) << "the wrong text first";
  EXPECT_STREQ(morvi_typed(tightGame, 1), "PARIS");
  EXPECT_EQ(morvi_is_right(tightGame, 1), 1);

  // Anything else is no kept text: nothing comes back.
  for (const std::string& bad : {std::string(""), std::string("hello"), kept.substr(0, 3), kept + "|9:x",
                                 kept + "|2:~4", std::string("M2") + kept.substr(2)}) {
    EXPECT_EQ(morvi_read_kept_text(again, bad.c_str()), 0) << bad;
    EXPECT_EQ(morvi_kept_saved_size(again), 0u) << bad;
  }
  morvi_free(tightGame);
  morvi_free(again);
  morvi_free(game);
}
