// The names and numbers the quiz page shares with the C++: one table,
// written into every page by morvi (tools/morvi/web/page_names_output.cpp)
// as data the page's script reads and as the style's custom properties.
// The page's script and style hold none of these themselves; a name or
// number changed here changes in the page with the next build.
//
// Header-only constant data: it sits below every other folder, so the
// tables are in the order of the enums they name (QuizMode in
// package/quiz.h, VerdictColour in checking/grading.h), which the writer
// checks where both are visible.
#pragma once
#include <cstdint>

#include "common/colours.h"
#include "common/interface_texts.h"

// The quiz modes, by QuizMode's number: the questions list's class is
// "mode-" then this.
constexpr const char* kModeNames[] = {"text", "picture", "audio", "video"};

// A verdict colour as the page draws it, by VerdictColour's number: its
// name (a verdict's data-colour), and whether its text colour
// (VerdictBackground) underlines the text rather than fills behind it: a
// near miss's and an anagram's red, which behind the text would read as a
// wrong answer on the page. kNone draws as the style's plain verdict.
struct PageVerdictColour {
  const char* name;
  bool underlined;
};
constexpr PageVerdictColour kPageVerdictColours[] = {
    {"none", false}, {"right", false}, {"wrong", false}, {"anagram", true}, {"hint", true},
};
// How thick a near miss's or an anagram's underline is.
constexpr char kVerdictUnderline[] = "3px";

// The player's colours around the quiz, each a custom property of the
// page's style ("--NAME-colour"), in the numbers the core's
// morvi_interface_colour answers to.
struct PageNamedColour {
  const char* name;
  uint32_t colour;
};
constexpr PageNamedColour kPageColours[] = {
    {"header", kHeaderColour},
    {"link", kLinkColour},
    {"credits", kCreditsColour},
    {"question", kQuestionColour},
};

// The interface texts the core hands out by number (morvi_interface_text),
// in that order, with the names the page's script calls them by.
struct PageInterfaceText {
  const char* name;
  const char* text;
};
constexpr PageInterfaceText kPageInterfaceTexts[] = {
    {"by", kByText},
    {"hideBox", kHideBoxText},
    {"save", kSaveText},
    {"codeLabel", kCodeLabelText},
    {"loadFailed", kLoadFailedText},
    {"outOfMemory", kOutOfMemoryText},
    {"audio", kAudioNotLoadedText},
    {"video", kVideoNotLoadedText},
};

// The page's own texts: what a browser needs said that the program never
// says. Windows-1252, as every text of the program.
constexpr PageInterfaceText kPageOwnTexts[] = {
    {"storageRefused",
     "Ce navigateur refuse de garder vos r\xE9ponses : le quiz se joue, mais elles seront perdues en fermant "
     "la page."},
    {"storageFull",
     "Vos r\xE9ponses n'ont pas pu \xEAtre gard\xE9"
     "es : la place manque dans ce navigateur."},
    {"saved",
     "R\xE9ponses gard\xE9"
     "es."},
    {"forgotten",
     "R\xE9ponses oubli\xE9"
     "es."},
    {"fill", "Recopier partout (F1)"},
    {"fillHint", "Met le texte du champ choisi dans chaque champ qui n'est pas encore juste (touche F1)"},
    {"noWebAssembly",
     "Ce navigateur ne fait pas tourner WebAssembly, dont ce quiz a besoin pour juger vos r\xE9ponses. "
     "Ouvrez-le dans un autre navigateur (Firefox, Chrome, Edge ou Safari r\xE9"
     "cent) ; sur iPhone ou iPad, "
     "d\xE9"
     "activez le mode Isolement pour cette page."},
    {"damaged",
     "Ce quiz est endommag\xE9 : il ne peut pas juger vos r\xE9ponses. "
     "T\xE9l\xE9"
     "chargez la page de nouveau, ou demandez \xE0 son auteur de la refaire."},
};

// The element ids and classes that morvi writes and the page's script
// finds, each under the name the script calls it by. An answer field's id
// is kAnswerIdPrefix and its number, from 1.
constexpr char kQuestionsId[] = "questions";
constexpr char kScoreId[] = "score";
constexpr char kCodeId[] = "code";
constexpr char kHideId[] = "hide";
constexpr char kHideBoxId[] = "hide-box";
constexpr char kSaveId[] = "save";
constexpr char kForgetId[] = "forget";
constexpr char kQuizDataId[] = "morvi-quiz";
constexpr char kAnswerIdPrefix[] = "answer-";
constexpr char kAnswerClass[] = "answer";
constexpr char kCaptionClass[] = "caption";
constexpr char kPictureBoxClass[] = "picture-box";
constexpr char kRevealPictureClass[] = "reveal-picture";
constexpr char kRevealClass[] = "reveal";
constexpr char kClipClass[] = "clip";
constexpr char kPlayClass[] = "play";
constexpr char kStopClass[] = "stop";

struct PageName {
  const char* name;
  const char* value;
};
constexpr PageName kPageIds[] = {
    {"questions", kQuestionsId}, {"score", kScoreId},     {"code", kCodeId},
    {"hide", kHideId},           {"hideBox", kHideBoxId}, {"save", kSaveId},
    {"forget", kForgetId},       {"quiz", kQuizDataId},   {"answerPrefix", kAnswerIdPrefix},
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

// The box a video plays in, as the program's player field: as wide as a
// picture's box (kPictureBox, which the writer checks).
constexpr int kVideoBoxWidth = 260;
constexpr int kVideoBoxHeight = 200;
