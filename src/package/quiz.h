// The quiz as its package holds it: texts, questions with their accepted
// answers, question type, page colour and reward codes. Pure data, filled
// by the loader (quiz_package.h) and read by everything that shows or
// judges the quiz; the game in progress lives in QuizSession.
#pragma once
#include <cstdint>

constexpr int kTextSize = 260;       // every text field: at most 259 bytes
constexpr int kMaxQuestions = 96;    // questions a quiz may hold
constexpr int kLinkSize = 25;        // the author's link: at most 24 bytes
constexpr int kCreditsSize = 43;     // the credits line: at most 42 bytes
constexpr int kTypedAnswerMax = 85;  // what an answer field accepts, and a saved line gives back
constexpr int kMaxAnswersPerQuestion = 2;
constexpr int kMaxAnswerFields = kMaxQuestions * kMaxAnswersPerQuestion;
constexpr int kPictureRowSize = 3;  // picture, audio and video questions stand three to a row
constexpr int kMaxPictureRows = kMaxQuestions / kPictureRowSize;
constexpr int kColourChannels = 3;  // a page colour's red, green and blue bytes
// The page colour of a quiz that names none, and of one that fails to load.
constexpr uint8_t kDefaultPageColour[kColourChannels] = {90, 95, 150};

// How the questions are laid out. The package stores the mode plus one in a
// byte, so any 32-bit value can arrive; one not named here builds no rows.
enum class QuizMode : uint32_t { kText = 0, kPicture = 1, kAudio = 2, kVideo = 3 };

constexpr bool IsPictureRowMode(QuizMode mode) {
  return mode == QuizMode::kPicture || mode == QuizMode::kAudio || mode == QuizMode::kVideo;
}
constexpr bool IsMediaMode(QuizMode mode) { return mode == QuizMode::kAudio || mode == QuizMode::kVideo; }

// What a question's extra text means and what solving it reveals. The
// package's type byte may hold any value 0 to 255; those not named here
// have no extra texts and reveal nothing.
enum class QuestionType : int32_t {
  kPlain = 0,                 // nothing
  kRevealPicture = 1,         // its reveal picture
  kRevealText = 2,            // its extra text
  kRevealTextAndPicture = 3,  // both (a second extra text is stored, never shown)
  kRevealAllAtEnd = 4,        // every extra text and reveal picture once all is right
  kWordCount = 5,             // the word-count hint stays shown
  kHiddenTexts = 6,           // two extra texts per question, never shown
  kWordCountThenText = 7,     // the word-count hint, replaced by the extra text when solved
  kShownThenAllAtEnd = 8,     // extra texts shown, and every reveal picture once all is right
};

// How many texts the type section holds per question (the loader reads
// them; the packer writes them): 0, 1 or 2. Only the first is kept.
constexpr int ExtraTextsPerQuestion(QuestionType type) {
  switch (type) {
    case QuestionType::kRevealPicture:
    case QuestionType::kRevealText:
    case QuestionType::kRevealAllAtEnd:
    case QuestionType::kWordCountThenText:
    case QuestionType::kShownThenAllAtEnd: return 1;
    case QuestionType::kRevealTextAndPicture:
    case QuestionType::kHiddenTexts: return 2;
    default: return 0;
  }
}

// Question rows of types above kRevealPicture carry a reveal field.
constexpr bool HasRevealField(QuestionType type) { return static_cast<int32_t>(type) > 1; }
// The reveal field of these types shows the word-count hint from the start
// and is never hidden by a wrong answer.
constexpr bool ShowsWordCount(QuestionType type) {
  return type == QuestionType::kWordCount || type == QuestionType::kWordCountThenText;
}
// Types whose reveal comes once the whole page is right.
constexpr bool RevealsAllAtEnd(QuestionType type) {
  return type == QuestionType::kRevealAllAtEnd || type == QuestionType::kShownThenAllAtEnd;
}

// One question. Both accepted answers are held only in hidden form.
struct AnswerNode {
  char answer[kTextSize];
  char secondAnswer[kTextSize];
  char questionText[kTextSize];
  char extraText[kTextSize];
  AnswerNode* prev;
  AnswerNode* next;
};

// The questions in order; owns its nodes.
struct AnswerList {
  AnswerNode* first = nullptr;
  AnswerNode* last = nullptr;

  AnswerList() = default;
  AnswerList(const AnswerList&) = delete;
  AnswerList& operator=(const AnswerList&) = delete;
  ~AnswerList() { Clear(); }

  // Deletes every node, walking from first along next.
  void Clear();
};

// Appends a node holding copies of the three texts (each cut to 259 bytes)
// and an empty extraText; returns it.
AnswerNode* AppendAnswer(AnswerList& list, const char* answer, const char* secondAnswer,
                         const char* questionText);

// The node with the 0-based index; the last node when the list is shorter,
// null when it is empty.
AnswerNode* AnswerAt(const AnswerList& list, int index);

// The defaults are what a quiz that fails to load shows.
struct Quiz {
  QuizMode quizMode = QuizMode::kText;
  char title[kTextSize] = "nom du morvi";
  char author[kTextSize] = " createur";
  char description[kTextSize] = {};
  char firstAnswerLabel[kTextSize] = {};
  char secondAnswerLabel[kTextSize] = {};
  int32_t questionCount = 2;  // at most kMaxQuestions
  int32_t answersPerQuestion = 1;
  char rewardCodes[kMaxQuestions][kTextSize] = {};
  QuestionType questionType = QuestionType::kPlain;
  int32_t pageRed = kDefaultPageColour[0];
  int32_t pageGreen = kDefaultPageColour[1];
  int32_t pageBlue = kDefaultPageColour[2];
  char linkTarget[kLinkSize] = {};
  char creditsText[kCreditsSize] = {};
  AnswerList answers;
};

// The page colour as a COLORREF (0x00BBGGRR).
constexpr uint32_t PageColour(const Quiz& quiz) {
  return static_cast<uint32_t>(quiz.pageRed) | static_cast<uint32_t>(quiz.pageGreen) << 8 |
         static_cast<uint32_t>(quiz.pageBlue) << 16;
}
