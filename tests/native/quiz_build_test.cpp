// morvi build, extract and show: quiz executables and quiz pages made from
// the carried templates, read back, and made again from what extract
// writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/source_check.h"
#include "cli/commands.h"
#include "exe/quiz_builder.h"
#include "exe/quiz_executable.h"
#include "exe/quiz_resources.h"
#include "media/clips.h"
#include "media/picture_fitting.h"
#include "pack/packer.h"
#include "pe_image.h"
#include "picture_samples.h"
#include "tool_test_support.h"
#include "web/page_output.h"

namespace {

using namespace std::string_literals;

// A 24-bit BMP of width x height: a colour ramp (a photo, to the fitting)
// or two colours (a drawing).
std::string Bmp(int width, int height, bool ramp) {
  std::string out = Bmp24(width, height, '\0');
  const int stride = BmpStride(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int at = kBmpPixelsAt + y * stride + x * 3;
      const bool dark = (x / 10 + y / 10) % 2 == 0;
      out[static_cast<size_t>(at)] = static_cast<char>(ramp ? x * 255 / width : dark ? 40 : 200);
      out[static_cast<size_t>(at + 1)] = static_cast<char>(ramp ? y * 255 / height : dark ? 80 : 220);
      out[static_cast<size_t>(at + 2)] = static_cast<char>(ramp ? (x * y) % 251 : dark ? 120 : 30);
    }
  }
  return out;
}

// A 16 x 16, 32-bit icon file of one colour.
std::string Ico(uint8_t red) {
  std::string image(40 + 16 * 16 * 4 + 16 * 4, '\0');
  auto put = [](std::string& out, int at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(at + i)] = static_cast<char>(value >> (8 * i));
  };
  put(image, 0, 40, 4);
  put(image, 4, 16, 4);
  put(image, 8, 32, 4);  // the colour and mask rows together
  put(image, 12, 1, 2);
  put(image, 14, 32, 2);
  for (int i = 0; i < 256; ++i) put(image, 40 + i * 4, 0xFF000000u | red << 16, 4);
  std::string ico(6 + 16, '\0');
  put(ico, 2, 1, 2);
  put(ico, 4, 1, 2);
  ico[6] = 16;
  ico[7] = 16;
  put(ico, 10, 1, 2);
  put(ico, 12, 32, 2);
  put(ico, 14, static_cast<uint32_t>(image.size()), 4);
  put(ico, 18, 22, 4);
  return ico + image;
}

std::vector<uint8_t> Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The package blocks a quiz executable carries: block 0 from its quiz
// section, blocks 1 and 2 from its resources. Read here from the PE image
// itself, not through the tools' reader of executables.
bool CarriedBlocks(const std::vector<uint8_t>& exe, PackedQuiz* packed) {
  PeImage pe;
  std::string error;
  if (!ReadPeImage(exe, &pe, &error) ||
      !ReadSection(exe, pe, MORVI_QUIZ_BLOCK0_SECTION, &packed->blocks[0], &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  packed->blocks[0].resize(kLinkBlockSize);
  const int ids[] = {MORVI_QUIZ_BLOCK1, MORVI_QUIZ_BLOCK2};
  for (int index = 1; index < kQuizBlockCount; ++index) {
    const auto found = std::find_if(pe.resources.begin(), pe.resources.end(), [&](const Resource& resource) {
      return resource.type == QuizBlockType() &&
             resource.name == ResourceName::Id(static_cast<uint16_t>(ids[index - 1]));
    });
    if (found == pe.resources.end()) {
      ADD_FAILURE() << "no block " << index << " in the executable";
      return false;
    }
    packed->blocks[index] = found->bytes;
  }
  return true;
}

// The package blocks a page holds: the sizes in data-blocks, the bytes
// after them in base64. Read here from the HTML, not through the tools'
// reader of pages.
bool PageBlocks(const std::string& page, PackedQuiz* packed) {
  const std::string open = "id=\"morvi-quiz\" data-blocks=\"";
  const size_t sizesAt = page.find(open);
  if (sizesAt == std::string::npos) {
    ADD_FAILURE() << "no package in the page";
    return false;
  }
  const size_t dataAt = page.find("\">", sizesAt) + 2, dataEnd = page.find('<', dataAt);
  std::istringstream sizes(page.substr(sizesAt + open.size(), dataAt - 2 - sizesAt - open.size()));
  std::vector<uint8_t> bytes;
  uint32_t bits = 0;
  int count = 0;
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = dataAt; i < dataEnd && page[i] != '='; ++i) {
    bits = bits << 6 | static_cast<uint32_t>(digits.find(page[i]));
    if ((count += 6) >= 8) bytes.push_back(static_cast<uint8_t>(bits >> (count -= 8)));
  }
  size_t at = 0;
  for (std::vector<uint8_t>& block : packed->blocks) {
    size_t size = 0;
    if (!(sizes >> size) || at + size > bytes.size()) {
      ADD_FAILURE() << "the page's block sizes do not match its bytes";
      return false;
    }
    block.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    at += size;
  }
  EXPECT_EQ(at, bytes.size()) << "bytes after the last block";
  return true;
}

class QuizBuild : public TestFolder {
 protected:
  // A picture quiz of three questions: a large photo, a small drawing
  // with its reveal picture, and no picture at all.
  std::string PictureQuiz() {
    Write("pics/photo.bmp", Bmp(600, 400, true));
    Write("pics/drawing.bmp", Bmp(100, 50, false));
    Write("pics/reveal.bmp", Bmp(80, 80, true));
    return Write("quiz.toml",
                 "title = \"Formes é\"\nauthor = \"Moi\"\nmode = \"picture\"\nquestion_type = 1\n"
                 "rewards = [\"UN\", \"\", \"TROIS\"]\n"
                 "[[question]]\nanswer = \"Chat  noir\"\npicture = \"pics/photo.bmp\"\n"
                 "[[question]]\nanswer = \"deux\"\npicture = \"pics/drawing.bmp\"\n"
                 "reveal_picture = \"pics/reveal.bmp\"\nextra = \"e\"\n"
                 "[[question]]\nanswer = \"trois\"\n");
  }
};

}  // namespace

