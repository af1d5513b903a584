// The author window's layout: at its least size and wider, at the system's
// usual text size and at 150 %, no control lies over another or out of the
// window, and the message column keeps the room the others leave.
#include "gui/author_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(AuthorLayout, NoControlOverlapsAnotherOrLeavesTheWindow) {
  const FontMeasures fonts[] = {{16, 7, 140, 17}, {24, 10, 210, 25}};
  for (const FontMeasures& font : fonts) {
    const Size least = LeastAuthorWindow(font);
    for (const Size size : {least, Size{least.width + 700, least.height + 300}}) {
      SCOPED_TRACE(std::to_string(font.line) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      // Three lines of intro however narrow, as a long text wraps.
      const AuthorLayout layout = LayOutAuthorWindow(font, size.width, size.height, [&](int width) {
        return width < 80 * font.character ? 3 * font.line : 2 * font.line;
      });
      const std::vector<std::pair<const char*, Box>> boxes = {
          {"intro", layout.intro},      {"file", layout.chooseFile}, {"folder", layout.chooseFolder},
          {"again", layout.again},      {"list", layout.list},       {"detail", layout.detail},
          {"status", layout.status},    {"play", layout.play},       {"open", layout.openFolder},
          {"language", layout.language}};
      for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i].second;
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.width > 0 && box.height > 0 &&
                    box.x + box.width <= size.width && box.y + box.height <= size.height)
            << boxes[i].first;
        for (size_t j = i + 1; j < boxes.size(); ++j)
          EXPECT_FALSE(Overlap(box, boxes[j].second)) << boxes[i].first << " " << boxes[j].first;
      }
      EXPECT_GE(layout.list.height, 3 * font.line) << "room for a few messages";
      int columns = 0;
      for (const int width : layout.columns) columns += width;
      EXPECT_LE(columns, layout.list.width);
    }
  }
}
