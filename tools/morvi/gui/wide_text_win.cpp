/*
 * Converts between the UTF-8 text morvi works in and the UTF-16 text that Windows calls take. It
 * also turns a message id, or an already said message, into wide text in the current message
 * language. Each conversion first asks the system for the result's length, then converts into a
 * string of exactly that size.
 */
#include "gui/author_window_parts_win.h"

std::wstring Wide(const std::string& text) {
  if (text.empty()) return L"";
  // UTF-8, as morvi writes its messages and file names; Windows-1252 when
  // the text is not.
  UINT codePage = CP_UTF8;
  // MB_ERR_INVALID_CHARS makes this length query return 0 on any invalid UTF-8 sequence, and that
  // 0 is what sends the text to the Windows-1252 retry. Empty text returned earlier, so here a 0
  // only comes from a failed conversion.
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

std::wstring Text(const Said& said) { return Wide(SayIn(MessageLanguage(), said)); }

std::wstring Text(Msg id) { return Text(SaidAs(id)); }