TEST_F(QuizBuild, PicturesAreFittedToTheirBoxesAndReadBack) {
  const std::string exe = (dir_ / "quiz.exe").string();
  ASSERT_EQ(RunBuild({PictureQuiz(), "-o", exe}), 0);
  MadeQuiz quiz;
  std::string error;
  ASSERT_TRUE(ReadQuizExecutable(Read(exe), &quiz, &error)) << error;
  EXPECT_EQ(quiz.arch, "i686");
  EXPECT_EQ(quiz.quiz.questionCount, 3);
  EXPECT_EQ(quiz.source.questions[0].answer, "Chat  noir") << "answers come back as written";
  EXPECT_EQ(quiz.source.rewards, (std::vector<std::string>{"UN", "", "TROIS"}));
  const struct {
    int question;
    bool reveal;
    const char* format;
    int width, height;
  } expected[] = {
      {1, false, "JPEG", 260, 173},  // reduced, many colours
      {2, false, "PNG", 260, 130},   // enlarged, two colours
      {2, true, "JPEG", 173, 173},   // fitted into 260 x the row's height, 173
  };
  ASSERT_EQ(quiz.media.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const MediaResource& media = quiz.media[i];
    EXPECT_EQ(media.question, expected[i].question);
    EXPECT_EQ(media.reveal, expected[i].reveal);
    EXPECT_EQ(MediaFormat(media), expected[i].format) << i;
    EXPECT_EQ(media.scrambled, std::string(expected[i].format) != "PNG") << i;
    int width = 0, height = 0;
    ASSERT_TRUE(PictureSize(media.bytes, &width, &height));
    EXPECT_EQ(width, expected[i].width) << i;
    EXPECT_EQ(height, expected[i].height) << i;
  }
}

TEST_F(QuizBuild, TheSameSourceGivesTheSameBytesAndExtractGivesItBack) {
  Write("icon.ico", Ico(200));
  const std::vector<uint8_t> quiz = Read(PictureQuiz());
  const std::string source =
      Write("with-icon.toml", "icon = \"icon.ico\"\n" + std::string(quiz.begin(), quiz.end()));
  const std::filesystem::path first = dir_ / "first.exe", second = dir_ / "second.exe";
  ASSERT_EQ(RunBuild({source, "-o", first.string()}), 0);
  ASSERT_EQ(RunBuild({source, "-o", second.string()}), 0);
  EXPECT_EQ(Read(first), Read(second));

  const std::filesystem::path extracted = dir_ / "extracted";
  ASSERT_EQ(RunExtract({first.string(), "-o", extracted.string()}), 0);
  const std::filesystem::path again = dir_ / "again.exe";
  ASSERT_EQ(RunBuild({(extracted / "quiz.toml").string(), "-o", again.string()}), 0);
  EXPECT_EQ(Read(again), Read(first)) << "extract, then build, gives the same executable";
  EXPECT_TRUE(std::filesystem::exists(extracted / "q01-picture.jpg"));
  EXPECT_TRUE(std::filesystem::exists(extracted / "q02-reveal.jpg"));
  EXPECT_EQ(Read(extracted / "icon.ico"), Read(dir_ / "icon.ico")) << "the program's own icon comes back";
}

