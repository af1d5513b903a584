#include "web/web_core.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "checking/grading.h"
#include "checking/hiding.h"
#include "checking/quiz_session.h"
#include "checking/saved_answer_lines.h"
#include "common/colours.h"
#include "common/interface_texts.h"
#include "images/picture_bytes.h"
#include "package/hidden_form.h"
#include "package/quiz_package.h"
#include "page/page_layout.h"
#include "page/page_names.h"

namespace {

Quiz* quiz = nullptr;
QuizSession* session = nullptr;
bool outOfMemory = false;
char packageKey[17] = "";
constexpr int kFingerprintDigits = 8;
char fingerprints[kMaxQuestions * kFingerprintDigits + 1] = "";

char saved[kSavedAnswersRoom];
size_t savedSize = 0;

uint8_t* linesData = nullptr;
SavedAnswerLines lines(nullptr, 0);
char line[kSavedLineMax + 1];
size_t lineSize = 0;

uint8_t* scratch = nullptr;
size_t scratchSize = 0;

void NoteOutOfMemory() { outOfMemory = true; }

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

bool IsQuestion(int32_t q) { return quiz != nullptr && q >= 0 && q < quiz->questionCount; }
bool IsField(int32_t f) { return session != nullptr && f >= 1 && f <= session->FieldCount(); }

const AnswerNode* Question(int32_t q) { return IsQuestion(q) ? AnswerAt(quiz->answers, q) : nullptr; }

const int32_t* JudgementArray(const Judgement& j) {
  static int32_t out[6];
  out[0] = j.changed ? 1 : 0;
  out[1] = static_cast<int32_t>(j.verdict);
  out[2] = j.question;
  out[3] = j.hideReveal ? 1 : 0;
  out[4] = static_cast<int32_t>(j.reveal);
  out[5] = j.revealAll ? 1 : 0;
  return out;
}

Verdict VerdictOfNumber(int32_t number) {
  return number >= 0 && number < kVerdictCount ? static_cast<Verdict>(number) : Verdict::kEmpty;
}

VerdictColour ColourOfNumber(int32_t number) {
  return number >= 0 && number < kVerdictColourCount ? static_cast<VerdictColour>(number)
                                                     : VerdictColour::kNone;
}

// The steps of a Hide box pass: [count, then question, kind, on per step].
constexpr int kMaxHideSteps = 2 * kMaxQuestions;
int32_t hideSteps[1 + 3 * kMaxHideSteps];

class RecordedChanges : public RowChanges {
 public:
  void RowHidden(int k, bool hidden) override { Add(k, 0, hidden); }
  void RowCollapsed(int k, bool collapsed) override { Add(k, 1, collapsed); }

 private:
  static void Add(int k, int32_t kind, bool on) {
    int32_t& count = hideSteps[0];
    if (count >= kMaxHideSteps) return;
    int32_t* step = hideSteps + 1 + 3 * count++;
    step[0] = k;
    step[1] = kind;
    step[2] = on ? 1 : 0;
  }
};

}  // namespace

uint8_t* morvi_scratch(uint32_t size) {
  if (size > scratchSize) {
    std::free(scratch);
    scratch = static_cast<uint8_t*>(std::malloc(size));
    scratchSize = scratch != nullptr ? size : 0;
  }
  return scratch;
}

int32_t morvi_load(const uint8_t* bytes, uint32_t size0, uint32_t size1, uint32_t size2) {
  delete session;
  delete quiz;
  quiz = new Quiz();
  outOfMemory = false;
  lzwMemory.outputUnavailable = NoteOutOfMemory;
  const uint32_t sizes[kQuizBlockCount] = {size0, size1, size2};
  ScratchBlocks blocks(bytes, sizes);
  const QuizLoadResult result = LoadQuizBlocks(*quiz, blocks);
  session = new QuizSession(*quiz);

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
  WriteHex(hash, sizeof packageKey - 1, packageKey);
  return result.ok ? -1 : result.failedBlock;
}

int32_t morvi_out_of_memory() { return outOfMemory ? 1 : 0; }
const char* morvi_package_key() { return packageKey; }

