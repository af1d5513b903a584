#include "page/question_page_win.h"

#include "common/colours.h"
#include "common/control_ids.h"
#include "common/resource_ids.h"
#include "common/scrolled_content_win.h"
#include "common/system_libraries_win.h"
#include "images/image_loader_win.h"
#include "images/picture_bytes.h"
#include "page/answer_field_win.h"
#include "page/evaluation_win.h"
#include "page/page_scroll_win.h"
#include "page/score_win.h"

namespace {

constexpr DWORD kNumberStyle = WS_CHILD | WS_VISIBLE | SS_RIGHT;
constexpr DWORD kBoxedTextStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_CENTER;
constexpr DWORD kAnswerStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER;
constexpr DWORD kPictureStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_BITMAP;
constexpr DWORD kPlayerStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr DWORD kCaptionStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kRevealStyle = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD kMediaButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_ICON | BS_DEFPUSHBUTTON;

static_assert(kPictureIdBase + kMaxQuestions < kControlIdLimit, "every id fits the control table");

enum class Font { kNone, kAnswer, kGui };

HWND Make(QuestionPage& page, const char* className, const char* text, DWORD style, const Box& place, int id,
          Font font = Font::kNone) {
  HWND control =
      CreateWindowExA(0, className, text, style, place.x, place.y, place.width, place.height, page.window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  page.controls.Note(id, control);
  if (font == Font::kAnswer) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(page.paints->answerFont), FALSE);
  } else if (font == Font::kGui) {
    // Redrawn only if it shows: the page is made hidden, and each redraw
    // asked for costs a round trip through the system all the same.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 IsWindowVisible(control));
  }
  return control;
}

HWND MakeNumber(QuestionPage& page, int q, const Box& place, int id) {
  char number[kTextSize];
  wsprintfA(number, "%d.", q);
  return Make(page, "Static", number, kNumberStyle, place, id);
}

// Answer field f, holding what the session holds for it (the restored
// line), and its verdict field; then the session judges it.
void MakeAnswerField(QuestionPage& page, int f, const Box& answer, const Box& verdict, Font verdictFont) {
  QuizSession& session = *page.session;
  HWND field = Make(page, "Edit", session.Typed(f), kAnswerStyle, answer, AnswerFieldId(f), Font::kAnswer);
  SendMessageA(field, EM_LIMITTEXT, kTypedAnswerMax, 0);
  HWND shown = Make(page, "Static", VerdictText(Verdict::kEmpty), kBoxedTextStyle, verdict, VerdictFieldId(f),
                    verdictFont);
  if (!session.FieldShown(f)) {
    ShowWindow(field, SW_HIDE);
    ShowWindow(shown, SW_HIDE);
  }
  SubclassAnswerField(field);
  const Judgement judgement = session.MakeField(f);
  if (judgement.changed) ShowJudgement(page, f, judgement);
}

void CreateAnswerFont(PagePaints& paints) {
  LOGFONTA font = {};
  font.lfHeight = 15;
  font.lfWeight = 100;
  paints.answerFont = CreateFontIndirectA(&font);
}

void BuildTextRow(QuestionPage& page, PageLayout& layout, int q, const AnswerNode& node) {
  const TextRowPlaces row = layout.NextTextRow();
  MakeNumber(page, q, row.number, kNumberIdBase);
  Make(page, "Static", node.questionText, kBoxedTextStyle, row.question, kQuestionId, Font::kAnswer);
  MakeAnswerField(page, q, row.answer, row.verdict, Font::kNone);
}

// The pictures of the picture row being made, shared by its three cells,
// and whether COM is held for the page.
struct RowPictures {
  HBITMAP bitmaps[kPictureRowSize] = {};
  bool waiting[kPictureRowSize] = {};  // laid out now, decoded later
  SIZE sizes[kPictureRowSize] = {};
  int height = 0;
  bool comHeld = false;
};

