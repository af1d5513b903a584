#include "page/question_page_win.h"

#include <objbase.h>

#include "checking/evaluation_win.h"
#include "checking/grading.h"
#include "checking/score_win.h"
#include "common/colours.h"
#include "common/control_ids.h"
#include "common/control_table_win.h"
#include "common/resource_ids.h"
#include "common/scrolled_content_win.h"
#include "images/image_loader_win.h"
#include "images/picture_bytes.h"
#include "page/answer_field_win.h"
#include "page/media_player_win.h"
#include "page/page_layout.h"
#include "page/page_scroll_win.h"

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

HBRUSH rightBrush = nullptr;
HICON playIcon = nullptr;
HICON stopIcon = nullptr;

enum class Font { kNone, kAnswer, kGui };

HWND Make(HWND page, const char* className, const char* text, DWORD style, int x, int y, int width,
          int height, int id, Font font = Font::kNone) {
  const PageContext& context = ContextOfPage(page);
  HWND control =
      CreateWindowExA(0, className, text, style, x, y, width, height, page,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  NotePageControl(id, control);
  if (font == Font::kAnswer) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(context.answerFont), FALSE);
  } else if (font == Font::kGui) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  }
  return control;
}

HWND MakeNumber(HWND page, int q, int x, int y, int width, int id) {
  char number[kTextSize];
  wsprintfA(number, "%d.", q);
  return Make(page, "Static", number, kNumberStyle, x, y, width, 17, id);
}

// An answer field holding the next restored line.
HWND MakeAnswerField(HWND page, int id, int x, int y, int width) {
  RestoredAnswers* restored = ContextOfPage(page).restored;
  char line[kTypedAnswerMax + 1] = "";
  if (restored != nullptr) restored->NextLine(line);
  HWND field = Make(page, "Edit", line, kAnswerStyle, x, y, width, 20, id, Font::kAnswer);
  SendMessageA(field, EM_LIMITTEXT, kTypedAnswerMax, 0);
  return field;
}

void CreateAnswerFont(PageContext& state) {
  LOGFONTA font = {};
  font.lfHeight = 15;
  font.lfWeight = 100;
  state.answerFont = CreateFontIndirectA(&font);
}

void BuildTextRow(HWND page, int q, const AnswerNode& node, int* y) {
  PageContext& context = ContextOfPage(page);
  MakeNumber(page, q, 26, *y + 2, 19, kNumberIdBase);
  Make(page, "Static", node.questionText, kBoxedTextStyle, 50, *y, 550, 20, kQuestionId, Font::kAnswer);
  HWND field = MakeAnswerField(page, AnswerFieldId(q), 610, *y, 170);
  Make(page, "Static", kVerdictEmpty, kBoxedTextStyle, 790, *y, 100, 20, VerdictFieldId(q));
  JudgeAnswerField(context, page, AnswerFieldId(q));
  SubclassAnswerField(field);
  *y += 25;
  context.session.pageWidth = 880;
  context.session.pageHeight = *y;
}

// The three pictures of a picture row, shared by its three cells.
struct RowPictures {
  HBITMAP bitmaps[kPictureRowSize] = {};
  SIZE sizes[kPictureRowSize] = {};
  int height = 0;
};

void LoadRowPictures(int firstQuestion, RowPictures* row) {
  *row = RowPictures{};
  for (int c = 0; c < kPictureRowSize; ++c) {
    // Questions beyond the last are looked up all the same.
    row->bitmaps[c] =
        LoadFittedPicture(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(PictureResourceId(firstQuestion + c)),
                          kScrambledType, kPictureBox, kPictureBox);
    row->sizes[c] = {kPictureBox, 0};
    if (row->bitmaps[c] != nullptr) {
      BITMAP info = {};
      GetObjectA(row->bitmaps[c], sizeof info, &info);
      row->sizes[c] = {info.bmWidth, info.bmHeight};
    }
    if (row->sizes[c].cy > row->height) row->height = row->sizes[c].cy;
  }
}