const char* morvi_question_fingerprints() {
  char* out = fingerprints;
  for (int32_t q = 0; q < kMaxQuestions && IsQuestion(q); ++q) {
    // A quiz that did not load may count questions it holds none of.
    const AnswerNode* node = Question(q);
    if (node == nullptr) break;
    const uint8_t quizWide[3] = {static_cast<uint8_t>(quiz->quizMode),
                                 static_cast<uint8_t>(quiz->questionType),
                                 static_cast<uint8_t>(quiz->answersPerQuestion)};
    uint64_t hash = Fnv1a(kFnvStart, quizWide, sizeof quizWide);
    // Each text with its ending zero, so that no two texts run together.
    for (const char* text : {node->questionText, node->answer, node->secondAnswer, node->extraText}) {
      hash = Fnv1a(hash, reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1);
    }
    WriteHex(hash ^ hash >> 32, kFingerprintDigits, out);
    out += kFingerprintDigits;
  }
  *out = '\0';
  return fingerprints;
}

int32_t morvi_quiz_mode() { return static_cast<int32_t>(quiz->quizMode); }
int32_t morvi_question_count() { return quiz->questionCount; }
int32_t morvi_answers_per_question() { return quiz->answersPerQuestion; }
int32_t morvi_question_type() { return static_cast<int32_t>(quiz->questionType); }
int32_t morvi_field_count() { return session->FieldCount(); }
uint32_t morvi_page_colour() { return PageColour(*quiz); }
const char* morvi_title() { return quiz->title; }
const char* morvi_author() { return quiz->author; }
const char* morvi_description() { return quiz->description; }
const char* morvi_link() { return quiz->linkTarget; }
const char* morvi_credits() { return quiz->creditsText; }
const char* morvi_answer_label(int32_t answer) {
  return answer == 1 ? quiz->firstAnswerLabel : answer == 2 ? quiz->secondAnswerLabel : "";
}
const char* morvi_question_text(int32_t q) {
  const AnswerNode* node = Question(q);
  return node != nullptr ? node->questionText : "";
}
int32_t morvi_has_reveal_field() { return HasRevealField(quiz->questionType) ? 1 : 0; }
int32_t morvi_typed_answer_max() { return kTypedAnswerMax; }

const char* morvi_interface_text(int32_t which) {
  return which >= 0 && which < kInterfaceTextCount ? kInterfaceTexts[which].text : "";
}

uint32_t morvi_interface_colour(int32_t which) {
  return which >= 0 && which < kInterfaceColourCount ? kInterfaceColours[which].colour : kBlack;
}

int32_t morvi_picture_box() { return kPictureBox; }
const int32_t* morvi_fit_to_box(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight) {
  static int32_t fitted[2];
  const FittedSize size = FitToBox(width, height, boxWidth, boxHeight);
  fitted[0] = size.width;
  fitted[1] = size.height;
  return fitted;
}

const int32_t* morvi_owner_of_field(int32_t field, int32_t n, int32_t count) {
  static int32_t owner[2];
  const FieldOwner found = OwnerOfField(field, n, count);
  owner[0] = found.question;
  owner[1] = found.answer;
  return owner;
}
int32_t morvi_field_shown(int32_t field) { return IsField(field) && session->FieldShown(field) ? 1 : 0; }

void morvi_reset() { session->Reset(); }
void morvi_restore(const uint8_t* bytes, uint32_t size) { session->RestoreSavedAnswers(bytes, size); }
const char* morvi_typed(int32_t field) { return IsField(field) ? session->Typed(field) : ""; }
void morvi_set_typed(int32_t field, const char* text) {
  if (IsField(field)) session->SetTyped(field, text != nullptr ? text : "");
}
const int32_t* morvi_make_field(int32_t field) {
  return JudgementArray(IsField(field) ? session->MakeField(field) : Judgement{});
}
const int32_t* morvi_judge(int32_t field) {
  return JudgementArray(IsField(field) ? session->Judge(field) : Judgement{});
}
int32_t morvi_verdict(int32_t field) {
  return static_cast<int32_t>(IsField(field) ? session->VerdictOf(field) : Verdict::kEmpty);
}
int32_t morvi_is_right(int32_t field) { return IsField(field) && session->IsRight(field) ? 1 : 0; }
const char* morvi_verdict_text(int32_t verdict) { return VerdictText(VerdictOfNumber(verdict)); }
int32_t morvi_verdict_colour(int32_t verdict) {
  return static_cast<int32_t>(ColourOfVerdict(VerdictOfNumber(verdict)));
}
uint32_t morvi_verdict_brush(int32_t colour) { return VerdictFill(ColourOfNumber(colour)); }
uint32_t morvi_verdict_background(int32_t colour) { return VerdictBackground(ColourOfNumber(colour)); }

