#include "gui/author_layout.h"

#include <algorithm>

namespace {

constexpr int kMarginEighths = 5;         // of a line
constexpr int kButtonHeightEighths = 14;  // of a line
constexpr int kStatusLines = 2;
constexpr int kDetailLines = 3;
constexpr int kColumnCharacters[] = {22, 7, 9};  // the message takes the rest
constexpr int kLeastMessageCharacters = 10;
constexpr int kLeastCharacters = 60;  // the window's least width, at the least
constexpr int kLeastLines = 26;       // and height
constexpr int kFirstCharacters = 120;
constexpr int kFirstLines = 32;
constexpr int kListBorder = 4;  // pixels the list's frame takes from its columns

int Margin(const FontMeasures& font) { return font.line * kMarginEighths / 8; }

}  // namespace

AuthorLayout LayOutAuthorWindow(const FontMeasures& font, int width, int height,
                                const std::function<int(int)>& introHeight) {
  AuthorLayout layout;
  const int margin = Margin(font);
  const int buttonHeight = font.line * kButtonHeightEighths / 8;
  const int inner = width - 2 * margin;
  const int button = font.buttonWidth;
  int y = margin;
  layout.intro = {margin, y, inner, introHeight(inner)};
  y += layout.intro.height + margin / 2;
  layout.chooseFile = {margin, y, button, buttonHeight};
  layout.chooseFolder = {margin + button + margin, y, button, buttonHeight};
  layout.again = {margin + 2 * (button + margin), y, button, buttonHeight};
  y += buttonHeight + margin;
  const int bottom = height - margin - buttonHeight;
  const int statusHeight = kStatusLines * font.line;
  const int statusTop = bottom - margin / 2 - statusHeight;
  const int detailHeight = kDetailLines * font.line + font.line / 2;
  const int detailTop = statusTop - margin / 2 - detailHeight;
  layout.list = {margin, y, inner, detailTop - margin / 2 - y};
  layout.detail = {margin, detailTop, inner, detailHeight};
  layout.status = {margin, statusTop, inner, statusHeight};
  layout.play = {margin, bottom, button, buttonHeight};
  layout.openFolder = {margin + button + margin, bottom, button, buttonHeight};
  layout.language = {margin + inner - button, bottom, button, buttonHeight};
  int message = inner - font.scrollBar - kListBorder;
  for (int c = 0; c < 3; ++c) {
    layout.columns[c] = kColumnCharacters[c] * font.character;
    message -= layout.columns[c];
  }
  layout.columns[3] = std::max(message, kLeastMessageCharacters * font.character);
  return layout;
}

Size LeastAuthorWindow(const FontMeasures& font) {
  return {std::max(3 * font.buttonWidth + 4 * Margin(font), kLeastCharacters * font.character),
          kLeastLines * font.line};
}

Size FirstAuthorWindow(const FontMeasures& font) {
  return {kFirstCharacters * font.character, kFirstLines * font.line};
}