struct PictureRowCursor {
  int y = 5;    // top of the current picture row
  int row = 0;  // picture rows begun
  RowPictures pictures;
};

// Builds question q's cell; false when construction must stop (a player
// that cannot be made).
bool BuildPictureCell(HWND page, int q, const AnswerNode& node, PictureRowCursor* cursor) {
  PageContext& state = ContextOfPage(page);
  const Quiz& quiz = state.quiz;
  const bool pictures = quiz.quizMode == QuizMode::kPicture;
  const bool video = quiz.quizMode == QuizMode::kVideo;
  const int n = quiz.answersPerQuestion;
  const int col = (q - 1) % kPictureRowSize;
  const int x0 = (n == 2 ? 106 : 46) + 290 * col;
  const int width = pictures ? kPictureBox : 240;
  const int dx = pictures ? 0 : 20;
  const int y = cursor->y;

  int dy;
  if (pictures) {
    if (col == 0) {
      LoadRowPictures(q, &cursor->pictures);
      state.session.pictureRowHeights[cursor->row++] = cursor->pictures.height;
    }
    const SIZE size = cursor->pictures.sizes[col];
    const int rowHeight = cursor->pictures.height;
    HWND picture = Make(page, "Static", "", kPictureStyle, x0 + (kPictureBox - size.cx) / 2,
                        y + (rowHeight - size.cy) / 2, size.cx, size.cy, kPictureIdBase + q);
    // The picture goes in before a restored answer is judged, which may
    // replace it by the reveal picture.
    HBITMAP& bitmap = cursor->pictures.bitmaps[col];
    if (bitmap != nullptr) {
      SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
      bitmap = nullptr;  // the field holds it now
    }
    dy = rowHeight + 10;
  } else {
    // The player lives in its field (nothing to see of it in an audio
    // quiz). Without it the page ends here, with the rows made so far.
    HWND host = Make(page, "Static", "", kPlayerStyle, x0, y, video ? kPictureBox : 0, video ? 200 : 0,
                     kPictureIdBase + q);
    if (!AttachPlayer(page, q, host)) return false;
    dy = video ? 210 : 0;
  }
  const int rowY = y + dy;

  if (n == 2 && col == 0) {
    Make(page, "Static", quiz.firstAnswerLabel, kCaptionStyle, 4, rowY + 2, 95, 20, kCaptionId, Font::kGui);
    Make(page, "Static", quiz.secondAnswerLabel, kCaptionStyle, 3, rowY + 22, 95, 20, kCaptionId, Font::kGui);
  }
  MakeNumber(page, q, x0 - 28, rowY + 2, 27, kNumberIdBase + q);

  if (HasRevealField(quiz.questionType)) {
    HWND reveal = Make(page, "Static", "", kRevealStyle, x0, rowY + 46, kPictureBox, kRevealBand,
                       kRevealIdBase + q, Font::kGui);
    SetWindowTextA(reveal, node.extraText);
    if (ShowsWordCount(quiz.questionType)) {
      char hint[32];
      WordCountHint(node.answer, hint);
      SetWindowTextA(reveal, hint);
      ShowWindow(reveal, SW_SHOWNORMAL);
    } else if (quiz.questionType == QuestionType::kShownThenAllAtEnd) {
      ShowWindow(reveal, SW_SHOWNORMAL);
    } else {
      ShowWindow(reveal, SW_HIDE);  // shown when the question is solved
    }
  }

  if (n == 1) {
    HWND field = MakeAnswerField(page, AnswerFieldId(q), x0 + dx, rowY, width);
    Make(page, "Static", kVerdictEmpty, kBoxedTextStyle, x0 + dx, rowY + 19, width, 20, VerdictFieldId(q));
    SubclassAnswerField(field);
    JudgeAnswerField(state, page, AnswerFieldId(q));
  } else if (n == 2) {
    for (int k = 1; k <= 2; ++k) {
      const int id = AnswerFieldId(2 * q - 2 + k);
      const int fieldY = rowY + 19 * (k - 1);
      HWND field = MakeAnswerField(page, id, x0 + dx, fieldY, width - 59);
      HWND verdict = Make(page, "Static", kVerdictEmpty, kBoxedTextStyle, x0 + dx + width - 60, fieldY, 60,
                          20, id + kVerdictToAnswer, Font::kGui);
      // A second answer of "-" means the question has only one: its field
      // holds "-" out of sight and is right from the start.
      if (k == 2 && static_cast<uint8_t>(node.secondAnswer[0]) == 0xD2 && node.secondAnswer[1] == '\0') {
        SetWindowTextA(field, "-");
        ShowWindow(field, SW_HIDE);
        ShowWindow(verdict, SW_HIDE);
      }
      SubclassAnswerField(field);
      JudgeAnswerField(state, page, id);
    }
  }

  if (pictures) {
    // Pictures looked up past the last question belong to no field.
    if (q == quiz.questionCount) {
      for (HBITMAP& spare : cursor->pictures.bitmaps) {
        if (spare != nullptr) DeleteObject(spare);
        spare = nullptr;
      }
    }
  } else {
    HWND play = Make(page, "Button", "", kMediaButtonStyle, x0, rowY, 20, 20, kPlayIdBase + q);
    SendMessageA(play, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(playIcon));
    HWND stop = Make(page, "Button", "", kMediaButtonStyle, x0, rowY + 20, 20, 19, kStopIdBase + q);
    SendMessageA(stop, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(stopIcon));
  }

  const int rowHeight = HasRevealField(quiz.questionType) ? 140 : 60;
  if (col == 0) {
    state.session.pageWidth = 890;
    state.session.pageHeight = rowY + rowHeight;
  } else if (col == kPictureRowSize - 1) {
    cursor->y = rowY + rowHeight;
  }
  return true;
}

