#include "gui/author_window_win.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "cli/authoring.h"
#include "gui/resource_ids.h"
#include "messages/messages.h"

namespace {

// Texts of the window, each in French and in English; Text picks the one
// of the messages' language, so switching it is a matter of setting them
// again.
struct WindowText {
  const wchar_t* french;
  const wchar_t* english;
};
constexpr WindowText kTitle = {L"morvi \u2013 fabriquer un quiz", L"morvi \u2013 make a quiz"};
constexpr WindowText kIntro = {
    L"D\u00e9posez ici un quiz (quiz.toml), un tableur enregistr\u00e9 en CSV, des questions de Moodle "
    L"(GIFT), Quizlet ou Anki, ou un dossier d'images, de sons ou de films : morvi le v\u00e9rifie, puis "
    L"fabrique \u00e0 c\u00f4t\u00e9 de lui le programme et la page web \u00e0 partager.",
    L"Drop a quiz here (quiz.toml), a spreadsheet saved as CSV, questions from Moodle (GIFT), Quizlet or "
    L"Anki, or a folder of pictures, sounds or films: morvi checks it, then makes the program and the web "
    L"page to share beside it."};
// & marks each button's access key (Alt and the letter).
constexpr WindowText kChooseFile = {L"Choisir un &fichier\u2026", L"Choose a &file\u2026"};
constexpr WindowText kChooseFolder = {L"Choisir un &dossier\u2026", L"Choose a fol&der\u2026"};
constexpr WindowText kAgain = {L"&V\u00e9rifier \u00e0 nouveau", L"Check &again"};
constexpr WindowText kPlay = {L"&Jouer le quiz", L"&Play the quiz"};
constexpr WindowText kOpenFolder = {L"&Ouvrir le dossier", L"&Open the folder"};
// Each language named in itself, on the button that switches to it.
constexpr WindowText kOtherLanguage = {L"&English", L"F&ran\u00e7ais"};
constexpr WindowText kDetailHint = {
    L"Choisissez un message pour le lire en entier ici ; Ctrl+C copie les messages choisis.",
    L"Choose a message to read it whole here; Ctrl+C copies the chosen messages."};
constexpr WindowText kWaiting = {L"En attente d'un fichier ou d'un dossier.",
                                 L"Waiting for a file or a folder."};
constexpr WindowText kWorking = {L"V\u00e9rification et fabrication de ", L"Checking and making "};
constexpr WindowText kMade = {L"Quiz fabriqu\u00e9 : ", L"Quiz made: "};
constexpr WindowText kNotMade = {L"Le quiz n'est pas fabriqu\u00e9 (", L"The quiz is not made ("};
constexpr WindowText kNotMadeCount = {L") : ", L"): "};
constexpr WindowText kMendThenAgain = {L" ; corrigez, puis \u00ab V\u00e9rifier \u00e0 nouveau \u00bb.",
                                       L"; mend, then \u201cCheck again\u201d."};
constexpr WindowText kWrittenByMorvi = {
    L"\u00e9crit par morvi : compl\u00e9tez-le, puis \u00ab V\u00e9rifier \u00e0 nouveau \u00bb",
    L"written by morvi: complete it, then \u201cCheck again\u201d"};
constexpr WindowText kPlayFailed = {L"Le quiz ne s'ouvre pas : ", L"The quiz does not open: "};
constexpr WindowText kChooseFileTitle = {L"Le quiz ou le tableur \u00e0 fabriquer",
                                         L"The quiz or the spreadsheet to make"};
constexpr WindowText kChooseFolderTitle = {L"Le dossier d'images, de sons ou de films \u00e0 faire en quiz",
                                           L"The folder of pictures, sounds or films to make a quiz of"};
constexpr WindowText kFileFilter = {
    L"Quiz et questions (*.toml, *.csv, *.gift, *.txt, *.tsv)\0*.toml;*.csv;*.gift;*.txt;*.tsv\0"
    L"Tous les fichiers\0*.*\0",
    L"Quizzes and questions (*.toml, *.csv, *.gift, *.txt, *.tsv)\0*.toml;*.csv;*.gift;*.txt;*.tsv\0"
    L"All files\0*.*\0"};
constexpr WindowText kColumns[] = {
    {L"Fichier", L"File"}, {L"Ligne", L"Line"}, {L"Colonne", L"Column"}, {L"Message", L"Message"}};
constexpr WindowText kSeverities[] = {
    {L"Erreur : ", L"Error: "}, {L"Attention : ", L"Warning: "}, {L"Remarque : ", L"Note: "}};
constexpr WindowText kError = {L"erreur", L"error"};
constexpr WindowText kWarning = {L"avertissement", L"warning"};
constexpr WindowText kAbove = {L" ci-dessus", L" above"};

const wchar_t* Text(const WindowText& text) {
  return MessageLanguage() == Language::kFrench ? text.french : text.english;
}

enum ControlId {
  kIntroId = kIntroTextId,
  kChooseFileId = 104,
  kChooseFolderId,
  kAgainId,
  kPlayId,
  kOpenFolderId,
  kDetailId,
  kLanguageId,
};
static_assert(kMessageListId == 102 && kStatusId == 103 && kPlayId == kPlayButtonId &&
                  kDetailId == kMessageDetailId && kLanguageId == kLanguageButtonId,
              "the ids others read are these");

// Messages from the worker threads, whose lParam is theirs to delete.
constexpr UINT kMadeMessage = WM_APP + 1;    // a Made
constexpr UINT kPlayedMessage = WM_APP + 2;  // a std::string: why the quiz did not open, or empty

// Layout, in lines of the window's font and widths of its average
// character, so the window grows with the system's text size and DPI.
constexpr int kMarginEighths = 5;         // of a line
constexpr int kButtonHeightEighths = 14;  // of a line
constexpr int kButtonPadding = 4;         // average characters beside a button's text
constexpr int kStatusLines = 2;
constexpr int kDetailLines = 3;
constexpr int kColumnCharacters[] = {22, 7, 9};  // the message takes the rest
constexpr int kMinimumCharacters = 60;           // the window's least width, at the least
constexpr int kMinimumLines = 26;                // and height
constexpr int kFirstCharacters = 120;            // its width when it opens
constexpr int kFirstLines = 32;

std::wstring Wide(const std::string& text) {
  if (text.empty()) return L"";
  // UTF-8, as morvi writes its messages and file names; Windows-1252 when
  // the text is not.
  UINT codePage = CP_UTF8;
  int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                 nullptr, 0);
  if (size == 0) {
    codePage = 1252;
    size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  }
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return "";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size, nullptr,
                      nullptr);
  return utf8;
}

