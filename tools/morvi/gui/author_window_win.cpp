// The author window itself: its controls, what its buttons and drops do,
// and its language.
#include "gui/author_window_win.h"

#include <windows.h>

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <iterator>
#include <memory>
#include <string>

#include "gui/author_window_parts_win.h"
#include "gui/resource_ids.h"
#include "messages/messages.h"

namespace {

// The kinds of files the file chooser lists, beside all files.
constexpr wchar_t kSourcePatterns[] = L"*.toml;*.csv;*.xlsx;*.xlsm;*.ods;*.gift;*.txt;*.tsv;*.zip";

std::wstring FileName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Program(const Window& state) { return Wide(state.view.program); }

// Play and Open folder need only a program. The package button also needs a page and nothing at
// work, so that no package is started during a build or another package.
void EnableMadeButtons(Window& state) {
  const bool made = !state.view.program.empty();
  EnableWindow(GetDlgItem(state.window, kPlayId), made);
  EnableWindow(GetDlgItem(state.window, kOpenFolderId), made);
  EnableWindow(GetDlgItem(state.window, kPackageId), !state.working && !PackageBeside(state.view).empty());
}

// An empty path does nothing. While work is running, only the latest path is kept in pending and
// handled once OnMade runs; earlier ones are dropped. Otherwise the view is cleared to a "working"
// status before the worker starts.
void Handle(Window& state, const std::wstring& given) {
  if (given.empty()) return;
  if (state.working) {
    state.pending = given;
    return;
  }
  state.working = true;
  state.given = given;
  state.view = {};
  state.view.status = SaidAs(Msg::kAuthorWorking, {{"file", SaidText(Utf8(FileName(given)))}});
  EnableMadeButtons(state);
  EnableWindow(GetDlgItem(state.window, kAgainId), TRUE);
  ShowView(state);
  // When the worker cannot start, working is cleared, so that later drops are handled instead of
  // queued.
  if (!MakeInBackground(state.window, given)) state.working = false;
}

// The package's versions, under its button; the one most platforms take
// first, and in bold.
void OfferPackage(const Window& state) {
  // Each version gets the command kPackageVersionId plus its index. The choice comes back as
  // WM_COMMAND, which OnCommand's default branch turns into MakePackage.
  HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < std::size(kAuthorPackageVersions); ++i) {
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(kPackageVersionId + i),
                Text(kAuthorPackageVersions[i]).c_str());
  }
  // The default item is chosen by its command id, so the first version is the one shown in bold.
  SetMenuDefaultItem(menu, kPackageVersionId, FALSE);
  RECT button;
  GetWindowRect(GetDlgItem(state.window, kPackageId), &button);
  // The menu opens under the package button's lower left corner, in screen coordinates.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, button.left, button.bottom, 0, state.window, nullptr);
  DestroyMenu(menu);
}

void MakePackage(Window& state, const std::string& version) {
  // Working is set before the job starts, so that drops during packaging wait in pending; if it
  // cannot start, the flag and buttons are put back.
  if (state.working || PackageBeside(state.view).empty()) return;
  state.working = true;
  state.view.status = SaidAs(Msg::kAuthorPackageWorking, {{"version", SaidText(version)}});
  ShowView(state);
  EnableMadeButtons(state);
  if (!PackageInBackground(state.window, state.view, version)) {
    state.working = false;
    EnableMadeButtons(state);
  }
}

void ChooseFile(Window& state) {
  // "Quiz et questions (*.toml, *.csv...)\0*.toml;*.csv...\0Tous les fichiers\0*.*\0"
  std::wstring shown = kSourcePatterns;
  // Each ";" becomes ", " for the label: "*.toml;*.csv" is shown as "*.toml, *.csv". The search
  // goes on from the replaced spot, which now holds a comma.
  for (size_t at = shown.find(L';'); at != std::wstring::npos; at = shown.find(L';', at))
    shown.replace(at, 1, L", ");
  std::wstring filter = Text(Msg::kAuthorQuizFiles) + L" (" + shown + L")";
  // The filter is label and pattern pairs held with embedded nulls; the terminator that c_str adds
  // gives the closing double null.
  filter +=
      L'\0' + std::wstring(kSourcePatterns) + L'\0' + Text(Msg::kAuthorAllFiles) + L'\0' + L"*.*" + L'\0';
  const std::wstring title = Text(Msg::kAuthorChooseFileTitle);
  wchar_t path[MAX_PATH * 4] = L"";
  OPENFILENAMEW choice = {};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = state.window;
  choice.lpstrFilter = filter.c_str();
  choice.lpstrFile = path;
  choice.nMaxFile = sizeof path / sizeof path[0];
  choice.lpstrTitle = title.c_str();
  // The dialog refuses names that do not exist, so Handle gets only existing files.
  choice.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (GetOpenFileNameW(&choice)) Handle(state, path);
}

