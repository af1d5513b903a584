// The game in progress, whole: what every answer field holds and what its
// verdict is, which questions are solved, what each reveal field and
// picture field shows, the Hide box and which rows it hides, the score,
// what F1 fills, and the saved answers. It decides; a screen (the Win32
// page, or any other) forwards what the player types and does, and shows
// what the session holds. Nothing here knows of pixels or windows.
//
// Answer fields are numbered f = 1 .. answers per question x question
// count: f = q with one answer per question, 2q - 1 and 2q with two.
// Questions are numbered from 0 in this interface.
#pragma once
#include <cstddef>
#include <cstdint>

#include "checking/grading.h"
#include "package/quiz.h"

// The question (0-based) and the answer (1 or 2) of answer field f;
// question -1 when the field belongs to no question.
struct FieldOwner {
  int question;
  int answer;
};
FieldOwner OwnerOfField(int field, int answersPerQuestion, int questionCount);

// The answer field of question q (0-based) holding its answer (1 or 2).
int FieldOfAnswer(int question, int answer, int answersPerQuestion);

// Per question (rowHideState): as built, hidden, or hidden and holding its
// picture row's collapse (the last question of a fully hidden row).
constexpr int32_t kRowShown = 0;
constexpr int32_t kRowHidden = 1;
constexpr int32_t kRowCollapsed = 2;

// What a question reveals when all of its answers are right.
enum class Reveal { kNone, kPicture, kField, kFieldAndPicture, kExtraText };
Reveal RevealOnSolving(QuestionType type);

// What judging one field decided. When the verdict did not change nothing
// else applies: no new verdict, no reveal, no new score.
struct Judgement {
  bool changed = false;
  Verdict verdict = Verdict::kEmpty;
  int question = -1;              // 0-based
  bool hideReveal = false;        // the question's reveal field was hidden
  Reveal reveal = Reveal::kNone;  // the question is solved now: this is revealed
  bool revealAll = false;         // every reveal field shown, every reveal picture revealed
};

// The fields F1 fills with its field's text, in the order the focus would
// walk through them. The walk leaves the F1 field first (judging it) and
// comes back to it last, unless no other field needs filling: then the
// focus never moves and nothing changes.
struct FillPlan {
  int fields[kMaxAnswerFields];  // every field filled with the text
  int count = 0;
  int walk[kMaxAnswerFields];  // the fields the focus visits before coming back
  int walkLength = 0;
  bool focusMoves = false;
};

// F1's whole turn (QuizSession::Fill): the plan, and every judgement it
// made, in order: the F1 field's first, then the other filled fields'.
// changed: some verdict changed, so the score is shown once, after all.
struct FillTurn {
  FillPlan plan;
  int judgedFields[kMaxAnswerFields];
  Judgement judgements[kMaxAnswerFields];
  int judgedCount = 0;
  bool changed = false;
};

// Which screen plays the quiz, and the moments at which a screen may save
// its answers.
enum class Screen { kExecutable, kPage };
enum class SaveMoment { kSaveAsked, kSaveKey, kClosing, kJudged };
// Whether the screen saves the answers at that moment. The executable
// writes a file beside itself: only when asked ("Sauver" or F2) and when
// it closes, so that the player decides when the file changes and a
// judgement never waits on the disk. The page keeps its answers in the
// browser, which may drop a page without telling it: at every moment,
// after every judgement (and F1's fill) too.
bool SavesAt(Screen screen, SaveMoment moment);

// Which parts of a question the screens make for a quiz: the reveal field
// (question types above 1, in the picture, audio and video layouts) and
// the header's "Cacher" box (the picture layout only, the one that hides
// rows).
bool ShowsRevealField(const Quiz& quiz);
bool ShowsHideBox(const Quiz& quiz);

// One clip at a time, over the questions (from 0) of an audio or video
// quiz. Play on question q stops and rewinds every player, then plays q's
// clip from its beginning; Stop stops the clip last played (the last
// Play's, whether or not its clip could be played), if any.
struct ClipPress {
  bool stopAll = false;  // every player stopped and rewound first
  int stop = -1;         // this question's clip stopped
  int play = -1;         // this question's clip played from its start
};
class ClipTurns {
 public:
  ClipPress Play(int question);
  ClipPress Stop() const;
  // The players were made again: none was played.
  void Forget() { last_ = -1; }
  int LastPlayed() const { return last_; }

 private:
  int last_ = -1;
};

// The saved answers: one CR LF line per answer field, at most 259 bytes of
// text each.
constexpr size_t kSavedAnswersRoom = static_cast<size_t>(kMaxAnswerFields) * (kTextSize + 1);

// What the session holds of one question, as a screen or a test reads it.
struct QuestionState {
  int32_t solved = 0;            // set once, never cleared
  int32_t revealShown = 0;       // the reveal field is visible
  int32_t revealHoldsExtra = 0;  // it shows the extra text (else the word count)
  int32_t revealPicture = 0;     // the picture field shows the reveal picture
  int32_t rowHideState = kRowShown;
};