TEST_F(QuizBuild, TitleAndAuthorNameTheProgram) {
  const std::string exe = (dir_ / "quiz.exe").string();
  ASSERT_EQ(RunBuild({PictureQuiz(), "-o", exe}), 0);
  PeImage pe;
  std::string error;
  ASSERT_TRUE(ReadPeImage(Read(exe), &pe, &error)) << error;
  const Resource* version = nullptr;
  for (const Resource& resource : pe.resources) {
    if (resource.type == ResourceName::Id(kRtVersion)) version = &resource;
  }
  ASSERT_NE(version, nullptr);
  auto holds = [&](const std::u16string& text) {
    const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return std::string(version->bytes.begin(), version->bytes.end()).find(bytes) != std::string::npos;
  };
  EXPECT_TRUE(holds(u"Formes \u00e9"));
  EXPECT_TRUE(holds(u"Moi"));
  EXPECT_EQ(pe.timeDateStamp, 0u);
}

TEST_F(QuizBuild, FailuresNameTheQuestionAndFileAndWriteNothing) {
  const std::string source = PictureQuiz();
  const std::filesystem::path exe = dir_ / "quiz.exe";
  Write("quiz.exe", "the old one");
  const struct {
    std::string toml;
    const char* says;
  } cases[] = {
      {"mode = \"picture\"\n[[question]]\nanswer = \"a\"\npicture = \"none.jpg\"\n", "question 1: picture"},
      {"mode = \"picture\"\n[[question]]\nanswer = \"a\"\n[[question]]\nanswer = \"b\"\npicture = "
       "\"quiz.toml\"\n",
       "question 2: picture"},
      {"mode = \"text\"\n[[question]]\nanswer = \"a\"\npicture = \"pics/photo.bmp\"\n", "picture layout"},
      {"title = \"a|b\"\n", "title"},
  };
  for (const auto& c : cases) {
    const std::string bad = Write("bad.toml", c.toml);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBuild({bad, "-o", exe.string()}), 1) << c.toml;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(Read(exe), std::vector<uint8_t>({'t', 'h', 'e', ' ', 'o', 'l', 'd', ' ', 'o', 'n', 'e'}));
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild({source, "-o", (dir_ / "no-such-folder" / "q.exe").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be written"), std::string::npos);
  EXPECT_EQ(RunBuild({source, "-o", exe.string(), "--arch", "arm"}), 1);
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().string().find(".morvi-tmp"), std::string::npos) << "no temporary file left";
  }
}

