// The names and numbers the quiz page shares with the C++: each written
// once here, then written into the page by "morvi build" (as data and as
// CSS custom properties) and handed out by the page's core, so that the
// page's script and style hold none of their own.
//
// Every number below is the one the core's C functions take or return
// (web_core.h); every name is the one the page's markup, script and style
// use for it.
#pragma once
#include <cstdint>

#include "checking/grading.h"
#include "common/colours.h"
#include "common/interface_texts.h"
#include "package/quiz.h"

// The quiz modes by their package number (QuizMode): the class of the
// question list, "mode-" + name. A mode not named here builds no rows.
constexpr const char* kModeNames[] = {"text", "picture", "audio", "video"};
constexpr int kModeNameCount = sizeof kModeNames / sizeof kModeNames[0];
constexpr char kUnknownModeName[] = "none";
constexpr char kModeClassPrefix[] = "mode-";

constexpr const char* ModeName(QuizMode mode) {
  return static_cast<uint32_t>(mode) < static_cast<uint32_t>(kModeNameCount)
             ? kModeNames[static_cast<uint32_t>(mode)]
             : kUnknownModeName;
}

// The verdict colours by their number (VerdictColour): a verdict's
// data-colour, whose rule morvi writes (kVerdictColourUnderlined below).
// "none" has none: the page's own colours.
constexpr const char* kVerdictColourNames[] = {"none", "right", "wrong", "anagram", "hint"};
constexpr int kVerdictColourCount = sizeof kVerdictColourNames / sizeof kVerdictColourNames[0];

constexpr const char* VerdictColourName(VerdictColour colour) {
  return static_cast<int>(colour) >= 0 && static_cast<int>(colour) < kVerdictColourCount
             ? kVerdictColourNames[static_cast<int>(colour)]
             : kVerdictColourNames[0];
}

// The program's texts around the quiz, by the number morvi_interface_text
// takes, with the name the page knows each by.
enum class InterfaceText : int32_t {
  kBy = 0,
  kHideBox = 1,
  kSave = 2,
  kCodeLabel = 3,
  kLoadFailed = 4,
  kOutOfMemory = 5,
  kAudioNotLoaded = 6,
  kVideoNotLoaded = 7,
};
struct NamedText {
  const char* name;
  const char* text;
};
// In InterfaceText's order.
constexpr NamedText kInterfaceTexts[] = {
    {"by", kByText},
    {"hideBox", kHideBoxText},
    {"save", kSaveText},
    {"codeLabel", kCodeLabelText},
    {"loadFailed", kLoadFailedText},
    {"outOfMemory", kOutOfMemoryText},
    {"audio", kAudioNotLoadedText},
    {"video", kVideoNotLoadedText},
};
constexpr int kInterfaceTextCount = sizeof kInterfaceTexts / sizeof kInterfaceTexts[0];

// The program's colours around the quiz, by the number
// morvi_interface_colour takes: the custom property "--" + name + "-colour".
enum class InterfaceColour : int32_t { kHeader = 0, kLink = 1, kCredits = 2, kQuestion = 3 };
struct NamedColour {
  const char* name;
  uint32_t colour;  // 0x00BBGGRR
};
// In InterfaceColour's order.
constexpr NamedColour kInterfaceColours[] = {
    {"header", kHeaderColour},
    {"link", kLinkColour},
    {"credits", kCreditsColour},
    {"question", kQuestionColour},
};
constexpr int kInterfaceColourCount = sizeof kInterfaceColours / sizeof kInterfaceColours[0];
// The custom property holding the quiz's own page colour.
constexpr char kPageColourProperty[] = "--page-colour";

// The video player's box, in pixels, in both screens; the page's style
// reads it as "--video-width" and "--video-ratio" (width / height).
constexpr int kVideoBoxWidth = 260;
constexpr int kVideoBoxHeight = 200;

// The page's element ids the script finds its parts by; a field's or a
// question's id is its prefix and its number, both counted from 1 (the
// core numbers questions from 0: question q is "question-" + (q + 1)).
constexpr char kQuestionsId[] = "questions";
constexpr char kScoreId[] = "score";
constexpr char kCodeId[] = "code";
constexpr char kHideId[] = "hide";
constexpr char kSaveId[] = "save";
constexpr char kForgetId[] = "forget";
constexpr char kMessageId[] = "message";
constexpr char kStatusId[] = "status";
constexpr char kAnnounceId[] = "announce";
constexpr char kQuizBlocksId[] = "morvi-quiz";
constexpr char kAnswerIdPrefix[] = "answer-";
constexpr char kVerdictIdPrefix[] = "verdict-";
constexpr char kQuestionIdPrefix[] = "question-";

static_assert(kVerdictColourCount == static_cast<int>(VerdictColour::kHint) + 1, "a name per verdict colour");
static_assert(kModeNameCount == static_cast<int>(QuizMode::kVideo) + 1, "a name per quiz mode");
static_assert(kInterfaceTextCount == static_cast<int>(InterfaceText::kVideoNotLoaded) + 1, "a name per text");
static_assert(kInterfaceColourCount == static_cast<int>(InterfaceColour::kQuestion) + 1, "a name per colour");

// What the page draws its own way, by verdict colour (VerdictColour): a
// near miss's and an anagram's text colour, the program's red, underlines
// the word rather than fills behind it, where it would read as a wrong
// answer. morvi writes each colour's rule: its "--fill", and its
// "--text-background" or "--underline".
constexpr bool kVerdictColourUnderlined[] = {false, false, false, true, true};
constexpr char kVerdictUnderline[] = "3px";
static_assert(sizeof kVerdictColourUnderlined == kVerdictColourCount, "a look per verdict colour");

// More ids and the classes morvi writes and the page's script finds.
constexpr char kHideBoxElementId[] = "hide-box";
constexpr char kAnswerClass[] = "answer";
constexpr char kCaptionClass[] = "caption";
constexpr char kPictureBoxClass[] = "picture-box";
constexpr char kRevealPictureClass[] = "reveal-picture";
constexpr char kRevealClass[] = "reveal";
constexpr char kClipClass[] = "clip";
constexpr char kPlayClass[] = "play";
constexpr char kStopClass[] = "stop";

// The ids and classes under the names the page's script calls them by,
// written into the page as data.
struct PageName {
  const char* name;
  const char* value;
};
constexpr PageName kPageIds[] = {
    {"questions", kQuestionsId},
    {"score", kScoreId},
    {"code", kCodeId},
    {"hide", kHideId},
    {"hideBox", kHideBoxElementId},
    {"save", kSaveId},
    {"forget", kForgetId},
    {"message", kMessageId},
    {"status", kStatusId},
    {"announce", kAnnounceId},
    {"quiz", kQuizBlocksId},
    {"answerPrefix", kAnswerIdPrefix},
};
constexpr PageName kPageClasses[] = {
    {"answer", kAnswerClass},
    {"caption", kCaptionClass},
    {"pictureBox", kPictureBoxClass},
    {"revealPicture", kRevealPictureClass},
    {"reveal", kRevealClass},
    {"clip", kClipClass},
    {"play", kPlayClass},
};
