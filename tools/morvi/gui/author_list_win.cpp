// The list of messages, the pane that shows the chosen ones whole, and the
// status line: drawn from the window's view, in the language of the moment.
#include <cstring>

#include "gui/author_window_parts_win.h"

namespace {

constexpr int kMessageColumn = 3;

std::wstring LineText(int number) { return number > 0 ? std::to_wstring(number) : L""; }

void SetCell(HWND list, int row, int column, std::wstring text) {
  LVITEMW cell = {};
  cell.iSubItem = column;
  cell.pszText = &text[0];
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void AddRow(Window& state, const AuthorRow& shown) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  item.iItem = ListView_GetItemCount(state.list);
  std::wstring name = Wide(FileNameOf(shown.file));
  item.pszText = &name[0];
  const int row =
      static_cast<int>(SendMessageW(state.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  SetCell(state.list, row, 1, LineText(shown.line));
  SetCell(state.list, row, 2, LineText(shown.column));
  SetCell(state.list, row, kMessageColumn, Text(shown.message));
}

// The chosen rows as the commands print them, one a line.
std::wstring SelectedRows(const Window& state) {
  std::wstring text;
  for (int row = ListView_GetNextItem(state.list, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(state.list, row, LVNI_SELECTED)) {
    if (static_cast<size_t>(row) < state.view.rows.size())
      text += Wide(RowLine(MessageLanguage(), state.view.rows[static_cast<size_t>(row)])) + L"\r\n";
  }
  return text;
}

// The chosen messages whole, in the pane under the list, where they wrap
// and can be selected.
void ShowSelected(Window& state) {
  const std::wstring text = SelectedRows(state);
  SetWindowTextW(state.detail, text.empty() ? Text(Msg::kAuthorDetailHint).c_str() : text.c_str());
}

// The full message of a row as its tooltip.
void OnInfoTip(Window& state, NMLVGETINFOTIPW& tip) {
  if (tip.cchTextMax <= 0 || tip.iItem < 0 || static_cast<size_t>(tip.iItem) >= state.view.rows.size())
    return;
  const std::wstring text = Wide(RowLine(MessageLanguage(), state.view.rows[static_cast<size_t>(tip.iItem)]));
  lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
}

}  // namespace

void ShowView(Window& state) {
  ListView_DeleteAllItems(state.list);
  for (const AuthorRow& row : state.view.rows) AddRow(state, row);
  ShowSelected(state);
  SetWindowTextW(state.status, Text(state.view.status).c_str());
}

void SayViewAgain(Window& state) {
  // In place, so that the chosen rows stay chosen.
  for (size_t row = 0; row < state.view.rows.size(); ++row)
    SetCell(state.list, static_cast<int>(row), kMessageColumn, Text(state.view.rows[row].message));
  ShowSelected(state);
  SetWindowTextW(state.status, Text(state.view.status).c_str());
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

LRESULT OnListNotify(Window& state, const NMHDR& header) {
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