// What the author saw: a phone photo upright, a drawing's transparent parts
// in the colour of the page they lie on. A picture whose data does not
// decode whole is refused with the question and the file, even when its
// end looks whole (check, which reads only the end of a large file, takes
// it), and the decoder prints nothing of its own.
TEST_F(QuizBuild, PicturesAreStoredAsTheAuthorSawThemOrRefused) {
  Pixels drawing(40, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) drawing.At(x, y)[3] = x < 20 ? 0 : 255;  // white, its left half transparent
  }
  Write("drawing.png", Png(drawing));
  Write("turned.jpg", WithOrientation(Jpeg(Quadrants(64, 32)), 8, false));
  const std::string source = Write("quiz.toml",
                                   "mode = \"picture\"\npage_colour = [10, 200, 30]\n"
                                   "[[question]]\nanswer = \"un\"\npicture = \"drawing.png\"\n"
                                   "[[question]]\nanswer = \"deux\"\npicture = \"turned.jpg\"\n");
  const std::string exe = (dir_ / "quiz.exe").string();
  ASSERT_EQ(RunBuild({source, "-o", exe}), 0);
  MadeQuiz quiz;
  std::string error;
  ASSERT_TRUE(ReadQuizExecutable(Read(exe), &quiz, &error)) << error;
  ASSERT_EQ(quiz.media.size(), 2u);
  DecodedPicture shown;
  ASSERT_TRUE(DecodePicture(quiz.media[0].bytes, &shown, &error)) << error;
  EXPECT_FALSE(shown.alpha);
  const uint8_t* page = &shown.rgba[(static_cast<size_t>(shown.height / 2) * shown.width + 10) * 4];
  EXPECT_EQ(std::vector<uint8_t>(page, page + 4), (std::vector<uint8_t>{10, 200, 30, 255}));
  ASSERT_TRUE(DecodePicture(quiz.media[1].bytes, &shown, &error)) << error;
  EXPECT_EQ(shown.width, 130) << "turned a quarter anticlockwise, 64 x 32 shows 32 x 64";
  EXPECT_EQ(shown.height, 260);

  // Large photos whose last bytes are a whole JPEG's: one with a marker
  // amid its picture data, one with part of its picture data lost.
  const std::string photo = Jpeg(Noise(512, 384));
  size_t middle = photo.size() / 2;
  while (static_cast<uint8_t>(photo[middle - 1]) == 0xFF) ++middle;
  std::string marker = photo, lost = photo;
  marker.replace(middle, 2, "\xFF\xD8");
  lost.erase(middle, 20000);
  for (const std::string& damaged : {marker, lost}) {
    const std::string file = Write("photo.jpg", damaged);
    const std::string bad =
        Write("bad.toml", "mode = \"picture\"\n[[question]]\nanswer = \"trois\"\npicture = \"photo.jpg\"\n");
    QuizSource read;
    EXPECT_FALSE(HasError(ReadAndCheckQuizSource(bad, &read)));
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBuild({bad, "-o", (dir_ / "bad.exe").string()}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("morvi: " + bad + ": question 1: picture " + file + ": damaged: ", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.exe"));
  }
}

TEST_F(QuizBuild, ExtractRefusesWhatIsNoQuiz) {
  const std::string text = Write("not.exe", "MZ but nothing more");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunExtract({text, "-o", (dir_ / "out").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a Windows program"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "quiz.toml"));
}

// A quiz page holds the package as the executable does and the same
// pictures; it is made again, byte for byte, from its source, from what
// extract writes, and from the executable.
TEST_F(QuizBuild, ThePageHoldsWhatTheExecutableHoldsAndIsMadeAgainTheSame) {
  const std::string source = PictureQuiz();
  const std::filesystem::path page = dir_ / "quiz.html", exe = dir_ / "quiz.exe";
  ASSERT_EQ(RunBuild({source, "-o", page.string()}), 0);
  ASSERT_EQ(RunBuild({source, "-o", exe.string()}), 0);
  MadeQuiz fromPage, fromExe;
  std::string error;
  ASSERT_TRUE(ReadQuizPage(Read(page), &fromPage, &error)) << error;
  ASSERT_TRUE(ReadQuizExecutable(Read(exe), &fromExe, &error)) << error;
  EXPECT_EQ(QuizJson(fromPage.quiz), QuizJson(fromExe.quiz));
  // The photo is reduced to its box, the same in both; the drawing and the
  // reveal picture, which their boxes enlarge, go into the page at their own
  // size (the page draws them enlarged by whole pixels).
  const struct {
    int width, height;  // in the page; 0 for the executable's picture
  } kInPage[] = {{0, 0}, {100, 50}, {80, 80}};
  ASSERT_EQ(fromPage.media.size(), fromExe.media.size());
  ASSERT_EQ(fromPage.media.size(), std::size(kInPage));
  for (size_t i = 0; i < fromPage.media.size(); ++i) {
    EXPECT_EQ(fromPage.media[i].question, fromExe.media[i].question) << i;
    EXPECT_EQ(fromPage.media[i].reveal, fromExe.media[i].reveal) << i;
    if (kInPage[i].width == 0) {
      EXPECT_EQ(fromPage.media[i].scrambled, fromExe.media[i].scrambled) << i;
      EXPECT_TRUE(fromPage.media[i].bytes == fromExe.media[i].bytes) << i;
      continue;
    }
    int width = 0, height = 0;
    ASSERT_TRUE(PictureSize(fromPage.media[i].bytes, &width, &height)) << i;
    EXPECT_EQ(width, kInPage[i].width) << i;
    EXPECT_EQ(height, kInPage[i].height) << i;
  }
  // The package is the enciphered one the executable carries, not merely
  // one the readers accept (they take a plain package too).
  const std::vector<uint8_t> bytes = Read(page);
  const std::string text(bytes.begin(), bytes.end());
  PackedQuiz inPage, inExe, plain;
  ASSERT_TRUE(PageBlocks(text, &inPage));
  ASSERT_TRUE(CarriedBlocks(Read(exe), &inExe));
  ASSERT_TRUE(PackQuiz(fromExe.source, true, &plain, &error)) << error;
  for (int i = 0; i < kQuizBlockCount; ++i) {
    EXPECT_TRUE(inPage.blocks[i] == inExe.blocks[i]) << "block " << i;
  }
  EXPECT_FALSE(inPage.blocks[1] == plain.blocks[1]) << "block 1 is enciphered";
  EXPECT_FALSE(inPage.blocks[2] == plain.blocks[2]) << "block 2 is enciphered";
  // So no accepted answer is there to read.
  for (const char* answer : {"Chat  noir", "CHAT  NOIR", "Chat"}) {
    EXPECT_EQ(text.find(answer), std::string::npos) << answer;
  }
  // In ASCII, every other character by its number.
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), ascii));
  EXPECT_NE(text.find("<title>Formes &#233;</title>"), std::string::npos);

  const std::filesystem::path again = dir_ / "again.html", extracted = dir_ / "extracted";
  ASSERT_EQ(RunBuild({source, "-o", again.string()}), 0);
  EXPECT_EQ(Read(again), bytes) << "the same source gives the same bytes";
  ASSERT_EQ(RunExtract({page.string(), "-o", extracted.string()}), 0);
  ASSERT_EQ(RunBuild({(extracted / "quiz.toml").string(), "-o", again.string()}), 0);
  EXPECT_EQ(Read(again), bytes) << "extract, then build, gives the same page";
  // The executable's page carries the executable's pictures: the package
  // and the pictures the box does not enlarge as the source's page has them.
  ASSERT_EQ(RunBuild({exe.string(), "-o", again.string()}), 0);
  MadeQuiz fromExePage;
  ASSERT_TRUE(ReadQuizPage(Read(again), &fromExePage, &error)) << error;
  EXPECT_EQ(QuizJson(fromExePage.quiz), QuizJson(fromExe.quiz));
  ASSERT_EQ(fromExePage.media.size(), fromExe.media.size());
  for (size_t i = 0; i < fromExe.media.size(); ++i) {
    EXPECT_TRUE(fromExePage.media[i].bytes == fromExe.media[i].bytes) << i;
  }

  // Where no picture is enlarged, the executable gives the very page of its
  // source, and show says the same of both.
  const std::string photos = Write("photos.toml",
                                   "title = \"Photo\"\nmode = \"picture\"\n"
                                   "[[question]]\nanswer = \"chat\"\npicture = \"pics/photo.bmp\"\n");
  const std::filesystem::path photoPage = dir_ / "photos.html", photoExe = dir_ / "photos.exe";
  ASSERT_EQ(RunBuild({photos, "-o", photoPage.string()}), 0);
  ASSERT_EQ(RunBuild({photos, "-o", photoExe.string()}), 0);
  ASSERT_EQ(RunBuild({photoExe.string(), "-o", again.string()}), 0);
  EXPECT_EQ(Read(again), Read(photoPage)) << "the executable gives the page of its source";
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunShow({photoPage.string()}), 0);
  const std::string shown = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunShow({photoExe.string()}), 0);
  EXPECT_EQ(shown, testing::internal::GetCapturedStdout()) << "show gives the same for both";
}

