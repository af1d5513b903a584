// Pictures in a quiz page: one the box enlarges is carried at its own size,
// without loss, for the browser to enlarge, and marked to be drawn with
// square pixels when enlarged two times or more; the executable keeps the
// pictures it always had, fitted to the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exe/quiz_builder.h"
#include "exe/quiz_executable.h"
#include "images/picture_bytes.h"
#include "media/picture_fitting.h"
#include "picture_samples.h"
#include "source/quiz_source.h"
#include "tool_test_support.h"
#include "web/page_output.h"

namespace {

using PagePictures = TestFolder;

struct Shown {
  std::string classes;
  int width = 0, height = 0;
};

// The value of attribute name in tag, or "".
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string mark = " " + name + "=\"";
  const size_t at = tag.find(mark);
  if (at == std::string::npos) return "";
  const size_t begin = at + mark.size();
  return tag.substr(begin, tag.find('"', begin) - begin);
}

// The class, width and height of each picture of the page, in order.
std::vector<Shown> PageImages(const std::vector<uint8_t>& page) {
  const std::string html(page.begin(), page.end());
  std::vector<Shown> images;
  for (size_t at = html.find("<img "); at != std::string::npos; at = html.find("<img ", at + 1)) {
    const std::string tag = html.substr(at, html.find('>', at) - at);
    images.push_back(
        {Attribute(tag, "class"), std::stoi(Attribute(tag, "width")), std::stoi(Attribute(tag, "height"))});
  }
  return images;
}

}  // namespace

TEST_F(PagePictures, EnlargedPicturesAreCarriedAtTheirOwnSize) {
  const struct {
    const char* file;
    std::string bytes;
    int ownWidth, ownHeight;  // as the page carries it
    int shownWidth, shownHeight;
    const char* classes;
    PictureFormat format;  // in the page
  } cases[] = {
      // Sixteen times: square pixels; a BMP becomes a PNG.
      {"tiny.bmp", Bmp24(16, 16, '\x30'), 16, 16, 260, 260, "picture pixelated", PictureFormat::kPng},
      // A photo kept as it is, no JPEG made again of it.
      {"small.jpg", Jpeg(Noise(100, 50)), 100, 50, 260, 130, "picture pixelated", PictureFormat::kJpeg},
      // Enlarged by less than two: the browser smooths it.
      {"near.png", Png(Quadrants(200, 150)), 200, 150, 260, 195, "picture", PictureFormat::kPng},
      // Made smaller: fitted at build time as ever.
      {"large.jpg", Jpeg(Noise(520, 260)), 260, 130, 260, 130, "picture", PictureFormat::kJpeg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.bytes);
    QuizSource quiz;
    std::vector<Diagnostic> found;
    ASSERT_TRUE(ReadQuizSource(Write("quiz.toml", std::string("mode = \"picture\"\n[[question]]\nanswer = "
                                                              "\"Rond\"\npicture = \"") +
                                                      c.file + "\"\n"),
                               &quiz, &found));
    std::vector<uint8_t> page, exe;
    std::string error;
    ASSERT_TRUE(BuildQuizPage(quiz, BuildOptions{}, &page, &error)) << error;
    const std::vector<Shown> images = PageImages(page);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].classes, c.classes);
    EXPECT_EQ(images[0].width, c.shownWidth);
    EXPECT_EQ(images[0].height, c.shownHeight);
    MadeQuiz fromPage;
    ASSERT_TRUE(ReadQuizPage(page, &fromPage, &error)) << error;
    ASSERT_EQ(fromPage.media.size(), 1u);
    int width = 0, height = 0;
    ASSERT_TRUE(PictureSize(fromPage.media[0].bytes, &width, &height));
    EXPECT_EQ(width, c.ownWidth);
    EXPECT_EQ(height, c.ownHeight);
    EXPECT_EQ(SniffPictureFormat(fromPage.media[0].bytes), c.format);
    if (c.format == PictureFormat::kJpeg && c.ownWidth == c.shownWidth / 2) {
      EXPECT_EQ(std::string(fromPage.media[0].bytes.begin(), fromPage.media[0].bytes.end()), c.bytes);
    }

    // The executable's picture is fitted to its box, as before.
    ASSERT_TRUE(BuildQuizExecutable(quiz, BuildOptions{}, &exe, &error)) << error;
    MadeQuiz fromExe;
    ASSERT_TRUE(ReadQuizExecutable(exe, &fromExe, &error)) << error;
    ASSERT_EQ(fromExe.media.size(), 1u);
    ASSERT_TRUE(PictureSize(fromExe.media[0].bytes, &width, &height));
    EXPECT_EQ(width, c.shownWidth);
    EXPECT_EQ(height, c.shownHeight);
  }
}