std::wstring FileName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A count with its noun, "1 erreur", "2 erreurs".
std::wstring Count(size_t count, const wchar_t* noun) {
  return std::to_wstring(count) + L" " + noun + (count > 1 ? L"s" : L"");
}

// What the worker made of a file or folder, told to the window.
struct Made {
  HWND window;
  std::wstring given;
  MadeBeside outcome;
};

// A made quiz to play, and the window told when it is closed.
struct PlayJob {
  HWND window;
  std::wstring program;
};

// The window's state, reached from its handle (GWLP_USERDATA).
struct Window {
  HWND window = nullptr;
  HWND list = nullptr;
  HWND status = nullptr;
  HFONT font = nullptr;
  HWND detail = nullptr;
  int line = 16;         // the font's line height, in pixels
  int character = 7;     // its average character's width
  std::wstring given;    // the file or folder handled last
  std::wstring pending;  // dropped while another was being handled
  std::wstring program;  // the quiz executable made last
  bool working = false;
  bool closing = false;  // closed while working: gone once the work is done
};

DWORD WINAPI MakeInBackground(LPVOID parameter) {
  std::unique_ptr<Made> made(static_cast<Made*>(parameter));
  made->outcome = CheckAndMakeBeside(Utf8(made->given));
  if (PostMessageW(made->window, kMadeMessage, 0, reinterpret_cast<LPARAM>(made.get()))) made.release();
  return 0;
}

DWORD WINAPI PlayInBackground(LPVOID parameter) {
  std::unique_ptr<PlayJob> job(static_cast<PlayJob*>(parameter));
  auto* error = new std::string;
  std::vector<uint8_t> exe;
  if (ReadWholeFile(Utf8(job->program), &exe, error)) {
    PlayInTemporaryFolder(exe, Utf8(FileName(job->program)), error);
  }
  if (!PostMessageW(job->window, kPlayedMessage, 0, reinterpret_cast<LPARAM>(error))) delete error;
  return 0;
}

bool RunInBackground(LPTHREAD_START_ROUTINE routine, void* parameter) {
  HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
  if (thread == nullptr) return false;
  CloseHandle(thread);
  return true;
}