TEST_F(QuizBuild, PagesRefuseClipsBrowsersDoNotPlayAndWhatIsNoPage) {
  Write("film.avi", "RIFF\x10\x20\x00\x00"s + "AVI LIST");
  const std::string source = Write("video.toml",
                                   "mode = \"video\"\n[[question]]\nanswer = \"a\"\n"
                                   "[[question]]\nanswer = \"b\"\nclip = \"film.avi\"\n");
  const std::filesystem::path page = dir_ / "video.html", exe = dir_ / "video.exe";
  Write("video.html", "the old one");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild({source, "-o", page.string()}), 1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("question 2: clip " + (dir_ / "film.avi").string() + ": an AVI video"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("MP3, WAV, Ogg Vorbis or Opus, MP4 with H.264, or WebM"), std::string::npos) << said;
  EXPECT_EQ(ReadText(page), "the old one");
  // Nor from the executable, which plays it.
  ASSERT_EQ(RunBuild({source, "-o", exe.string()}), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild({exe.string(), "-o", page.string()}), 1);
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("question 2: clip (AVI): an AVI video"), std::string::npos) << said;
  EXPECT_EQ(ReadText(page), "the old one");
  // An executable is made from a source only.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunBuild({exe.string(), "-o", (dir_ / "other.exe").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("morvi extract"), std::string::npos);

  const std::string html = Write("not.html", "<!DOCTYPE html><p>Bonjour</p>");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunExtract({html, "-o", (dir_ / "out").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a quiz page made by morvi"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "quiz.toml"));
}

// A folder, an empty file or a missing one given where a file is read, each
// refused with its reason by every command that reads one.
TEST_F(QuizBuild, EveryCommandRefusesAFolderAnEmptyOrAMissingFile) {
  std::filesystem::create_directories(dir_ / "dossier.exe");
  Write("dossier.exe/quiz.toml", "[[question]]\nanswer = \"Paris\"\n");
  Write("vide.exe", "");
  const std::string out = (dir_ / "out").string();
  const std::pair<std::string, std::string> givens[] = {
      {"dossier.exe", "it is a folder"}, {"vide.exe", "empty"}, {"absent.exe", "no such file"}};
  for (const auto& [name, says] : givens) {
    const std::string given = (dir_ / name).string();
    const std::pair<int (*)(const Arguments&), Arguments> commands[] = {
        {RunCheck, {given}},
        {RunBuild, {given, "-o", out + ".exe"}},
        {RunPlay, {given}},
        {RunShow, {given}},
        {RunExtract, {given, "-o", out}},
        {RunScramble, {given, out}},
        {RunPack, {given, "--blocks", out}},
        {RunExport, {given, "-o", out + ".gift"}}};
    for (const auto& [run, args] : commands) {
      SCOPED_TRACE(args[0] + " " + std::to_string(&run - &commands[0].first));
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      EXPECT_EQ(run(args), 1);
      const std::string said =
          testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find(says), std::string::npos) << said;
    }
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunCheck({(dir_ / "dossier.exe").string()}), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("name the quiz source in it"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_FALSE(std::filesystem::exists(out + ".exe"));
  EXPECT_FALSE(std::filesystem::exists(out + ".gift"));
}

// "cannot be written" says why: a folder, a folder that is not there, a
// full disk (the temporary file beside the output a link to /dev/full).
TEST_F(QuizBuild, WriteFailuresSayWhy) {
  const std::string source = Write("quiz.toml", "[[question]]\nanswer = \"Paris\"\n");
  std::filesystem::create_directories(dir_ / "sortie");
  std::filesystem::create_symlink("/dev/full", dir_ / "plein.exe.morvi-tmp");
  const std::pair<std::string, std::string> cases[] = {
      {"sortie", "cannot be written: it is a folder"},
      {"absent/quiz.exe", "cannot be written: its folder does not exist"},
      {"plein.exe", "cannot be written: the disk is full"},
  };
  for (const auto& [output, says] : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBuild({source, "-o", (dir_ / output).string()}), 1) << output;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(says), std::string::npos) << said;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "plein.exe"));
}

