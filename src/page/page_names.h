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
// data-colour, and the custom properties "--" + name + "-fill" (the
// field) and "--" + name + "-text" (behind its text). "none" has neither:
// the page's own colours.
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
// reads it as "--video-width" and "--video-height".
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