// Loads the row of three pictures from firstQuestion on. A picture whose
// header tells its fitted size waits to be decoded (WaitingPictures); the
// others are decoded now. Each picture the system reads initialises COM
// and lets it go again: held from the first of them to the end of the
// page, its libraries load once instead of once a picture.
void LoadRowPictures(int firstQuestion, int questionCount, RowPictures* row) {
  HINSTANCE module = GetModuleHandleA(nullptr);
  row->height = 0;
  for (int c = 0; c < kPictureRowSize; ++c) {
    const int q = firstQuestion + c;
    LPCSTR name = MAKEINTRESOURCEA(PictureResourceId(q));
    row->bitmaps[c] = nullptr;
    // Questions beyond the last are looked up all the same, and decoded.
    row->waiting[c] = q <= questionCount && FittedSizeFromHeader(module, name, kScrambledType, kPictureBox,
                                                                 kPictureBox, &row->sizes[c]);
    if (!row->waiting[c]) {
      if (!row->comHeld) delayed::CoInitialize(nullptr);
      row->comHeld = true;
      row->bitmaps[c] = LoadFittedPicture(module, name, kScrambledType, kPictureBox, kPictureBox);
      row->sizes[c] = {kPictureBox, 0};  // a missing picture
      if (row->bitmaps[c] != nullptr) {
        BITMAP info = {};
        GetObjectA(row->bitmaps[c], sizeof info, &info);
        row->sizes[c] = {info.bmWidth, info.bmHeight};
      }
    }
    if (row->sizes[c].cy > row->height) row->height = row->sizes[c].cy;
  }
}

bool IsWaiting(const QuestionPage& page, int q) {
  return q >= 1 && q <= kMaxQuestions && page.pictures.waiting[q];
}

// Decodes question q's picture and puts it in its field, if it waits.
void ShowWaitingPicture(QuestionPage& page, int q) {
  if (!IsWaiting(page, q)) return;
  ForgetWaitingPicture(page, q);
  HBITMAP bitmap = LoadFittedPicture(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(PictureResourceId(q)),
                                     kScrambledType, kPictureBox, kPictureBox);
  if (bitmap != nullptr) {
    SendMessageA(page.Control(kPictureIdBase + q), STM_SETIMAGE, IMAGE_BITMAP,
                 reinterpret_cast<LPARAM>(bitmap));
  }
}

// The procedure of a picture field whose picture waited: the picture is in
// place before the field first paints.
LRESULT CALLBACK WaitingPictureProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    if (QuestionPage* page = PageOf(GetParent(field))) {
      ShowWaitingPicture(*page, GetDlgCtrlID(field) - kPictureIdBase);
    }
  }
  const WNDPROC staticProc = reinterpret_cast<WNDPROC>(GetClassLongPtrA(field, GCLP_WNDPROC));
  return CallWindowProcA(staticProc, field, message, wParam, lParam);
}

void WaitForPicture(QuestionPage& page, int q, HWND field) {
  page.pictures.waiting[q] = true;
  ++page.pictures.count;
  SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WaitingPictureProc));
}

// Builds question q's cell; false when construction must stop (a player
// that cannot be made).
bool BuildPictureCell(QuestionPage& page, PageLayout& layout, int q, RowPictures* pictures) {
  const Quiz& quiz = *page.quiz;
  const bool pictureMode = quiz.quizMode == QuizMode::kPicture;
  const int n = quiz.answersPerQuestion;
  const int col = (q - 1) % kPictureRowSize;
  if (pictureMode && col == 0) LoadRowPictures(q, quiz.questionCount, pictures);
  const SIZE size = pictureMode ? pictures->sizes[col] : SIZE{0, 0};
  const CellPlaces cell = layout.Cell(q, pictures->height, size.cx, size.cy);

  if (pictureMode) {
    HWND picture = Make(page, "Static", "", kPictureStyle, cell.picture, kPictureIdBase + q);
    // The picture goes in before a restored answer is judged, which may
    // replace it by the reveal picture.
    HBITMAP& bitmap = pictures->bitmaps[col];
    if (pictures->waiting[col]) {
      WaitForPicture(page, q, picture);
    } else if (bitmap != nullptr) {
      SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
      bitmap = nullptr;  // the field holds it now
    }
  } else {
    // The player lives in its field. Without it the page ends here, with
    // the rows made so far.
    HWND host = Make(page, "Static", "", kPlayerStyle, cell.picture, kPictureIdBase + q);
    if (!AttachPlayer(*page.media, page.players, page.window, q, host)) return false;
  }

  if (cell.captions) {
    Make(page, "Static", quiz.firstAnswerLabel, kCaptionStyle, cell.firstCaption, kCaptionId, Font::kGui);
    Make(page, "Static", quiz.secondAnswerLabel, kCaptionStyle, cell.secondCaption, kCaptionId, Font::kGui);
  }
  MakeNumber(page, q, cell.number, kNumberIdBase + q);

  if (ShowsRevealField(quiz)) {
    Make(page, "Static", "", kRevealStyle, cell.reveal, kRevealIdBase + q, Font::kGui);
    ShowRevealField(page, q - 1);
  }

  if (n == 1 || n == 2) {
    for (int k = 1; k <= n; ++k) {
      MakeAnswerField(page, FieldOfAnswer(q - 1, k, n), cell.answers[k - 1], cell.verdicts[k - 1],
                      n == 2 ? Font::kGui : Font::kNone);
    }
  }

  if (pictureMode) {
    // Pictures looked up past the last question belong to no field.
    if (q == quiz.questionCount) {
      for (HBITMAP& spare : pictures->bitmaps) {
        if (spare != nullptr) DeleteObject(spare);
        spare = nullptr;
      }
    }
  } else {
    HWND play = Make(page, "Button", "", kMediaButtonStyle, cell.play, kPlayIdBase + q);
    SendMessageA(play, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(page.playIcon));
    HWND stop = Make(page, "Button", "", kMediaButtonStyle, cell.stop, kStopIdBase + q);
    SendMessageA(stop, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(page.stopIcon));
  }
  layout.CellMade(q);
  return true;
}