BOOL OnInitDialog(HWND page, PageContext* context) {
  if (context == nullptr) return TRUE;
  SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
  PageContext& state = *context;
  const Quiz& quiz = state.quiz;
  // Known at once, not only when the dialog is made: judging the restored
  // answers below already works on the page through the record.
  state.pageWindow = page;
  state.session.Reset();
  BeginPageControls(page);
  rightBrush = CreateSolidBrush(kGreen);
  if (IsMediaMode(quiz.quizMode)) {
    playIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MORVI_PLAY_ICON));
    stopIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(MORVI_STOP_ICON));
  }
  CreateAnswerFont(state);
  // Each restored answer is judged as its field is made; the score (and
  // the hiding and scrolling it brings up to date) is counted once, when
  // every field is there, which is also the first time anyone sees it.
  bool judged = false;
  int y = 5;
  PictureRowCursor cursor;
  // Each picture the system reads initialises COM and lets it go again;
  // held for the whole page, its libraries load once instead of once a
  // picture.
  const bool pictures = quiz.quizMode == QuizMode::kPicture;
  if (pictures) CoInitialize(nullptr);
  const AnswerNode* node = quiz.answers.first;
  for (int q = 1; q <= quiz.questionCount && node != nullptr; ++q, node = node->next) {
    if (quiz.quizMode == QuizMode::kText) {
      BuildTextRow(page, q, *node, &y);
    } else if (IsPictureRowMode(quiz.quizMode)) {
      if (!BuildPictureCell(page, q, *node, &cursor)) break;
    }
  }
  if (pictures) CoUninitialize();
  // A restored answer changed its field's verdict from "?".
  for (int f = 1; f <= state.session.FieldCount() && !judged; ++f) {
    judged = state.session.verdicts[f] != kVerdictEmpty;
  }
  state.session.pageWidth += quiz.answersPerQuestion == 2 ? 80 : 20;
  if (judged) UpdateScore(state);
  UpdatePageScrollRanges(state.session, page);
  return TRUE;
}