void ChooseFolder(Window& state) {
  const std::wstring title = Text(Msg::kAuthorChooseFolderTitle);
  BROWSEINFOW choice = {};
  choice.hwndOwner = state.window;
  choice.lpszTitle = title.c_str();
  choice.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  // The new dialog style needs OLE, which RunAuthorWindow initializes. A cancel returns null, and
  // nothing is handled.
  PIDLIST_ABSOLUTE folder = SHBrowseForFolderW(&choice);
  if (folder == nullptr) return;
  wchar_t path[MAX_PATH] = L"";
  if (SHGetPathFromIDListW(folder, path)) Handle(state, path);
  // The item list is freed whether or not a path came of it.
  CoTaskMemFree(folder);
}

void OpenFolder(const Window& state) {
  // Explorer opens the program's folder with the program selected; the quotes keep a path with
  // spaces whole.
  const std::wstring select = L"/select,\"" + Program(state) + L"\"";
  ShellExecuteW(state.window, nullptr, L"explorer.exe", select.c_str(), nullptr, SW_SHOWNORMAL);
}

void OnDropFiles(Window& state, HDROP drop) {
  // The first of what was dropped: one quiz at a time.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  // The buffer holds the terminating null as well. The path is handled only when the whole name
  // was copied, then trimmed to its length.
  std::wstring path(length + 1, L'\0');
  if (length > 0 && DragQueryFileW(drop, 0, &path[0], length + 1) == length) {
    path.resize(length);
    Handle(state, path);
  }
  // The drop handle is released on every path, whether or not anything was handled.
  DragFinish(drop);
}

