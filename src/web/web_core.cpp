// The quiz page's core: the executable's own package loader, grading and
// game, behind plain C functions that the page's script calls (compiled to
// WebAssembly). The script draws and forwards; every decision is made here.
//
// Texts cross as Windows-1252 bytes ending in a zero, in this module's
// memory: the script writes its texts into the scratch area and reads the
// texts returned. Results of more than one number are arrays of 32-bit
// integers laid out as each function says; a returned text or array stays
// valid until the next call of the same function.
//
// One quiz and one game per module instance.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/saved_answer_lines.h"
#include "checking/grading.h"
#include "checking/hiding.h"
#include "checking/quiz_session.h"
#include "images/picture_bytes.h"
#include "package/hidden_form.h"
#include "package/quiz_package.h"
#include "page/page_layout.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define MORVI_WEB extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define MORVI_WEB extern "C"
#endif

namespace {

Quiz* quiz = nullptr;
QuizSession* session = nullptr;
bool outOfMemory = false;
char packageKey[17] = "";

// Each saved line: at most a text's bytes, then CR LF.
constexpr size_t kSavedLineRoom = kTextSize - 1 + 2;
uint8_t saved[kMaxAnswerFields * kSavedLineRoom];
size_t savedSize = 0;

uint8_t* restoreData = nullptr;
SavedAnswerLines restoreLines(nullptr, 0);
char restoredLine[kSavedLineMax + 1];
size_t restoredSize = 0;

uint8_t* scratch = nullptr;
size_t scratchSize = 0;

void NoteOutOfMemory() { outOfMemory = true; }

// FNV-1a, 64 bits: over each block's size (four bytes, low first) and bytes.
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

// The steps a hide or show pass takes: kind, question from 1, distance.
constexpr int32_t kStepHidePicture = 0;
constexpr int32_t kStepShowPicture = 1;
constexpr int32_t kStepShift = 2;
constexpr int kMaxRowSteps = kMaxQuestions * (1 + kMaxPictureRows);
int32_t rowSteps[1 + 3 * kMaxRowSteps];

class RecordedMoves : public RowMoves {
 public:
  void SetRowPicture(int k, bool show, int distance) override {
    Add(show ? kStepShowPicture : kStepHidePicture, k, distance);
  }
  void ShiftRow(int k, int distance) override { Add(kStepShift, k, distance); }

 private:
  void Add(int32_t kind, int k, int distance) {
    int32_t& count = rowSteps[0];
    if (count >= kMaxRowSteps) return;
    int32_t* step = rowSteps + 1 + 3 * count++;
    step[0] = kind;
    step[1] = k;
    step[2] = distance;
  }
};

const AnswerNode* Question(int q) {
  if (quiz == nullptr || q < 0 || q >= quiz->questionCount) return nullptr;
  return AnswerAt(quiz->answers, q);
}

}  // namespace

// Room for size bytes that the script fills before a call; valid until the
// next call of morvi_scratch. Null when the memory cannot be had.
MORVI_WEB uint8_t* morvi_scratch(uint32_t size) {
  if (size > scratchSize) {
    std::free(scratch);
    scratch = static_cast<uint8_t*>(std::malloc(size));
    scratchSize = scratch != nullptr ? size : 0;
  }
  return scratch;
}