int32_t morvi_score() { return session->Score(); }
const char* morvi_score_text() {
  static char text[32];
  session->ScoreText(text);
  return text;
}
const char* morvi_reward_code(int32_t score) { return session->RewardCode(score); }

const int32_t* morvi_question_state(int32_t q) {
  static int32_t state[5];
  const bool known = q >= 0 && q < kMaxQuestions;
  state[0] = known ? session->solved[q] : 0;
  state[1] = known ? session->revealShown[q] : 0;
  state[2] = known ? session->revealHoldsExtra[q] : 0;
  state[3] = known ? session->revealPicture[q] : 0;
  state[4] = known ? session->rowHideState[q] : 0;
  return state;
}
int32_t morvi_reveal_shown(int32_t q) { return session->RevealShown(q) ? 1 : 0; }
const char* morvi_reveal_text(int32_t q) { return IsQuestion(q) ? session->RevealText(q) : ""; }
int32_t morvi_shows_reveal_picture(int32_t q) { return session->ShowsRevealPicture(q) ? 1 : 0; }
int32_t morvi_all_solved() { return session->allSolved; }

const int32_t* morvi_plan_fill(int32_t field, const char* text) {
  static int32_t out[3 + 2 * kMaxAnswerFields];
  const FillPlan plan = session->PlanFill(field, text != nullptr ? text : "");
  out[0] = plan.focusMoves ? 1 : 0;
  out[1] = plan.count;
  out[2] = plan.walkLength;
  std::memcpy(out + 3, plan.fields, sizeof(int32_t) * plan.count);
  std::memcpy(out + 3 + plan.count, plan.walk, sizeof(int32_t) * plan.walkLength);
  return out;
}

void morvi_set_hide_box(int32_t checked) { session->SetHideBox(checked != 0); }
int32_t morvi_hide_box() { return session->HideBox() ? 1 : 0; }
const int32_t* morvi_apply_hide_box() {
  hideSteps[0] = 0;
  RecordedChanges changes;
  ApplyHideBox(*session, changes);
  return hideSteps;
}
int32_t morvi_row_hidden(int32_t q) { return session->RowHidden(q) ? 1 : 0; }

const uint8_t* morvi_saved_answers() {
  savedSize = session->SavedAnswersText(saved);
  return reinterpret_cast<const uint8_t*>(saved);
}
uint32_t morvi_saved_size() { return static_cast<uint32_t>(savedSize); }
int32_t morvi_any_typed() {
  // A field that is not shown holds its "-" whatever was typed.
  for (int f = 1; f <= session->FieldCount(); ++f) {
    if (session->FieldShown(f) && session->Typed(f)[0] != '\0') return 1;
  }
  return 0;
}

void morvi_lines_begin(const uint8_t* bytes, uint32_t size) {
  std::free(linesData);
  linesData = size > 0 ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
  if (linesData == nullptr) size = 0;
  if (size > 0) std::memcpy(linesData, bytes, size);
  lines = SavedAnswerLines(linesData, size);
}
const char* morvi_lines_next() {
  lineSize = lines.Next(line);
  return line;
}
uint32_t morvi_lines_size() { return static_cast<uint32_t>(lineSize); }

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
const char* morvi_normalise(const char* text, uint32_t size) {
  static char hidden[kTextSize];
  NormaliseAnswer(text, hidden, size < 1 ? 1 : size > sizeof hidden ? sizeof hidden : size);
  return hidden;
}
int32_t morvi_edit_distance(const char* a, const char* b) { return EditDistance(a, b); }
int32_t morvi_find_inside(const char* accepted, const char* typed) { return FindInside(accepted, typed); }
const char* morvi_word_count_hint(const char* hiddenAnswer) {
  static char hint[kWordCountHintSize];
  WordCountHint(hiddenAnswer, hint);
  return hint;
}