HWND MakeControl(const Window& state, const wchar_t* type, DWORD style, int id) {
  // Controls start at zero size; OnSize places them once the window gets its size.
  HWND control =
      CreateWindowExW(0, type, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, state.window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // FALSE: no redraw now, since the control is not placed yet.
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  return control;
}

// Every text of the window but what it lists, in the language of the
// moment.
void SetLabels(Window& state) {
  SetWindowTextW(state.window, Text(Msg::kAuthorTitle).c_str());
  const std::pair<int, Msg> labels[] = {{kIntroId, Msg::kAuthorIntro},
                                        {kChooseFileId, Msg::kAuthorChooseFile},
                                        {kChooseFolderId, Msg::kAuthorChooseFolder},
                                        {kAgainId, Msg::kAuthorCheckAgain},
                                        {kPlayId, Msg::kAuthorPlay},
                                        {kOpenFolderId, Msg::kAuthorOpenFolder},
                                        {kPackageId, Msg::kAuthorPackage}};
  for (const auto& [id, text] : labels) SetWindowTextW(GetDlgItem(state.window, id), Text(text).c_str());
  // The other language, named in itself.
  const Language other = MessageLanguage() == Language::kFrench ? Language::kEnglish : Language::kFrench;
  // The language button offers the other language in its own words, so a reader of either can find
  // it.
  SetWindowTextW(GetDlgItem(state.window, kLanguageId), Wide(SayIn(other, Msg::kAuthorLanguageName)).c_str());
  const Msg columns[] = {Msg::kAuthorColumnFile, Msg::kAuthorColumnLine, Msg::kAuthorColumnColumn,
                         Msg::kAuthorColumnMessage};
  // The four columns OnCreate inserted get their titles here, again at each switch.
  for (int c = 0; c < 4; ++c) {
    std::wstring text = Text(columns[c]);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT;
    column.pszText = &text[0];
    SendMessageW(state.list, LVM_SETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
}

void OnCreate(Window& state, HWND window) {
  state.window = window;
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  // The system's message font is used when it can be had, else the stock GUI font, which
  // WM_DESTROY must not delete.
  state.font = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                   ? CreateFontIndirectW(&metrics.lfMessageFont)
                   : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // Line and character sizes are measured before any control exists, so that layout and minimum
  // size use this font.
  MeasureFont(state);
  MakeControl(state, L"Static", 0, kIntroId);
  for (const int id : {kChooseFileId, kChooseFolderId, kAgainId})
    MakeControl(state, L"Button", WS_TABSTOP | BS_PUSHBUTTON, id);
  // Check again stays disabled until a file or folder has been handled.
  EnableWindow(GetDlgItem(window, kAgainId), FALSE);
  state.list = MakeControl(state, WC_LISTVIEWW, WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                           kMessageListId);
  ListView_SetExtendedListViewStyle(state.list, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP);
  // The columns are inserted without text; SetLabels names them.
  for (int c = 0; c < 4; ++c) {
    LVCOLUMNW column = {};
    SendMessageW(state.list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  state.detail = MakeControl(
      state, L"Edit", WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
      kDetailId);
  state.status = MakeControl(state, L"Static", SS_NOPREFIX, kStatusId);
  for (const int id : {kPlayId, kOpenFolderId, kPackageId, kLanguageId})
    MakeControl(state, L"Button", WS_TABSTOP | BS_PUSHBUTTON, id);
  state.view.status = SaidAs(Msg::kAuthorWaiting);
  SetLabels(state);
  ShowView(state);
  EnableMadeButtons(state);
  DragAcceptFiles(window, TRUE);
}

// The other language: every text of the window said again, what is listed
// among them, from what the window kept of it. Nothing is read or made.
void SwitchLanguage(Window& state) {
  SetMessageLanguage(MessageLanguage() == Language::kFrench ? Language::kEnglish : Language::kFrench);
  SetLabels(state);
  SayViewAgain(state);
  RECT client;
  GetClientRect(state.window, &client);
  // The client size is passed again, so that the intro rewraps in the new language.
  OnSize(state, client.right, client.bottom);  // the intro wraps anew
}

void OnCommand(Window& state, int id) {
  switch (id) {
    case kChooseFileId: ChooseFile(state); break;
    case kChooseFolderId: ChooseFolder(state); break;
    case kAgainId: Handle(state, state.given); break;
    case kOpenFolderId: OpenFolder(state); break;
    case kLanguageId: SwitchLanguage(state); break;
    case kPackageId: OfferPackage(state); break;
    // IsDialogMessageW in the message loop turns Esc into IDCANCEL, and this closes the window
    // through WM_CLOSE.
    case IDCANCEL: PostMessageW(state.window, WM_CLOSE, 0, 0); break;  // Esc
    case kPlayId:
      if (!state.view.program.empty()) PlayInBackground(state.window, Program(state));
      break;
    default:
      // Only ids within the version table's range make a package; any other id is ignored.
      if (id >= kPackageVersionId && id < kPackageVersionId + static_cast<int>(std::size(kScormVersionNames)))
        MakePackage(state, std::string(kScormVersionNames[id - kPackageVersionId].name));
      break;
  }
}

void OnMade(Window& state, const Made& made) {
  // Working is cleared first, so that the pending path can start.
  state.working = false;
  // A close requested during the work is carried out here, and the result is dropped.
  if (state.closing) {
    DestroyWindow(state.window);
    return;
  }
  state.view = made.view;
  ShowView(state);
  EnableMadeButtons(state);
  std::wstring next;
  // The swap empties pending before Handle, so that a path is not handled twice; an empty next
  // does nothing.
  next.swap(state.pending);
  Handle(state, next);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // lpCreateParams is the Window that RunAuthorWindow passed to CreateWindowExW.
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  auto* found = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages before WM_NCCREATE has stored the state go to the default procedure.
  if (found == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  Window& state = *found;
  switch (message) {
    case WM_CREATE: OnCreate(state, window); return 0;
    case WM_SIZE: OnSize(state, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_GETMINMAXINFO: OnMinMaxInfo(state, *reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_NOTIFY: return OnListNotify(state, *reinterpret_cast<NMHDR*>(lParam));
    case WM_COPY: CopySelected(state); return 0;
    case WM_DROPFILES: OnDropFiles(state, reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_COMMAND: OnCommand(state, LOWORD(wParam)); return 0;
    // When nothing is at work, the break lets DefWindowProcW destroy the window. Otherwise the
    // window only hides until OnMade destroys it.
    case WM_CLOSE:
      // A quiz half written would be left beside the source.
      if (!state.working) break;
      state.closing = true;
      ShowWindow(window, SW_HIDE);
      return 0;
    case kMadeMessage: {
      // The worker allocated the Made; unique_ptr deletes it once handled.
      const std::unique_ptr<Made> made(reinterpret_cast<Made*>(lParam));
      OnMade(state, *made);
      return 0;
    }
    case kPlayedMessage: {
      const std::unique_ptr<Said> why(reinterpret_cast<Said*>(lParam));
      // A Said with no id (kCount) and empty text means the quiz opened, and the status is left
      // alone.
      if (why->id != Msg::kCount || !why->text.empty()) {
        state.view.status = SaidAs(Msg::kAuthorPlayFailed, {{"message", *why}});
        SetWindowTextW(state.status, Text(state.view.status).c_str());
      }
      return 0;
    }
    case WM_DESTROY:
      // Only a font this window created is deleted, never the stock one.
      if (state.font != nullptr && state.font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(state.font);
      // The quit ends RunAuthorWindow's message loop.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int RunAuthorWindow(const std::wstring& first) {
  // OLE serves the folder chooser's dialog for the window's whole life.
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
  // Failing to register or create the window gives exit status 1.
  if (RegisterClassExW(&type) == 0) return 1;
  // The state lives on this frame for as long as the message loop runs; the window reaches it
  // through its pointer.
  Window state;
  HWND window = CreateWindowExW(WS_EX_ACCEPTFILES, kAuthorWindowClass, L"", WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 800, 520, nullptr, nullptr, instance, &state);
  if (window == nullptr) return 1;
  // The first size, 800 by 520, is replaced by one derived from the font and bounded by the work
  // area.
  SizeFirst(state);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  // An empty first does nothing, and the window waits for a drop.
  Handle(state, first);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // IsDialogMessageW gives Tab between controls and Esc as IDCANCEL. The messages it takes are
    // not dispatched again.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  OleUninitialize();
  return 0;
}