INT_PTR OnCtlColorStatic(const PageContext& state, HDC dc, HWND control) {
  const Quiz& quiz = state.quiz;
  const int id = GetDlgCtrlID(control);
  switch (LookOfStatic(id, quiz.answersPerQuestion, quiz.questionCount)) {
    case StaticLook::kOnPage:
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, TextColourOnPage(quiz.pageRed, quiz.pageGreen));
      return reinterpret_cast<INT_PTR>(state.pageBrush);
    case StaticLook::kVerdict: {
      char verdict[kTextSize];
      GetWindowTextA(control, verdict, kTextSize);
      const VerdictLook look = LookOfVerdict(verdict);
      HBRUSH brush = nullptr;
      switch (look.brush) {
        case VerdictBrush::kNone: return 0;
        case VerdictBrush::kRight: brush = rightBrush; break;
        case VerdictBrush::kWrong: brush = state.wrongBrush; break;
        case VerdictBrush::kAnagram: brush = state.anagramBrush; break;
        case VerdictBrush::kHint: brush = state.hintBrush; break;
      }
      SetBkColor(dc, look.background);
      return reinterpret_cast<INT_PTR>(brush);
    }
    case StaticLook::kQuestion:
      SetBkColor(dc, kQuestionColour);
      return reinterpret_cast<INT_PTR>(state.questionBrush);
    case StaticLook::kDefault: return 0;
  }
  return 0;
}

// The page owns the bitmaps its picture fields show, and its players and
// the file of the clip it last played; the icons are shared resources and
// the controls go with the window. Runs twice when a WM_CLOSE comes first.
void OnDestroy(const PageContext& state, HWND page) {
  if (rightBrush != nullptr) DeleteObject(rightBrush);
  rightBrush = nullptr;
  if (IsMediaMode(state.quiz.quizMode)) EndMediaPage();
  for (int q = 1; q <= state.quiz.questionCount; ++q) {
    HWND field = PageControl(page, kPictureIdBase + q);
    if (field == nullptr) continue;
    HGDIOBJ bitmap = reinterpret_cast<HGDIOBJ>(SendMessageA(field, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (bitmap != nullptr) DeleteObject(bitmap);
  }
}

void OnMouseWheel(HWND page, WPARAM wParam) {
  const WPARAM code = WheelScrollCode(wParam);
  if (code != 0) PostMessageA(page, WM_VSCROLL, code, 0);
}

PageContext* FindContext(HWND page) {
  return reinterpret_cast<PageContext*>(GetWindowLongPtrA(page, DWLP_USER));
}

}  // namespace

PageContext& ContextOfPage(HWND page) { return *FindContext(page); }

WPARAM WheelScrollCode(WPARAM wheelWParam) {
  switch (HIWORD(wheelWParam)) {
    case 120: return kScrollWheelUp;
    case 65416: return kScrollWheelDown;
    default: return 0;
  }
}

INT_PTR CALLBACK QuestionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog(page, reinterpret_cast<PageContext*>(lParam));
  PageContext* context = FindContext(page);
  if (context == nullptr) return 0;  // messages before the page is made, or a page made without its context
  switch (message) {
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(context->pageBrush);
    case WM_CTLCOLORSTATIC:
      return OnCtlColorStatic(*context, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_NCPAINT: return DefWindowProcA(page, message, wParam, lParam);
    case WM_DESTROY:
    case WM_CLOSE: OnDestroy(*context, page); return 0;
    case WM_COMMAND:
      OnMediaCommand(page, wParam);  // the media modes' Play and Stop; nothing else
      return 0;
    case WM_NCDESTROY: EndPageControls(page); return 0;
    case WM_SIZE:
      FollowContentExtent(page, context->session.pageWidth, context->session.pageHeight);
      return 0;
    case WM_VSCROLL: OnPageVScroll(page, wParam); return 0;
    case WM_HSCROLL: OnPageHScroll(page, wParam); return 0;
    case WM_MOUSEWHEEL:
      // Handled here: passed on, the default handling would hand the same
      // notch to the main window, which would post a second scroll.
      OnMouseWheel(page, wParam);
      return TRUE;
    default: return 0;
  }
}