// Loads the quiz from its three stored blocks, as the executable carries
// them, lying back to back at bytes (sizes size0, size1, size2), and starts
// a new game. Returns -1 when every block loaded, else the block (0 to 2)
// that failed; the quiz then has no questions, as in the executable.
MORVI_WEB int32_t morvi_load(const uint8_t* bytes, uint32_t size0, uint32_t size1, uint32_t size2) {
  delete session;
  delete quiz;
  quiz = new Quiz();
  outOfMemory = false;
  lzwMemory.outputUnavailable = NoteOutOfMemory;
  const uint32_t sizes[kQuizBlockCount] = {size0, size1, size2};
  ScratchBlocks blocks(bytes, sizes);
  const QuizLoadResult result = LoadQuizBlocks(*quiz, blocks);
  session = new QuizSession(*quiz);

  uint64_t hash = 0xCBF29CE484222325ull;
  const uint8_t* at = bytes;
  for (uint32_t size : sizes) {
    const uint8_t length[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                               static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    hash = Fnv1a(hash, length, sizeof length);
    hash = Fnv1a(hash, at, size);
    at += size;
  }
  for (int i = 15; i >= 0; --i, hash >>= 4) packageKey[i] = "0123456789abcdef"[hash & 0xF];
  return result.ok ? -1 : result.failedBlock;
}

// Whether unpacking a block could not get its memory (the executable's
// "Impossible d'allouer la memoire").
MORVI_WEB int32_t morvi_out_of_memory() { return outOfMemory ? 1 : 0; }

// Sixteen hexadecimal digits that change whenever any stored byte does:
// what the page keys its saved answers by.
MORVI_WEB const char* morvi_package_key() { return packageKey; }

// The quiz's numbers and texts.
MORVI_WEB int32_t morvi_quiz_mode() { return static_cast<int32_t>(quiz->quizMode); }
MORVI_WEB int32_t morvi_question_count() { return quiz->questionCount; }
MORVI_WEB int32_t morvi_answers_per_question() { return quiz->answersPerQuestion; }
MORVI_WEB int32_t morvi_question_type() { return static_cast<int32_t>(quiz->questionType); }
MORVI_WEB int32_t morvi_field_count() { return session->FieldCount(); }
// The page colour as 0x00BBGGRR.
MORVI_WEB uint32_t morvi_page_colour() { return PageColour(*quiz); }
MORVI_WEB const char* morvi_title() { return quiz->title; }
MORVI_WEB const char* morvi_author() { return quiz->author; }
MORVI_WEB const char* morvi_description() { return quiz->description; }
MORVI_WEB const char* morvi_link() { return quiz->linkTarget; }
MORVI_WEB const char* morvi_credits() { return quiz->creditsText; }
// answer 1 or 2: the caption of the first or second answer fields.
MORVI_WEB const char* morvi_answer_label(int32_t answer) {
  return answer == 1 ? quiz->firstAnswerLabel : answer == 2 ? quiz->secondAnswerLabel : "";
}
// q from 0.
MORVI_WEB const char* morvi_question_text(int32_t q) {
  const AnswerNode* node = Question(q);
  return node != nullptr ? node->questionText : "";
}
MORVI_WEB const char* morvi_extra_text(int32_t q) {
  const AnswerNode* node = Question(q);
  return node != nullptr ? node->extraText : "";
}

// The most an answer field takes (and a saved line gives back).
MORVI_WEB int32_t morvi_typed_answer_max() { return kTypedAnswerMax; }

// What the question type gives each question row: a reveal field, and
// whether that field shows the word count of the answer from the start
// (then never hidden by a wrong answer).
MORVI_WEB int32_t morvi_has_reveal_field() { return HasRevealField(quiz->questionType) ? 1 : 0; }
MORVI_WEB int32_t morvi_shows_word_count() { return ShowsWordCount(quiz->questionType) ? 1 : 0; }
MORVI_WEB const char* morvi_word_count_hint(int32_t q) {
  static char hint[32];
  const AnswerNode* node = Question(q);
  hint[0] = '\0';
  if (node != nullptr) WordCountHint(node->answer, hint);
  return hint;
}

// Field f's question (from 0, -1 for none) and answer (1 or 2), for n
// answers per question and count questions: [question, answer].
MORVI_WEB const int32_t* morvi_owner_of_field(int32_t field, int32_t n, int32_t count) {
  static int32_t owner[2];
  const FieldOwner found = OwnerOfField(field, n, count);
  owner[0] = found.question;
  owner[1] = found.answer;
  return owner;
}

// Every verdict "?", nothing solved or hidden.
MORVI_WEB void morvi_reset() { session->Reset(); }

// Judges field f holding typed; other is what the question's other answer
// field holds (two answers per question), or null. Returns [changed,
// question, hide reveal, reveal, reveal all] where reveal is 0 nothing,
// 1 the reveal picture, 2 the reveal field, 3 both, 4 the extra text in the
// reveal field. The verdict is morvi_verdict(field).
MORVI_WEB const int32_t* morvi_judge(int32_t field, const char* typed, const char* other) {
  static int32_t result[5];
  const Judgement j = session->Judge(field, typed != nullptr ? typed : "", other);
  result[0] = j.changed ? 1 : 0;
  result[1] = j.question;
  result[2] = j.hideReveal ? 1 : 0;
  result[3] = static_cast<int32_t>(j.reveal);
  result[4] = j.revealAll ? 1 : 0;
  return result;
}

MORVI_WEB const char* morvi_verdict(int32_t field) {
  return field >= 1 && field <= kMaxAnswerFields ? session->verdicts[field] : kVerdictEmpty;
}

// How field f's verdict is coloured: [brush, text background as
// 0x00BBGGRR], brush 0 none, 1 right, 2 wrong, 3 anagram, 4 hint.
MORVI_WEB const int32_t* morvi_verdict_look(int32_t field) {
  static int32_t look[2];
  const VerdictLook found = LookOfVerdict(morvi_verdict(field));
  look[0] = static_cast<int32_t>(found.brush);
  look[1] = static_cast<int32_t>(found.background);
  return look;
}

// q from 0.
MORVI_WEB int32_t morvi_solved(int32_t q) { return q >= 0 && q < kMaxQuestions ? session->solved[q] : 0; }
MORVI_WEB int32_t morvi_all_solved() { return session->allSolved; }
MORVI_WEB int32_t morvi_score() { return session->Score(); }
MORVI_WEB const char* morvi_reward_code(int32_t score) { return session->RewardCode(score); }

// F1 in field f holding text: [focus moves, fill count, walk length, the
// fields to fill..., the fields the focus walks through...].
MORVI_WEB const int32_t* morvi_plan_fill(int32_t field, const char* text) {
  static int32_t out[3 + 2 * kMaxAnswerFields];
  const FillPlan plan = session->PlanFill(field, text != nullptr ? text : "");
  out[0] = plan.focusMoves ? 1 : 0;
  out[1] = plan.count;
  out[2] = plan.walkLength;
  std::memcpy(out + 3, plan.fields, sizeof(int32_t) * plan.count);
  std::memcpy(out + 3 + plan.count, plan.walk, sizeof(int32_t) * plan.walkLength);
  return out;
}

// The Hide box checked (hide) or not: runs the hide or the show pass.
// Returns [step count, then kind, question from 1, distance per step],
// kind 0 the question's picture and reveal field hidden, 1 shown (its
// other controls moved by distance), 2 all of its controls moved.
MORVI_WEB const int32_t* morvi_apply_hiding(int32_t hide) {
  rowSteps[0] = 0;
  RecordedMoves moves;
  if (hide) {
    RunHidePass(*session, moves);
  } else {
    RunShowPass(*session, moves);
  }
  return rowSteps;
}

// The size a picture of width x height gets in a box: [width, height].
MORVI_WEB const int32_t* morvi_fit_to_box(int32_t width, int32_t height, int32_t boxWidth,
                                          int32_t boxHeight) {
  static int32_t fitted[2];
  const FittedSize size = FitToBox(width, height, boxWidth, boxHeight);
  fitted[0] = size.width;
  fitted[1] = size.height;
  return fitted;
}
// The side of the square box question pictures are fitted into.
MORVI_WEB int32_t morvi_picture_box() { return kPictureBox; }

// q from 0: 0 shown, 1 hidden, 2 hidden and holding its row's collapse.
MORVI_WEB int32_t morvi_row_hide_state(int32_t q) {
  return q >= 0 && q < kMaxQuestions ? session->rowHideState[q] : 0;
}
// The measures the hide pass moves rows by: the height of each picture
// row's tallest picture, and the page's content height.
MORVI_WEB void morvi_set_picture_row_height(int32_t row, int32_t height) {
  if (row >= 0 && row < kMaxPictureRows) session->pictureRowHeights[row] = height;
}
MORVI_WEB void morvi_set_page_height(int32_t height) { session->pageHeight = height; }
MORVI_WEB int32_t morvi_page_height() { return session->pageHeight; }

// Saving: the lines of every answer field in order, each its text (at most
// 259 bytes) and CR LF, as the executable writes its file.
MORVI_WEB void morvi_saved_clear() { savedSize = 0; }
MORVI_WEB void morvi_saved_add(const char* text) {
  if (savedSize + kSavedLineRoom > sizeof saved) return;
  for (size_t i = 0; text != nullptr && text[i] != '\0' && i + 1 < kTextSize; ++i) {
    saved[savedSize++] = static_cast<uint8_t>(text[i]);
  }
  saved[savedSize++] = '\r';
  saved[savedSize++] = '\n';
}
MORVI_WEB const uint8_t* morvi_saved_bytes() { return saved; }
MORVI_WEB uint32_t morvi_saved_size() { return static_cast<uint32_t>(savedSize); }

// Restoring: the saved bytes, then one line per answer field as the
// executable's fields take them back (empty once they are used up).
MORVI_WEB void morvi_restore_begin(const uint8_t* data, uint32_t size) {
  std::free(restoreData);
  restoreData = size > 0 ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
  if (restoreData == nullptr) size = 0;
  if (size > 0) std::memcpy(restoreData, data, size);
  restoreLines = SavedAnswerLines(restoreData, size);
}
MORVI_WEB const char* morvi_restore_next() {
  restoredSize = restoreLines.Next(restoredLine);
  return restoredLine;
}
// The bytes the last line held, a zero byte among them (which ends the
// field's text).
MORVI_WEB uint32_t morvi_restored_size() { return static_cast<uint32_t>(restoredSize); }

// Grading alone. morvi_grade judges typed against accepted, both as
// written (the accepted answer put in hidden form as the loader does, the
// typed one as an answer field hands it over), like "morvi grade".
MORVI_WEB const char* morvi_grade(const char* accepted, const char* typed) {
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
// The grading functions of grading.h, on texts as they get them.
MORVI_WEB const char* morvi_judge_answer(const char* accepted, const char* typed) {
  return JudgeAnswer(accepted, typed);
}
MORVI_WEB const char* morvi_normalise(const char* text, uint32_t size) {
  static char hidden[kTextSize];
  NormaliseAnswer(text, hidden, size < 1 ? 1 : size > sizeof hidden ? sizeof hidden : size);
  return hidden;
}
MORVI_WEB int32_t morvi_edit_distance(const char* a, const char* b) { return EditDistance(a, b); }
MORVI_WEB int32_t morvi_find_inside(const char* accepted, const char* typed) {
  return FindInside(accepted, typed);
}