void EnableMadeButtons(Window& state, bool enable) {
  EnableWindow(GetDlgItem(state.window, kPlayId), enable);
  EnableWindow(GetDlgItem(state.window, kOpenFolderId), enable);
}

void Handle(Window& state, const std::wstring& given) {
  if (given.empty()) return;
  if (state.working) {
    state.pending = given;
    return;
  }
  state.working = true;
  state.given = given;
  state.program.clear();
  EnableMadeButtons(state, false);
  EnableWindow(GetDlgItem(state.window, kAgainId), TRUE);
  ListView_DeleteAllItems(state.list);
  SetWindowTextW(state.status, (Text(kWorking) + (L"\u00ab " + FileName(given) + L" \u00bb\u2026")).c_str());
  auto* job = new Made{state.window, given, {}};
  if (!RunInBackground(MakeInBackground, job)) {
    delete job;
    state.working = false;
  }
}

void AddRow(Window& state, const std::wstring& file, int line, int column, const std::wstring& message) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = ListView_GetItemCount(state.list);
  std::wstring name = FileName(file);
  item.pszText = &name[0];
  const int row =
      static_cast<int>(SendMessageW(state.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  std::wstring cells[] = {line > 0 ? std::to_wstring(line) : L"", column > 0 ? std::to_wstring(column) : L"",
                          message};
  for (int c = 0; c < 3; ++c) {
    LVITEMW cell = {};
    cell.iSubItem = c + 1;
    cell.pszText = &cells[c][0];
    SendMessageW(state.list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
}

void ShowMade(Window& state, const Made& made) {
  const MadeBeside& outcome = made.outcome;
  if (!outcome.written.empty())
    AddRow(state, Wide(outcome.written), 0, 0, Text(kSeverities[2]) + std::wstring(Text(kWrittenByMorvi)));
  size_t counts[3] = {};
  for (const Diagnostic& found : outcome.found) {
    const int severity = static_cast<int>(found.severity);
    ++counts[severity];
    AddRow(state, Wide(found.spot.file), found.spot.line, found.spot.column,
           Text(kSeverities[severity]) + Wide(found.message));
  }
  std::wstring status;
  SetWindowTextW(state.detail, Text(kDetailHint));
  if (outcome.made.empty()) {
    status = Text(kNotMade) + Wide(outcome.source.empty() ? Utf8(made.given) : outcome.source) +
             Text(kNotMadeCount) + Count(counts[0], Text(kError)) + Text(kMendThenAgain);
  } else {
    // The executable is the one Play opens; the page is made beside it.
    for (const std::string& file : outcome.made) {
      const std::wstring name = Wide(file);
      if (state.program.empty() && LowerCaseExtension(file) == ".exe") state.program = name;
      status += (status.empty() ? Text(kMade) : L", ") + name;
    }
    // A kind of output not made is an error beside those made.
    if (counts[0] > 0)
      status += (MessageLanguage() == Language::kFrench ? L" ; " : L"; ") + Count(counts[0], Text(kError)) +
                Text(kAbove);
    if (counts[1] > 0) status += L" (" + Count(counts[1], Text(kWarning)) + Text(kAbove) + L")";
  }
  SetWindowTextW(state.status, status.c_str());
  EnableMadeButtons(state, !state.program.empty());
}

// A row as the commands print a message: FILE:LINE:COLUMN: message.
std::wstring RowText(const Window& state, int row) {
  std::wstring text;
  for (int column = 0; column < 4; ++column) {
    wchar_t cell[4096] = L"";
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = cell;
    item.cchTextMax = sizeof cell / sizeof cell[0];
    SendMessageW(state.list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    if (column == 0 || cell[0] != L'\0')
      text += (column == 0 ? L"" : column == 3 ? L": " : L":") + std::wstring(cell);
  }
  return text;
}

// The chosen rows, one a line.
std::wstring SelectedRows(const Window& state) {
  std::wstring text;
  for (int row = ListView_GetNextItem(state.list, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(state.list, row, LVNI_SELECTED)) {
    text += RowText(state, row) + L"\r\n";
  }
  return text;
}

// The chosen messages whole, in the pane under the list, where they wrap
// and can be selected.
void ShowSelected(Window& state) {
  const std::wstring text = SelectedRows(state);
  SetWindowTextW(state.detail, text.empty() ? Text(kDetailHint) : text.c_str());
}

// Puts the chosen messages on the clipboard (Ctrl+C in the list).
void CopySelected(Window& state) {
  const std::wstring text = SelectedRows(state);
  if (text.empty() || !OpenClipboard(state.window)) return;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory != nullptr) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

void ChooseFile(Window& state) {
  wchar_t path[MAX_PATH * 4] = L"";
  OPENFILENAMEW choice = {};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = state.window;
  choice.lpstrFilter = Text(kFileFilter);
  choice.lpstrFile = path;
  choice.nMaxFile = sizeof path / sizeof path[0];
  choice.lpstrTitle = Text(kChooseFileTitle);
  choice.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (GetOpenFileNameW(&choice)) Handle(state, path);
}

void ChooseFolder(Window& state) {
  BROWSEINFOW choice = {};
  choice.hwndOwner = state.window;
  choice.lpszTitle = Text(kChooseFolderTitle);
  choice.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE folder = SHBrowseForFolderW(&choice);
  if (folder == nullptr) return;
  wchar_t path[MAX_PATH] = L"";
  if (SHGetPathFromIDListW(folder, path)) Handle(state, path);
  CoTaskMemFree(folder);
}

void OpenFolder(const Window& state) {
  const std::wstring select = L"/select,\"" + state.program + L"\"";
  ShellExecuteW(state.window, nullptr, L"explorer.exe", select.c_str(), nullptr, SW_SHOWNORMAL);
}

void OnDropFiles(Window& state, HDROP drop) {
  // The first of what was dropped: one quiz at a time.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  if (length > 0 && DragQueryFileW(drop, 0, &path[0], length + 1) == length) {
    path.resize(length);
    Handle(state, path);
  }
  DragFinish(drop);
}

HWND MakeControl(const Window& state, const wchar_t* type, const wchar_t* text, DWORD style, int id) {
  HWND control =
      CreateWindowExW(0, type, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, state.window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  return control;
}

void OnCreate(Window& state, HWND window) {
  state.window = window;
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  state.font = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                   ? CreateFontIndirectW(&metrics.lfMessageFont)
                   : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, state.font);
  TEXTMETRICW text = {};
  if (GetTextMetricsW(dc, &text)) {
    state.line = text.tmHeight + text.tmExternalLeading;
    state.character = text.tmAveCharWidth;
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  MakeControl(state, L"Static", Text(kIntro), 0, kIntroId);
  MakeControl(state, L"Button", Text(kChooseFile), WS_TABSTOP | BS_PUSHBUTTON, kChooseFileId);
  MakeControl(state, L"Button", Text(kChooseFolder), WS_TABSTOP | BS_PUSHBUTTON, kChooseFolderId);
  EnableWindow(MakeControl(state, L"Button", Text(kAgain), WS_TABSTOP | BS_PUSHBUTTON, kAgainId), FALSE);
  state.list = MakeControl(state, WC_LISTVIEWW, L"", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                           kMessageListId);
  ListView_SetExtendedListViewStyle(state.list, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP);
  for (int c = 0; c < 4; ++c) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(Text(kColumns[c]));
    column.cx = (c < 3 ? kColumnCharacters[c] : 60) * state.character;
    SendMessageW(state.list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  state.detail = MakeControl(
      state, L"Edit", Text(kDetailHint),
      WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, kDetailId);
  state.status = MakeControl(state, L"Static", Text(kWaiting), SS_NOPREFIX, kStatusId);
  MakeControl(state, L"Button", Text(kPlay), WS_TABSTOP | BS_PUSHBUTTON, kPlayId);
  MakeControl(state, L"Button", Text(kOpenFolder), WS_TABSTOP | BS_PUSHBUTTON, kOpenFolderId);
  MakeControl(state, L"Button", Text(kOtherLanguage), WS_TABSTOP | BS_PUSHBUTTON, kLanguageId);
  EnableMadeButtons(state, false);
  DragAcceptFiles(window, TRUE);
}

// The widest of the buttons' texts, with room around it.
int ButtonWidth(const Window& state) {
  HDC dc = GetDC(state.window);
  HGDIOBJ old = SelectObject(dc, state.font);
  int widest = 0;
  // Both languages' labels: the layout stays when the language is switched.
  for (const WindowText& label : {kChooseFile, kChooseFolder, kAgain, kPlay, kOpenFolder, kOtherLanguage}) {
    for (const wchar_t* text : {label.french, label.english}) {
      RECT box = {0, 0, 0, 0};
      DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_SINGLELINE);
      if (box.right > widest) widest = box.right;
    }
  }
  SelectObject(dc, old);
  ReleaseDC(state.window, dc);
  return widest + 2 * kButtonPadding * state.character;
}

// The height the intro takes wrapped to width.
int IntroHeight(const Window& state, int width) {
  HDC dc = GetDC(state.window);
  HGDIOBJ old = SelectObject(dc, state.font);
  RECT box = {0, 0, width, 0};
  DrawTextW(dc, Text(kIntro), -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(state.window, dc);
  return box.bottom;
}

void OnSize(Window& state, int width, int height) {
  const int margin = state.line * kMarginEighths / 8;
  const int buttonHeight = state.line * kButtonHeightEighths / 8;
  const int inner = width - 2 * margin;
  const int buttonWidth = ButtonWidth(state);
  auto place = [&state](int id, int x, int y, int w, int h) {
    MoveWindow(GetDlgItem(state.window, id), x, y, w, h, TRUE);
  };
  int y = margin;
  const int intro = IntroHeight(state, inner);
  place(kIntroId, margin, y, inner, intro);
  // The intro wraps anew at each width: redrawn whole, with no line left
  // from the last.
  InvalidateRect(GetDlgItem(state.window, kIntroId), nullptr, TRUE);
  y += intro + margin / 2;
  place(kChooseFileId, margin, y, buttonWidth, buttonHeight);
  place(kChooseFolderId, margin + buttonWidth + margin, y, buttonWidth, buttonHeight);
  place(kAgainId, margin + 2 * (buttonWidth + margin), y, buttonWidth, buttonHeight);
  y += buttonHeight + margin;
  const int bottom = height - margin - buttonHeight;
  const int statusHeight = kStatusLines * state.line;
  const int statusTop = bottom - margin / 2 - statusHeight;
  const int detailHeight = kDetailLines * state.line + state.line / 2;
  const int detailTop = statusTop - margin / 2 - detailHeight;
  place(kMessageListId, margin, y, inner, detailTop - margin / 2 - y);
  place(kDetailId, margin, detailTop, inner, detailHeight);
  place(kStatusId, margin, statusTop, inner, statusHeight);
  place(kPlayId, margin, bottom, buttonWidth, buttonHeight);
  place(kOpenFolderId, margin + buttonWidth + margin, bottom, buttonWidth, buttonHeight);
  place(kLanguageId, margin + inner - buttonWidth, bottom, buttonWidth, buttonHeight);
  int message = inner - GetSystemMetrics(SM_CXVSCROLL) - 4;
  for (int c = 0; c < 3; ++c) {
    ListView_SetColumnWidth(state.list, c, kColumnCharacters[c] * state.character);
    message -= kColumnCharacters[c] * state.character;
  }
  ListView_SetColumnWidth(state.list, 3, message > 10 * state.character ? message : 10 * state.character);
}

// The least size: the three buttons of a row side by side, and room for
// the intro and a few messages.
void OnMinMaxInfo(const Window& state, MINMAXINFO& info) {
  if (state.font == nullptr) return;  // not made yet
  const int margin = state.line * kMarginEighths / 8;
  RECT frame = {0, 0, std::max(3 * ButtonWidth(state) + 4 * margin, kMinimumCharacters * state.character),
                kMinimumLines * state.line};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_ACCEPTFILES);
  info.ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
}

// The full message of a row as its tooltip.
void OnInfoTip(Window& state, NMLVGETINFOTIPW& tip) {
  if (tip.cchTextMax <= 0) return;
  const std::wstring text = RowText(state, tip.iItem);
  lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
}

LRESULT OnNotify(Window& state, const NMHDR& header) {
  if (header.idFrom != kMessageListId) return 0;
  switch (header.code) {
    case LVN_ITEMCHANGED: ShowSelected(state); break;
    case LVN_GETINFOTIPW:
      OnInfoTip(state, *reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header)));
      break;
    case LVN_KEYDOWN: {
      const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
      if (GetKeyState(VK_CONTROL) < 0 && key.wVKey == 'A') {
        ListView_SetItemState(state.list, -1, LVIS_SELECTED, LVIS_SELECTED);
      } else if (GetKeyState(VK_CONTROL) < 0 && (key.wVKey == 'C' || key.wVKey == VK_INSERT)) {
        CopySelected(state);
      }
      break;
    }
    case NM_DBLCLK: SetFocus(state.detail); break;
  }
  return 0;
}

// The other language: every text of the window set again, and what is
// listed checked again so that its messages come in that language too.
void SwitchLanguage(Window& state) {
  SetMessageLanguage(MessageLanguage() == Language::kFrench ? Language::kEnglish : Language::kFrench);
  SetWindowTextW(state.window, Text(kTitle));
  const std::pair<int, const WindowText*> labels[] = {{kIntroId, &kIntro},
                                                      {kChooseFileId, &kChooseFile},
                                                      {kChooseFolderId, &kChooseFolder},
                                                      {kAgainId, &kAgain},
                                                      {kPlayId, &kPlay},
                                                      {kOpenFolderId, &kOpenFolder},
                                                      {kLanguageId, &kOtherLanguage}};
  for (const auto& [id, text] : labels) SetWindowTextW(GetDlgItem(state.window, id), Text(*text));
  for (int c = 0; c < 4; ++c) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<wchar_t*>(Text(kColumns[c]));
    SendMessageW(state.list, LVM_SETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  ShowSelected(state);
  RECT client;
  GetClientRect(state.window, &client);
  OnSize(state, client.right, client.bottom);  // the intro wraps anew
  if (state.given.empty()) {
    SetWindowTextW(state.status, Text(kWaiting));
  } else if (state.working) {
    state.pending = state.given;
  } else {
    Handle(state, state.given);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* found = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (found == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  Window& state = *found;
  switch (message) {
    case WM_CREATE: OnCreate(state, window); return 0;
    case WM_SIZE: OnSize(state, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_GETMINMAXINFO: OnMinMaxInfo(state, *reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_NOTIFY: return OnNotify(state, *reinterpret_cast<NMHDR*>(lParam));
    case WM_COPY: CopySelected(state); return 0;
    case WM_DROPFILES: OnDropFiles(state, reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kChooseFileId: ChooseFile(state); break;
        case kChooseFolderId: ChooseFolder(state); break;
        case kAgainId: Handle(state, state.given); break;
        case kOpenFolderId: OpenFolder(state); break;
        case kLanguageId: SwitchLanguage(state); break;
        case IDCANCEL: PostMessageW(window, WM_CLOSE, 0, 0); break;  // Esc
        case kPlayId:
          if (!state.program.empty()) {
            auto* job = new PlayJob{window, state.program};
            if (!RunInBackground(PlayInBackground, job)) delete job;
          }
          break;
      }
      return 0;
    case WM_CLOSE:
      // A quiz half written would be left beside the source.
      if (!state.working) break;
      state.closing = true;
      ShowWindow(window, SW_HIDE);
      return 0;
    case kMadeMessage: {
      std::unique_ptr<Made> made(reinterpret_cast<Made*>(lParam));
      state.working = false;
      if (state.closing) {
        DestroyWindow(window);
        return 0;
      }
      ShowMade(state, *made);
      std::wstring next;
      next.swap(state.pending);
      Handle(state, next);
      return 0;
    }
    case kPlayedMessage: {
      std::unique_ptr<std::string> error(reinterpret_cast<std::string*>(lParam));
      if (!error->empty()) SetWindowTextW(state.status, (Text(kPlayFailed) + Wide(*error)).c_str());
      return 0;
    }
    case WM_DESTROY:
      if (state.font != nullptr && state.font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(state.font);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int RunAuthorWindow(const std::wstring& first) {
  OleInitialize(nullptr);  // the folder chooser's dialog
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW type = {};
  type.cbSize = sizeof type;
  type.lpfnWndProc = WindowProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  type.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(MORVI_ICON_ID));
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = kAuthorWindowClass;
  if (RegisterClassExW(&type) == 0) return 1;
  Window state;
  HWND window = CreateWindowExW(WS_EX_ACCEPTFILES, kAuthorWindowClass, Text(kTitle), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 800, 520, nullptr, nullptr, instance, &state);
  if (window == nullptr) return 1;
  // Sized from the font, which follows the system's DPI; within the screen.
  RECT area = {0, 0, 800, 600};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const int width = kFirstCharacters * state.character, height = kFirstLines * state.line;
  SetWindowPos(window, nullptr, 0, 0, std::min<int>(width, area.right - area.left),
               std::min<int>(height, area.bottom - area.top), SWP_NOMOVE | SWP_NOZORDER);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  Handle(state, first);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  OleUninitialize();
  return 0;
}
