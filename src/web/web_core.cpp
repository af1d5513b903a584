#include "web/web_core.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "checking/grading.h"
#include "checking/hiding.h"
#include "checking/platform_attempt.h"
#include "checking/quiz_session.h"
#include "checking/saved_answer_lines.h"
#include "common/colours.h"
#include "common/interface_texts.h"
#include "images/picture_bytes.h"
#include "package/hidden_form.h"
#include "package/quiz_package.h"
#include "page/page_layout.h"
#include "page/page_names.h"
#include "web/web_game.h"

namespace {

// The low `digits` hexadecimal digits of value, highest first, into out.
void WriteHex(uint64_t value, int digits, char* out) {
  for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = "0123456789abcdef"[value & 0xF];
}

// FNV-1a, 64 bits.
constexpr uint64_t kFnvStart = 0xCBF29CE484222325ull;
uint64_t Fnv1a(uint64_t hash, const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
  return hash;
}

class ScratchBlocks : public StoredBlocks {
 public:
  ScratchBlocks(const uint8_t* bytes, const uint32_t* sizes) : bytes_(bytes), sizes_(sizes) {}
  void Fetch(int index, const uint8_t** bytes, uint32_t* size) override {
    const uint8_t* at = bytes_;
    for (int i = 0; i < index; ++i) at += sizes_[i];
    *bytes = sizes_[index] > 0 ? at : nullptr;
    *size = sizes_[index];
  }

 private:
  const uint8_t* bytes_;
  const uint32_t* sizes_;
};

const AnswerNode* Question(const MorviGame* game, int32_t q) {
  return IsQuestion(game, q) ? AnswerAt(game->quiz->answers, q) : nullptr;
}

void WriteJudgement(const Judgement& j, int32_t* out) {
  out[0] = j.changed ? 1 : 0;
  out[1] = static_cast<int32_t>(j.verdict);
  out[2] = j.question;
  out[3] = j.hideReveal ? 1 : 0;
  out[4] = static_cast<int32_t>(j.reveal);
  out[5] = j.revealAll ? 1 : 0;
}

const int32_t* JudgementArray(MorviGame* game, const Judgement& j) {
  WriteJudgement(j, game->judgement);
  return game->judgement;
}

Verdict VerdictOfNumber(int32_t number) {
  return number >= 0 && number < kVerdictCount ? static_cast<Verdict>(number) : Verdict::kEmpty;
}

VerdictColour ColourOfNumber(int32_t number) {
  return number >= 0 && number < kVerdictColourCount ? static_cast<VerdictColour>(number)
                                                     : VerdictColour::kNone;
}

class RecordedChanges : public RowChanges {
 public:
  explicit RecordedChanges(int32_t* hideSteps) : hideSteps(hideSteps) { hideSteps[0] = 0; }
  void RowHidden(int k, bool hidden) override { Add(k, 0, hidden); }
  void RowCollapsed(int k, bool collapsed) override { Add(k, 1, collapsed); }

 private:
  int32_t* hideSteps;
  void Add(int k, int32_t kind, bool on) {
    int32_t& count = hideSteps[0];
    if (count >= kMaxHideSteps) return;
    int32_t* step = hideSteps + 1 + 3 * count++;
    step[0] = k;
    step[1] = kind;
    step[2] = on ? 1 : 0;
  }
};

}  // namespace

MorviGame* morvi_new() {
  MorviGame* game = new (std::nothrow) MorviGame();
  return game;
}

void morvi_free(MorviGame* game) { delete game; }

uint8_t* morvi_scratch(MorviGame* game, uint32_t size) {
  if (size > game->scratchSize) {
    std::free(game->scratch);
    game->scratch = static_cast<uint8_t*>(std::malloc(size));
    game->scratchSize = game->scratch != nullptr ? size : 0;
  }
  return game->scratch;
}

