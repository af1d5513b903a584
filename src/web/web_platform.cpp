// The page core's functions for a learning platform: the attempt's score
// and outcome, each answer's record, and the answers the platform keeps
// between visits (see web_core.h).
#include <new>

#include "checking/platform_attempt.h"
#include "checking/quiz_session.h"
#include "web/web_core.h"
#include "web/web_game.h"

// The score comes from ScorePercent, given the session's score and the quiz's question count.
int32_t morvi_score_percent(const MorviGame* game) {
  return ScorePercent(game->session->Score(), game->quiz->questionCount);
}
// Any nonzero declared counts as true. The result is game->outcome, with completed as 0 or 1 and
// success as its integer value. The buffer is shared, so each call overwrites what the previous
// one returned.
const int32_t* morvi_outcome(MorviGame* game, double mastery, int32_t declared) {
  const QuizSession& session = *game->session;
  const AttemptOutcome outcome =
      OutcomeOf(session.Score(), game->quiz->questionCount, session.AllSolved(), mastery, declared != 0);
  game->outcome[0] = outcome.completed ? 1 : 0;
  game->outcome[1] = static_cast<int32_t>(outcome.success);
  return game->outcome;
}
// AnswerRecordId writes into game->recordId, so the returned text holds only until the next call.
const char* morvi_answer_record_id(MorviGame* game, int32_t field) {
  AnswerRecordId(field, game->quiz->answersPerQuestion, game->quiz->questionCount, game->recordId);
  return game->recordId;
}
// A field outside 1..FieldCount gives kNone without asking the session for a verdict.
int32_t morvi_answer_result(const MorviGame* game, int32_t field) {
  return static_cast<int32_t>(IsField(game, field) ? ResultOf(game->session->VerdictOf(field))
                                                   : AnswerResult::kNone);
}

// The buffer is allocated once, on first use, without throwing. If that fails the caller gets an
// empty string, never null. The limit is clamped: below kKeptTextMin it is raised to it, and above
// kKeptTextRoom - 1 it is lowered to that.
const char* morvi_kept_text(MorviGame* game, uint32_t limit, int32_t declared) {
  if (game->keptText == nullptr) game->keptText = new (std::nothrow) char[kKeptTextRoom];
  if (game->keptText == nullptr) return "";
  const size_t room = limit < kKeptTextMin        ? kKeptTextMin
                      : limit > kKeptTextRoom - 1 ? kKeptTextRoom - 1
                                                  : limit;
  EncodeKeptAnswers(*game->session, game->recent, declared != 0, room, game->keptText, &game->keptLeftOut);
  return game->keptText;
}
// This is the count the last morvi_kept_text stored, 0 before any call.
int32_t morvi_kept_left_out(const MorviGame* game) { return game->keptLeftOut; }

// KeptAnswers is allocated once, without throwing, and a failed allocation reports 0. Any valid
// decode marks its order as pending.
int32_t morvi_read_kept_text(MorviGame* game, const char* text) {
  if (game->kept == nullptr) game->kept = new (std::nothrow) KeptAnswers();
  if (game->kept == nullptr) return 0;
  DecodeKeptAnswers(*game->quiz, text, *game->kept);
  game->keptOrderPending = game->kept->valid;
  return game->kept->valid ? 1 : 0;
}
// The pointer is returned even when the last decode was invalid; morvi_kept_saved_size then gives
// 0, so nothing is read through it.
const uint8_t* morvi_kept_saved(const MorviGame* game) {
  return game->kept != nullptr ? reinterpret_cast<const uint8_t*>(game->kept->saved) : nullptr;
}
uint32_t morvi_kept_saved_size(const MorviGame* game) {
  return game->kept != nullptr && game->kept->valid ? static_cast<uint32_t>(game->kept->savedSize) : 0;
}
int32_t morvi_kept_declared(const MorviGame* game) {
  return game->kept != nullptr && game->kept->valid && game->kept->declaredFinished ? 1 : 0;
}
// The field is checked with IsField before leftOut is indexed.
int32_t morvi_kept_left_out_field(const MorviGame* game, int32_t field) {
  return game->kept != nullptr && game->kept->valid && IsField(game, field) && game->kept->leftOut[field] ? 1
                                                                                                          : 0;
}
