/*
 * Checks how a saved answers file is split into lines. StartLines wraps a byte pointer and its
 * size. Each NextLine call copies the next text into a buffer of kSavedLineMax + 1 bytes and
 * returns the byte count. In the table, CR LF ends a line and a lone LF is kept. A CR without LF
 * ends the text, and the rest up to the next LF is skipped. A line is cut at 85 bytes and its rest
 * dropped.
 */
#include "checking/saved_answer_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/recorded_core.h"

TEST(SavedAnswerLines, LineRules) {
  const std::string hundred(100, 'x');
  const struct {
    const char* name;
    std::string file;
    std::vector<std::string> lines;  // then empty lines for ever
  } cases[] = {
      {"three lines, one empty", "ABC\r\n\r\nx y\r\n", {"ABC", "", "x y"}},
      {"last line without CR LF", "one\r\ntwo", {"one", "two"}},
      {"over-long line: 85 bytes, rest skipped", hundred + "\r\nnext\r\n", {std::string(85, 'x'), "next"}},
      {"exactly 85 bytes", std::string(85, 'y') + "\r\nnext\r\n", {std::string(85, 'y'), "next"}},
      {"lone LF before the CR is kept", "a\nb\r\nc\r\n", {"a\nb", "c"}},
      {"only CR ends the text; then up to the next LF", "first\rsecond\r\nthird\r\n", {"first", "third"}},
      {"CR without LF ends the file", "a\rb", {"a"}},
      {"an LF after the skipped one starts the next text", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"zero byte inside", std::string("a\0b\r\nc\r\n", 8), {std::string("a\0b", 3), "c"}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The size is passed, not found by a zero byte, so the "zero byte inside" case keeps its
    // embedded zero. Its std::string is built with length 8 for the same reason.
    SavedAnswerLines lines =
        recorded::StartLines(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size());
    for (const std::string& expected : c.lines) {
      char line[kSavedLineMax + 1];
      const size_t copied = recorded::NextLine(lines, line);
      // The returned count, not strlen, gives the line, because a line may hold a zero byte. The
      // buffer is still terminated right after the copied bytes.
      EXPECT_EQ(std::string(line, copied), expected);
      EXPECT_EQ(line[copied], '\0');
    }
    // Past the last line, every call must give an empty line. The "junk" preset proves NextLine
    // overwrites the buffer even at end of data, three calls in a row.
    for (int i = 0; i < 3; ++i) {
      char line[kSavedLineMax + 1] = "junk";
      recorded::NextLine(lines, line);
      EXPECT_STREQ(line, "");
    }
  }
}