int32_t morvi_load(MorviGame* game, const uint8_t* bytes, uint32_t size0, uint32_t size1, uint32_t size2) {
  delete game->session;
  delete game->quiz;
  game->quiz = new Quiz();
  const uint32_t sizes[kQuizBlockCount] = {size0, size1, size2};
  ScratchBlocks blocks(bytes, sizes);
  const QuizLoadResult result = LoadQuizBlocks(*game->quiz, blocks);
  game->outOfMemory = result.outOfMemory;
  game->session = new QuizSession(*game->quiz);
  game->clips.Forget();

  // Over each block's size (four bytes, low first) and bytes.
  uint64_t hash = kFnvStart;
  const uint8_t* at = bytes;
  for (uint32_t size : sizes) {
    const uint8_t length[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                               static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    hash = Fnv1a(hash, length, sizeof length);
    hash = Fnv1a(hash, at, size);
    at += size;
  }
  WriteHex(hash, sizeof game->packageKey - 1, game->packageKey);
  return result.ok ? -1 : result.failedBlock;
}

int32_t morvi_out_of_memory(const MorviGame* game) { return game->outOfMemory ? 1 : 0; }
const char* morvi_package_key(const MorviGame* game) { return game->packageKey; }

const char* morvi_question_fingerprints(MorviGame* game) {
  const Quiz& quiz = *game->quiz;
  char* out = game->fingerprints;
  for (int32_t q = 0; q < kMaxQuestions && IsQuestion(game, q); ++q) {
    // A quiz that did not load may count questions it holds none of.
    const AnswerNode* node = Question(game, q);
    if (node == nullptr) break;
    const uint8_t quizWide[3] = {static_cast<uint8_t>(quiz.quizMode), static_cast<uint8_t>(quiz.questionType),
                                 static_cast<uint8_t>(quiz.answersPerQuestion)};
    uint64_t hash = Fnv1a(kFnvStart, quizWide, sizeof quizWide);
    // Each text with its ending zero, so that no two texts run together.
    for (const char* text : {node->questionText, node->answer, node->secondAnswer, node->extraText}) {
      hash = Fnv1a(hash, reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1);
    }
    WriteHex(hash ^ hash >> 32, kFingerprintDigits, out);
    out += kFingerprintDigits;
  }
  *out = '\0';
  return game->fingerprints;
}

int32_t morvi_quiz_mode(const MorviGame* game) { return static_cast<int32_t>(game->quiz->quizMode); }
int32_t morvi_question_count(const MorviGame* game) { return game->quiz->questionCount; }
int32_t morvi_answers_per_question(const MorviGame* game) { return game->quiz->answersPerQuestion; }
int32_t morvi_question_type(const MorviGame* game) { return static_cast<int32_t>(game->quiz->questionType); }
int32_t morvi_field_count(const MorviGame* game) { return game->session->FieldCount(); }
uint32_t morvi_page_colour(const MorviGame* game) { return PageColour(*game->quiz); }
const char* morvi_title(const MorviGame* game) { return game->quiz->title; }
const char* morvi_author(const MorviGame* game) { return game->quiz->author; }
const char* morvi_description(const MorviGame* game) { return game->quiz->description; }
const char* morvi_link(const MorviGame* game) { return game->quiz->linkTarget; }
const char* morvi_credits(const MorviGame* game) { return game->quiz->creditsText; }
const char* morvi_answer_label(const MorviGame* game, int32_t answer) {
  return answer == 1 ? game->quiz->firstAnswerLabel : answer == 2 ? game->quiz->secondAnswerLabel : "";
}
const char* morvi_question_text(const MorviGame* game, int32_t q) {
  const AnswerNode* node = Question(game, q);
  return node != nullptr ? node->questionText : "";
}
int32_t morvi_has_reveal_field(const MorviGame* game) {
  return HasRevealField(game->quiz->questionType) ? 1 : 0;
}
int32_t morvi_shows_reveal_field(const MorviGame* game) { return ShowsRevealField(*game->quiz) ? 1 : 0; }
int32_t morvi_shows_hide_box(const MorviGame* game) { return ShowsHideBox(*game->quiz) ? 1 : 0; }
int32_t morvi_typed_answer_max() { return kTypedAnswerMax; }

const char* morvi_interface_text(int32_t which) {
  return which >= 0 && which < kInterfaceTextCount ? kInterfaceTexts[which].text : "";
}

uint32_t morvi_interface_colour(int32_t which) {
  return which >= 0 && which < kInterfaceColourCount ? kInterfaceColours[which].colour : kBlack;
}

int32_t morvi_picture_box() { return kPictureBox; }
const int32_t* morvi_fit_to_box(MorviGame* game, int32_t width, int32_t height, int32_t boxWidth,
                                int32_t boxHeight) {
  const FittedSize size = FitToBox(width, height, boxWidth, boxHeight);
  game->pair[0] = size.width;
  game->pair[1] = size.height;
  return game->pair;
}

const int32_t* morvi_owner_of_field(MorviGame* game, int32_t field, int32_t n, int32_t count) {
  const FieldOwner found = OwnerOfField(field, n, count);
  game->pair[0] = found.question;
  game->pair[1] = found.answer;
  return game->pair;
}
int32_t morvi_field_shown(const MorviGame* game, int32_t field) {
  return IsField(game, field) && game->session->FieldShown(field) ? 1 : 0;
}

void morvi_reset(MorviGame* game) { game->session->Reset(); }
void morvi_restore(MorviGame* game, const uint8_t* bytes, uint32_t size) {
  game->session->RestoreSavedAnswers(bytes, size);
}
void morvi_begin(MorviGame* game, const uint8_t* bytes, uint32_t size) {
  game->session->Begin(bytes, size);
  game->recent.Clear();
  if (game->keptOrderPending && game->kept != nullptr) game->recent = game->kept->recent;
  game->keptOrderPending = false;
}
void morvi_typed_before_ready(MorviGame* game, int32_t field, const char* text) {
  if (IsField(game, field)) game->session->TypedBeforeReady(field, text);
}
int32_t morvi_any_judged(const MorviGame* game) { return game->session->AnyJudged() ? 1 : 0; }
const char* morvi_typed(const MorviGame* game, int32_t field) {
  return IsField(game, field) ? game->session->Typed(field) : "";
}
void morvi_set_typed(MorviGame* game, int32_t field, const char* text) {
  if (IsField(game, field)) game->session->SetTyped(field, text != nullptr ? text : "");
}
const int32_t* morvi_make_field(MorviGame* game, int32_t field) {
  return JudgementArray(game, IsField(game, field) ? game->session->MakeField(field) : Judgement{});
}
const int32_t* morvi_judge(MorviGame* game, int32_t field) {
  if (IsField(game, field)) game->recent.Touch(field);
  return JudgementArray(game, IsField(game, field) ? game->session->Judge(field) : Judgement{});
}
int32_t morvi_verdict(const MorviGame* game, int32_t field) {
  return static_cast<int32_t>(IsField(game, field) ? game->session->VerdictOf(field) : Verdict::kEmpty);
}
int32_t morvi_is_right(const MorviGame* game, int32_t field) {
  return IsField(game, field) && game->session->IsRight(field) ? 1 : 0;
}
const char* morvi_verdict_text(int32_t verdict) { return VerdictText(VerdictOfNumber(verdict)); }
int32_t morvi_verdict_colour(int32_t verdict) {
  return static_cast<int32_t>(ColourOfVerdict(VerdictOfNumber(verdict)));
}
uint32_t morvi_verdict_brush(int32_t colour) { return VerdictFill(ColourOfNumber(colour)); }
uint32_t morvi_verdict_background(int32_t colour) { return VerdictBackground(ColourOfNumber(colour)); }

int32_t morvi_score(const MorviGame* game) { return game->session->Score(); }
const char* morvi_score_text(MorviGame* game) {
  game->session->ScoreText(game->scoreText);
  return game->scoreText;
}
const char* morvi_reward_code(const MorviGame* game, int32_t score) {
  return game->session->RewardCode(score);
}

const int32_t* morvi_question_state(MorviGame* game, int32_t q) {
  const QuestionState state = game->session->StateOf(q);
  game->state[0] = state.solved;
  game->state[1] = state.revealShown;
  game->state[2] = state.revealHoldsExtra;
  game->state[3] = state.revealPicture;
  game->state[4] = state.rowHideState;
  return game->state;
}
int32_t morvi_reveal_shown(const MorviGame* game, int32_t q) { return game->session->RevealShown(q) ? 1 : 0; }
const char* morvi_reveal_text(const MorviGame* game, int32_t q) {
  return IsQuestion(game, q) ? game->session->RevealText(q) : "";
}
int32_t morvi_shows_reveal_picture(const MorviGame* game, int32_t q) {
  return game->session->ShowsRevealPicture(q) ? 1 : 0;
}
int32_t morvi_all_solved(const MorviGame* game) { return game->session->AllSolved() ? 1 : 0; }

const int32_t* morvi_plan_fill(MorviGame* game, int32_t field, const char* text) {
  int32_t* out = game->plan;
  const FillPlan plan = game->session->PlanFill(field, text != nullptr ? text : "");
  out[0] = plan.focusMoves ? 1 : 0;
  out[1] = plan.count;
  out[2] = plan.walkLength;
  std::memcpy(out + 3, plan.fields, sizeof(int32_t) * plan.count);
  std::memcpy(out + 3 + plan.count, plan.walk, sizeof(int32_t) * plan.walkLength);
  return out;
}

const int32_t* morvi_fill(MorviGame* game, int32_t field) {
  int32_t* out = game->fill;
  const FillTurn turn = IsField(game, field) ? game->session->Fill(field) : FillTurn{};
  out[0] = turn.plan.focusMoves ? 1 : 0;
  out[1] = turn.judgedCount;
  out[2] = turn.changed ? 1 : 0;
  for (int i = 0; i < turn.judgedCount; ++i) {
    int32_t* at = out + kFillHead + i * (1 + kJudgementInts);
    at[0] = turn.judgedFields[i];
    game->recent.Touch(turn.judgedFields[i]);
    WriteJudgement(turn.judgements[i], at + 1);
  }
  return out;
}

void morvi_set_hide_box(MorviGame* game, int32_t checked) { game->session->SetHideBox(checked != 0); }
int32_t morvi_hide_box(const MorviGame* game) { return game->session->HideBox() ? 1 : 0; }
const int32_t* morvi_apply_hide_box(MorviGame* game) {
  RecordedChanges changes(game->hideSteps);
  game->session->ApplyHideBox(changes);
  return game->hideSteps;
}
int32_t morvi_row_hidden(const MorviGame* game, int32_t q) { return game->session->RowHidden(q) ? 1 : 0; }

const int32_t* morvi_clip_play(MorviGame* game, int32_t q) {
  const ClipPress press = game->clips.Play(q);
  game->clip[0] = press.stopAll ? 1 : 0;
  game->clip[1] = press.stop;
  game->clip[2] = press.play;
  return game->clip;
}
const int32_t* morvi_clip_stop(MorviGame* game) {
  const ClipPress press = game->clips.Stop();
  game->clip[0] = press.stopAll ? 1 : 0;
  game->clip[1] = press.stop;
  game->clip[2] = press.play;
  return game->clip;
}
int32_t morvi_saves_at(int32_t moment) {
  return moment >= 0 && moment <= static_cast<int32_t>(SaveMoment::kJudged) &&
                 SavesAt(Screen::kPage, static_cast<SaveMoment>(moment))
             ? 1
             : 0;
}

const uint8_t* morvi_saved_answers(MorviGame* game) {
  game->savedSize = game->session->SavedAnswersText(game->saved);
  return reinterpret_cast<const uint8_t*>(game->saved);
}
uint32_t morvi_saved_size(const MorviGame* game) { return static_cast<uint32_t>(game->savedSize); }
int32_t morvi_any_typed(const MorviGame* game) {
  const QuizSession& session = *game->session;
  // A field that is not shown holds its "-" whatever was typed.
  for (int f = 1; f <= session.FieldCount(); ++f) {
    if (session.FieldShown(f) && session.Typed(f)[0] != '\0') return 1;
  }
  return 0;
}

void morvi_lines_begin(MorviGame* game, const uint8_t* bytes, uint32_t size) {
  std::free(game->linesData);
  game->linesData = size > 0 ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
  if (game->linesData == nullptr) size = 0;
  if (size > 0) std::memcpy(game->linesData, bytes, size);
  game->lines = SavedAnswerLines(game->linesData, size);
}
const char* morvi_lines_next(MorviGame* game) {
  game->lineSize = game->lines.Next(game->line);
  return game->line;
}
uint32_t morvi_lines_size(const MorviGame* game) { return static_cast<uint32_t>(game->lineSize); }

const char* morvi_grade(const char* accepted, const char* typed) {
  char hiddenAccepted[kTextSize];
  size_t i = 0;
  for (; accepted[i] != '\0' && i + 1 < sizeof hiddenAccepted; ++i) {
    hiddenAccepted[i] = static_cast<char>(HideByte(static_cast<uint8_t>(accepted[i])));
  }
  hiddenAccepted[i] = '\0';
  char hiddenTyped[kTextSize];
  NormaliseAnswer(typed, hiddenTyped, sizeof hiddenTyped);
  return JudgeAnswer(hiddenAccepted, hiddenTyped);
}
int32_t morvi_judge_typed(const char* accepted, const char* typed) {
  return static_cast<int32_t>(JudgeTyped(accepted, typed));
}
const char* morvi_normalise(MorviGame* game, const char* text, uint32_t size) {
  const size_t room = sizeof game->normalised;
  NormaliseAnswer(text, game->normalised, size < 1 ? 1 : size > room ? room : size);
  return game->normalised;
}
int32_t morvi_edit_distance(const char* a, const char* b) { return EditDistance(a, b); }
int32_t morvi_find_inside(const char* accepted, const char* typed) { return FindInside(accepted, typed); }
const char* morvi_word_count_hint(MorviGame* game, const char* hiddenAnswer) {
  WordCountHint(hiddenAnswer, game->hint);
  return game->hint;
}