class RowChanges;  // hiding.h

class QuizSession {
 public:
  // Every field empty and "?", nothing made, solved, revealed or hidden;
  // reveal fields as the question type shows them at the start.
  explicit QuizSession(const Quiz& quiz);
  void Reset();

  int FieldCount() const;

  // Whether answer field f is there for the player. A second accepted
  // answer of "-" means the question has only one: its second field is
  // not shown, holds "-" and is right from its first judging.
  bool FieldShown(int field) const;

  // What field f holds; SetTyped stores what the player typed (cut to 259
  // bytes). A field that is not shown keeps its "-".
  const char* Typed(int field) const;
  void SetTyped(int field, const char* text);

  // The screen made field f (fields are made in order): judges what it
  // holds, as Judge does.
  Judgement MakeField(int field);

  // Judges field f on what it holds (blanks at either end and case do not
  // matter). With two answers per question the question is solved only
  // when both of its fields hold their accepted answers; a field not made
  // yet holds nothing.
  Judgement Judge(int field);

  Verdict VerdictOf(int field) const;
  bool IsRight(int field) const;

  // Questions whose every verdict is "BRAVO", the header's text of it
  // (" %d / %d", room for 32 bytes) and the reward code shown with that
  // score (six blanks for none).
  int Score() const;
  void ScoreText(char* text) const;
  const char* RewardCode(int score) const;

  // The reveal field of question q (types above 1 only): whether it shows,
  // and what: the extra text, or the word-count hint of the answer.
  bool RevealShown(int question) const;
  const char* RevealText(int question) const;
  // Whether question q's picture field shows its reveal picture (when the
  // quiz has one) rather than its question picture.
  bool ShowsRevealPicture(int question) const;

  // F1 in field f holding text; only fields the screen made are filled.
  FillPlan PlanFill(int field, const char* text) const;
  // F1 in field f: the plan for the text it holds carried out. Every
  // planned field takes the text, then the F1 field is judged, then the
  // others in the plan's order; nothing happens when the focus would not
  // move.
  FillTurn Fill(int field);

  // The start of a game: Reset, then every field takes its saved line
  // (RestoreSavedAnswers; none when size is 0). The screen then hands over
  // what was typed before the game was ready (TypedBeforeReady) and makes
  // each field in order (MakeField), which judges it.
  void Begin(const uint8_t* saved, size_t size);
  // What the player typed in field f before the game was ready: when not
  // empty it beats the saved line.
  void TypedBeforeReady(int field, const char* text);
  // Whether any field holds a verdict other than "?": after the start the
  // score has changed from nothing.
  bool AnyJudged() const;

  // The Hide box; the rows it hides change only through the hide and show
  // passes (hiding.h). A row hidden shows no picture, and its reveal field
  // is hidden with it (until a new reveal of its question shows it).
  void SetHideBox(bool checked) { hideBox = checked ? 1 : 0; }
  bool HideBox() const { return hideBox != 0; }
  bool RowHidden(int question) const;
  // The pass the Hide box asks for (hiding.h), each step told to changes;
  // without them, for a screen that reads RowHidden and lays rows out
  // itself.
  void ApplyHideBox(RowChanges& changes);
  void ApplyHideBox();

  // The quiz played; question q's state (all zero for a number out of
  // range); whether the final reveal of types 4 and 8 was made; the
  // fields made so far (1 .. FieldsMade()).
  const Quiz& QuizPlayed() const { return *quiz; }
  QuestionState StateOf(int question) const;
  bool AllSolved() const { return allSolved != 0; }
  int FieldsMade() const { return fieldsMade; }

  // Takes the saved answers file's content: line k becomes what field k
  // holds (at most 85 bytes of it), for every field of the quiz, made or
  // not. A missing line leaves its field empty.
  void RestoreSavedAnswers(const uint8_t* bytes, size_t size);
  // The saved answers file's content for every field (room for
  // kSavedAnswersRoom bytes); its size. A field never made keeps the line
  // it was restored from. Nothing (0) while no field was made: a quiz that
  // failed to load never wipes saved answers.
  size_t SavedAnswersText(char* text) const;

 private:
  // Hiding (hiding.cpp).
  void RunHidePass(RowChanges& changes);
  void RunShowPass(RowChanges& changes);

  const Quiz* quiz;
  char typed[kMaxAnswerFields + 1][kTextSize];  // by field number; [0] unused
  Verdict verdicts[kMaxAnswerFields + 1];
  int32_t fieldsMade;  // fields 1 .. fieldsMade are on the screen
  int32_t solved[kMaxQuestions];
  int32_t allSolved;
  int32_t revealShown[kMaxQuestions];
  int32_t revealHoldsExtra[kMaxQuestions];
  int32_t revealPicture[kMaxQuestions];
  char wordCountHints[kMaxQuestions][kWordCountHintSize];
  int32_t hideBox;  // "Cacher" is checked
  int32_t rowHideState[kMaxQuestions];
};
