#include "app/app_state_win.h"

#include <windows.h>

#include "common/colours.h"
#include "package/quiz_package_win.h"
#include "page/page_layout.h"

namespace {

HFONT CreateFontFrom(LONG height, LONG weight, BYTE italic, const char* face) {
  LOGFONTA font = {};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfItalic = italic;
  if (face != nullptr) lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

}  // namespace

AppState* CreateAppState() {
  AppState* state = new AppState();
  state->scoreFont = CreateFontFrom(25, 400, 0, "Arial");
  state->titleFont = CreateFontFrom(-15, 700, 1, nullptr);
  PagePaints& paints = state->paints;
  paints.pageBrush = CreateSolidBrush(PageColour(state->quiz));
  paints.wrongBrush = CreateSolidBrush(VerdictFill(VerdictColour::kWrong));
  paints.anagramBrush = CreateSolidBrush(VerdictFill(VerdictColour::kAnagram));
  paints.hintBrush = CreateSolidBrush(VerdictFill(VerdictColour::kHint));
  paints.questionBrush = CreateSolidBrush(kQuestionColour);
  QuestionPage& page = state->page;
  page.quiz = &state->quiz;
  page.session = &state->session;
  page.paints = &state->paints;
  page.media = &state->media;
  // The buffer holds 512 bytes; the system is told 256, as it always was.
  if (GetTempPathA(256, page.tempFolder) == 0) page.tempFolder[0] = '\0';
  return state;
}

void DestroyAppState(AppState* state) {
  if (state == nullptr) return;
  const PagePaints& paints = state->paints;
  const HGDIOBJ objects[] = {paints.pageBrush,     paints.wrongBrush, paints.anagramBrush, paints.hintBrush,
                             paints.questionBrush, state->titleFont,  paints.answerFont,   state->scoreFont};
  for (HGDIOBJ object : objects) {
    if (object != nullptr) DeleteObject(object);
  }
  state->quiz.answers.Clear();
  delete state;
}

void LoadQuizAndColour(AppState& state) {
  if (LoadQuizPackage(state.quiz)) {
    if (state.paints.pageBrush != nullptr) DeleteObject(state.paints.pageBrush);
    state.paints.pageBrush = CreateSolidBrush(PageColour(state.quiz));
  }
  state.session.Reset();
}