BOOL OnInitDialog(HWND window, QuestionPage* state) {
  if (state == nullptr) return TRUE;
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
  QuestionPage& page = *state;
  const Quiz& quiz = *page.quiz;
  // Known at once, not only when the dialog is made: judging the restored
  // answers below already works on the page through the record.
  page.window = window;
  page.controls.Begin(window);
  page.rightBrush = CreateSolidBrush(VerdictFill(VerdictColour::kRight));
  if (IsMediaMode(quiz.quizMode)) {
    page.playIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MORVI_PLAY_ICON));
    page.stopIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MORVI_STOP_ICON));
  }
  CreateAnswerFont(*page.paints);
  // Each restored answer is judged as its field is made; the score (and
  // the hiding and scrolling it brings up to date) is counted once, when
  // every field is there, which is also the first time anyone sees it.
  page.geometry = PageGeometry{};
  PageLayout layout(quiz, page.geometry);
  RowPictures pictures;
  page.pictures = WaitingPictures{};
  const AnswerNode* node = quiz.answers.first;
  for (int q = 1; q <= quiz.questionCount && node != nullptr; ++q, node = node->next) {
    if (quiz.quizMode == QuizMode::kText) {
      BuildTextRow(page, layout, q, *node);
    } else if (IsPictureRowMode(quiz.quizMode)) {
      if (!BuildPictureCell(page, layout, q, &pictures)) break;
    }
  }
  if (pictures.comHeld) delayed::CoUninitialize();
  layout.Finish();
  // A restored answer changed its field's verdict from "?".
  if (page.session->AnyJudged()) UpdateScore(page);
  UpdatePageScrollRanges(page.geometry, window);
  return TRUE;
}

INT_PTR OnCtlColorStatic(const QuestionPage& page, HDC dc, HWND control) {
  const Quiz& quiz = *page.quiz;
  const int id = GetDlgCtrlID(control);
  switch (LookOfStatic(id, quiz.answersPerQuestion, quiz.questionCount)) {
    case StaticLook::kOnPage:
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, TextColourOnPage(quiz.pageRed, quiz.pageGreen));
      return reinterpret_cast<INT_PTR>(page.paints->pageBrush);
    case StaticLook::kVerdict: {
      const VerdictColour colour = ColourOfVerdict(page.session->VerdictOf(id - kVerdictIdBase));
      HBRUSH brush = nullptr;
      switch (colour) {
        case VerdictColour::kNone: return 0;
        case VerdictColour::kRight: brush = page.rightBrush; break;
        case VerdictColour::kWrong: brush = page.paints->wrongBrush; break;
        case VerdictColour::kAnagram: brush = page.paints->anagramBrush; break;
        case VerdictColour::kHint: brush = page.paints->hintBrush; break;
      }
      SetBkColor(dc, VerdictBackground(colour));
      return reinterpret_cast<INT_PTR>(brush);
    }
    case StaticLook::kQuestion:
      SetBkColor(dc, kQuestionColour);
      return reinterpret_cast<INT_PTR>(page.paints->questionBrush);
    case StaticLook::kDefault: return 0;
  }
  return 0;
}