// Answers are built without the outer blanks a typed answer loses, with a
// warning; the extracted source holds them so.
TEST_F(QuizBuild, AnswersAreBuiltWithoutOuterBlanks) {
  Write("q.csv", "question;answer\nCapitale ?;Paris \nFleuve ?;\xC2\xA0Seine\n");
  const std::string source = Write("quiz.toml", "questions = \"q.csv\"\n");
  const std::string exe = (dir_ / "quiz.exe").string();
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunBuild({source, "-o", exe}), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      said.find("q.csv:2:2: warning: question 1: answer: typed answers lose their outer blanks, so it is "
                "built without them, as \"Paris\""),
      std::string::npos)
      << said;
  EXPECT_NE(said.find("q.csv:3:2: warning: question 2: answer:"), std::string::npos) << said;
  MadeQuiz quiz;
  std::string error;
  ASSERT_TRUE(ReadQuizExecutable(Read(exe), &quiz, &error)) << error;
  EXPECT_EQ(quiz.source.questions[0].answer, "Paris");
  EXPECT_EQ(quiz.source.questions[1].answer, "Seine");
}

// Pictures kept as given that make the program large are named with their
// sizes; fitted, the same pictures make a small program and no warning.
TEST_F(QuizBuild, LargeKeptPicturesAreNamedWithTheirSize) {
  Write("grande.bmp", Bmp24(1400, 1000, '\x50'));  // 4.0 MB
  Write("petite.bmp", Bmp24(400, 300, '\x50'));
  const std::string source =
      Write("quiz.toml",
            "mode = \"picture\"\n[[question]]\nanswer = \"Grande\"\npicture = \"grande.bmp\"\n"
            "[[question]]\nanswer = \"Petite\"\npicture = \"petite.bmp\"\nreveal_picture = \"grande.bmp\"\n");
  const std::string exe = (dir_ / "quiz.exe").string();
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunBuild({source, "-o", exe, "--keep-pictures"}), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("quiz.toml: warning: the program is 8."), std::string::npos) << said;
  EXPECT_NE(said.find(" MB: its pictures are kept as given"), std::string::npos) << said;
  EXPECT_NE(said.find("quiz.toml:4:1: warning: question 1: picture: " + (dir_ / "grande.bmp").string() +
                      " is 4.0 MB, kept as given"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("quiz.toml:8:1: warning: question 2: reveal_picture:"), std::string::npos) << said;
  EXPECT_EQ(said.find("petite.bmp"), std::string::npos) << said;
  testing::internal::CaptureStderr();
  ASSERT_EQ(RunBuild({source, "-o", exe}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Extract, then build, gives the same bytes for every kind of quiz: clips
// of sound and film (WAV, MP3, MP4, as the samples carry them) and two
// answers with their labels, as an executable and as a page. And the
// bytes depend on nothing but the source and its files: the morvi program
// run apart, in another process, from another folder, gives them too.
TEST_F(QuizBuild, EveryKindOfQuizIsMadeAgainTheSameFromWhatExtractWritesAndFromAnywhere) {
  const std::filesystem::path samples = MORVI_QUIZZES_DIR;
  std::filesystem::copy(samples / "audio", dir_ / "audio");
  std::filesystem::copy(samples / "video", dir_ / "video");
  std::filesystem::copy(samples / "audio.toml", dir_ / "audio.toml");
  std::filesystem::copy(samples / "video.toml", dir_ / "video.toml");
  Write("pics/photo.bmp", Bmp(300, 200, true));
  Write("pics/drawing.bmp", Bmp(100, 50, false));
  Write("two.toml",
        "title = \"Deux réponses\"\nmode = \"picture\"\nanswers_per_question = 2\n"
        "labels = [\"Nom\", \"Prénom\"]\nquestion_type = 3\n"
        "[[question]]\nanswer = \"Curie\"\nsecond_answer = \"Marie\"\npicture = \"pics/photo.bmp\"\n"
        "extra = \"Physicienne\"\n"
        "[[question]]\nanswer = \"Hugo\"\nsecond_answer = \"Victor\"\npicture = \"pics/drawing.bmp\"\n");
  for (const char* name : {"audio", "video", "two"}) {
    for (const char* kind : {".exe", ".html"}) {
      SCOPED_TRACE(std::string(name) + kind);
      const std::string source = (dir_ / (std::string(name) + ".toml")).string();
      const std::filesystem::path first = dir_ / (std::string(name) + "-first" + kind);
      ASSERT_EQ(RunBuild({source, "-o", first.string()}), 0);
      const std::vector<uint8_t> bytes = Read(first);

      const std::filesystem::path extracted = dir_ / (std::string(name) + "-extracted" + kind);
      ASSERT_EQ(RunExtract({first.string(), "-o", extracted.string()}), 0);
      const std::filesystem::path again = dir_ / (std::string(name) + "-again" + kind);
      ASSERT_EQ(RunBuild({(extracted / "quiz.toml").string(), "-o", again.string()}), 0);
      EXPECT_TRUE(Read(again) == bytes) << "extract, then build, gives the same bytes";

      // The extracted source and its files moved to a folder of another
      // name and depth, built by the morvi program in a process of its own
      // with a relative name, from within that folder.
      const std::filesystem::path elsewhere = dir_ / "elsewhere" / "a much longer folder name" / name;
      std::filesystem::create_directories(elsewhere.parent_path());
      std::filesystem::rename(extracted, elsewhere);
      const std::string command = "cd '" + elsewhere.string() +
                                  "' && '" MORVI_PROGRAM "' build quiz.toml -o out" + kind +
                                  " >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      EXPECT_TRUE(Read(elsewhere / (std::string("out") + kind)) == bytes)
          << "another process in another folder gives the same bytes";
      std::filesystem::remove_all(dir_ / "elsewhere");
    }
  }
}

TEST_F(QuizBuild, PicturesKeptInTheCacheGiveTheBytesOfABuildWithoutIt) {
  const std::string source = PictureQuiz();
  const std::filesystem::path cache = dir_ / "cache";
  const auto entries = [&] {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
      if (entry.path().extension() == ".fit") found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  // Every kind of output, each made without the cache, then with it twice:
  // once filling it, once reading it.
  for (const char* name : {"quiz.exe", "quiz.html", "quiz.zip"}) {
    const std::string plain = (dir_ / (std::string("plain-") + name)).string();
    const std::string cached = (dir_ / name).string();
    ASSERT_EQ(RunBuild({source, "-o", plain}), 0);
    for (int turn = 0; turn < 2; ++turn) {
      ASSERT_EQ(RunBuild({source, "-o", cached, "--picture-cache", cache.string()}), 0) << name;
      EXPECT_EQ(Read(cached), Read(plain)) << name << ", turn " << turn;
    }
  }
  // The page enlarges the drawing and the reveal picture without loss: two
  // more entries than the three pictures.
  const std::vector<std::filesystem::path> kept = entries();
  ASSERT_EQ(kept.size(), 5u);

  // An entry cut short is fitted again; one that reads back whole is
  // taken as it is, whatever it holds.
  const std::string exe = (dir_ / "quiz.exe").string();
  const std::vector<uint8_t> plainExe = Read(dir_ / "plain-quiz.exe");
  for (const auto& entry : kept) std::filesystem::resize_file(entry, std::filesystem::file_size(entry) / 2);
  ASSERT_EQ(RunBuild({source, "-o", exe, "--picture-cache", cache.string()}), 0);
  EXPECT_EQ(Read(exe), plainExe);
  const std::string page = (dir_ / "quiz.html").string();
  ASSERT_EQ(RunBuild({source, "-o", page, "--picture-cache", cache.string()}), 0);
  EXPECT_EQ(Read(page), Read(dir_ / "plain-quiz.html"));
  std::vector<std::vector<uint8_t>> contents;
  for (const auto& entry : kept) contents.push_back(Read(entry));
  for (size_t i = 0; i < kept.size(); ++i) {
    std::ofstream(kept[i], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(contents[(i + 1) % kept.size()].data()),
               static_cast<std::streamsize>(contents[(i + 1) % kept.size()].size()));
  }
  ASSERT_EQ(RunBuild({source, "-o", exe, "--picture-cache", cache.string()}), 0);
  EXPECT_NE(Read(exe), plainExe) << "the cache was not read";

  // fit in two parts fills it with the question pictures build takes: the
  // build then adds only the reveal picture.
  std::filesystem::remove_all(cache);
  for (const char* part : {"1/2", "2/2"}) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunFit({source, "--picture-cache", cache.string(), "--part", part}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("1 / 1 "), std::string::npos) << part;
  }
  EXPECT_EQ(entries().size(), 2u);
  ASSERT_EQ(RunBuild({source, "-o", exe, "--picture-cache", cache.string()}), 0);
  EXPECT_EQ(Read(exe), plainExe);
  EXPECT_EQ(entries().size(), 3u);

  // A file changed where it was, even to one of the same size, is fitted
  // again, not taken for the one seen there before.
  Write("pics/drawing.bmp", Bmp(100, 50, true));
  const std::string plainAgain = (dir_ / "plain-again.exe").string();
  ASSERT_EQ(RunBuild({source, "-o", plainAgain}), 0);
  ASSERT_EQ(RunBuild({source, "-o", exe, "--picture-cache", cache.string()}), 0);
  EXPECT_EQ(Read(exe), Read(plainAgain));
  EXPECT_NE(Read(exe), plainExe);

  for (const char* part : {"0/2", "3/2", "2", "a/b", "/2"}) {
    EXPECT_EQ(RunFit({source, "--picture-cache", cache.string(), "--part", part}), 1) << part;
  }
  const std::string file = Write("a-file", "x");
  EXPECT_EQ(RunBuild({source, "-o", exe, "--picture-cache", file}), 1);
  EXPECT_EQ(RunFit({source}), 2);
}

// Films past what a page or any quiz carries, as sparse files after a real
// clip's head: refused from their size, never read whole.
TEST_F(QuizBuild, FilmsLargerThanAPageOrAQuizCarriesAreRefusedWithTheLimit) {
  const std::filesystem::path samples = MORVI_QUIZZES_DIR;
  const std::string source =
      Write("films.toml", "mode = \"video\"\n[[question]]\nanswer = \"a\"\nclip = \"film.mp4\"\n");
  const std::filesystem::path film = dir_ / "film.mp4";
  const struct {
    uintmax_t megabytes;
    bool checked, exe, page;
    const char* said;
  } cases[] = {
      {kMostPageClipMegabytes, true, true, true, ""},
      {kMostPageClipMegabytes + 1, true, true, false,
       "is 51 MB; a quiz page carries its clips written as text"},
      {kMostClipMegabytes + 1, false, false, false,
       "is 201 MB; a quiz carries its clips whole, at most 200 MB"},
  };
  for (const auto& c : cases) {
    std::filesystem::copy_file(samples / "video" / "triangle.mp4", film,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(film, c.megabytes * kMegabyte);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunCheck({source}), c.checked ? 0 : 1) << c.megabytes;
    const std::string checked = testing::internal::GetCapturedStdout();
    // The limit said where it is passed, and no size said otherwise.
    const auto says = [&](const std::string& text) {
      return *c.said != '\0' ? text.find(c.said) != std::string::npos : text.find(" MB") == std::string::npos;
    };
    EXPECT_TRUE(says(checked)) << checked;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunBuild({source, "-o", (dir_ / "films.exe").string()}), c.exe ? 0 : 1) << c.megabytes;
    EXPECT_EQ(RunBuild({source, "-o", (dir_ / "films.html").string()}), c.page ? 0 : 1) << c.megabytes;
    const std::string built = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(says(built)) << built;
  }
}