// The page owns the bitmaps its picture fields show, and its players and
// the file of the clip it last played; the icons are shared resources and
// the controls go with the window. Runs twice when a WM_CLOSE comes first.
void OnDestroy(QuestionPage& page) {
  page.pictures = WaitingPictures{};
  if (page.rightBrush != nullptr) DeleteObject(page.rightBrush);
  page.rightBrush = nullptr;
  if (IsMediaMode(page.quiz->quizMode)) EndMediaPage(page.players);
  for (int q = 1; q <= page.quiz->questionCount; ++q) {
    HWND field = page.Control(kPictureIdBase + q);
    if (field == nullptr) continue;
    HGDIOBJ bitmap = reinterpret_cast<HGDIOBJ>(SendMessageA(field, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
}

void OnMouseWheel(HWND page, WPARAM wParam) {
  const WPARAM code = WheelScrollCode(wParam);
  if (code != 0) PostMessageA(page, WM_VSCROLL, code, 0);
}

// A change in an answer field, by the player or by the page: the session
// holds what it holds.
void OnCommand(QuestionPage& page, WPARAM wParam, LPARAM lParam) {
  const int field = FieldOfAnswerId(LOWORD(wParam));
  if (HIWORD(wParam) == EN_CHANGE && field >= 1 && field <= page.session->FieldCount()) {
    char text[kTextSize];
    GetWindowTextA(reinterpret_cast<HWND>(lParam), text, kTextSize);
    page.session->SetTyped(field, text);
    return;
  }
  // The media modes' Play and Stop; nothing else.
  OnMediaCommand(page.players, page.quiz->quizMode, page.tempFolder, wParam);
}

}  // namespace

bool ShowNextWaitingPicture(QuestionPage& page) {
  for (int q = 1; q <= kMaxQuestions && page.pictures.count > 0; ++q) {
    if (!IsWaiting(page, q)) continue;
    ShowWaitingPicture(page, q);
    return true;
  }
  return false;
}

void ForgetWaitingPicture(QuestionPage& page, int q) {
  if (!IsWaiting(page, q)) return;
  page.pictures.waiting[q] = false;
  --page.pictures.count;
}

QuestionPage* PageOf(HWND page) {
  return page != nullptr ? reinterpret_cast<QuestionPage*>(GetWindowLongPtrA(page, DWLP_USER)) : nullptr;
}

WPARAM WheelScrollCode(WPARAM wheelWParam) {
  switch (HIWORD(wheelWParam)) {
    case 120: return kScrollWheelUp;
    case 65416: return kScrollWheelDown;
    default: return 0;
  }
}

INT_PTR CALLBACK QuestionPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog(window, reinterpret_cast<QuestionPage*>(lParam));
  QuestionPage* page = PageOf(window);
  if (page == nullptr) return 0;  // messages before the page is made, or a page made without its record
  // Painting (WM_PAINT, WM_ERASEBKGND, WM_NCPAINT) is the dialog's default
  // handling. Handing it to DefWindowProcA here as well, whose result tells
  // the dialog nothing was done, drew the frame and both themed scroll bars
  // twice at every paint.
  switch (message) {
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(page->paints->pageBrush);
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(*page, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DESTROY:
    case WM_CLOSE: OnDestroy(*page); return 0;
    case WM_COMMAND: OnCommand(*page, wParam, lParam); return 0;
    case WM_NCDESTROY: page->controls.End(window); return 0;
    case WM_SIZE: FollowContentExtent(window, page->geometry.pageWidth, page->geometry.pageHeight); return 0;
    case WM_VSCROLL: OnPageVScroll(window, wParam); return 0;
    case WM_HSCROLL: OnPageHScroll(window, wParam); return 0;
    case WM_MOUSEWHEEL:
      // Handled here: passed on, the default handling would hand the same
      // notch to the main window, which would post a second scroll.
      OnMouseWheel(window, wParam);
      return TRUE;
    default: return 0;
  }
}
