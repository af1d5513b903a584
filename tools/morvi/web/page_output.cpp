#include "web/page_output.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp1252.h"
#include "checking/grading.h"
#include "checking/quiz_session.h"
#include "common/colours.h"
#include "common/interface_texts.h"
#include "common/resource_ids.h"
#include "exe/templates.h"
#include "images/picture_bytes.h"
#include "media/clips.h"
#include "media/picture_fitting.h"
#include "media/quiz_media.h"
#include "pack/package_reader.h"
#include "pack/packer.h"
#include "package/quiz_package.h"
#include "page/page_layout.h"

namespace {

// Where the quiz goes in the template, in this order, and how it is held
// (web/page.js): its title, its colours, its header and questions as the
// page shows them, its credits, and its package, reveal pictures and clips
// as data.
constexpr char kTitleMark[] = "<!--MORVI-TITLE-->";
constexpr char kColoursMark[] = "<!--MORVI-COLOURS-->";
constexpr char kHeaderMark[] = "<!--MORVI-HEADER-->";
constexpr char kQuestionsMark[] = "<!--MORVI-QUESTIONS-->";
constexpr char kCreditsMark[] = "<!--MORVI-CREDITS-->";
constexpr char kQuizMark[] = "<!--MORVI-QUIZ-->";
constexpr char kBlocksOpen[] = "<script type=\"application/octet-stream\" id=\"morvi-quiz\" data-blocks=\"";
constexpr char kClose[] = "</script>";
// A picture or clip is an element of the questions with its resource id
// in data-media, then its bytes as a data URI in src (question pictures)
// or data-src (reveal pictures and clips, taken when they are needed).
constexpr char kMediaId[] = " data-media=\"";
constexpr char kDataOpen[] = ";base64,";

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void AppendBase64(const std::vector<uint8_t>& bytes, std::string* out) {
  out->reserve(out->size() + (bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                       (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    *out += kBase64Digits[n >> 18 & 63];
    *out += kBase64Digits[n >> 12 & 63];
    *out += i + 1 < bytes.size() ? kBase64Digits[n >> 6 & 63] : '=';
    *out += i + 2 < bytes.size() ? kBase64Digits[n & 63] : '=';
  }
}

// Base64 with its padding, nothing else; false on anything else.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>* bytes) {
  if (text.size() % 4 != 0) return false;
  bytes->clear();
  bytes->reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int padding = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      const char* digit = c != '\0' ? std::strchr(kBase64Digits, c) : nullptr;
      if (c == '=' && i + 4 == text.size() && j >= 2) {
        ++padding;
        n <<= 6;
        continue;
      }
      if (digit == nullptr || padding > 0) return false;
      n = n << 6 | static_cast<uint32_t>(digit - kBase64Digits);
    }
    bytes->push_back(static_cast<uint8_t>(n >> 16));
    if (padding < 2) bytes->push_back(static_cast<uint8_t>(n >> 8));
    if (padding < 1) bytes->push_back(static_cast<uint8_t>(n));
  }
  return true;
}

std::string PictureMimeType(PictureFormat format) {
  switch (format) {
    case PictureFormat::kJpeg: return "image/jpeg";
    case PictureFormat::kPng: return "image/png";
    case PictureFormat::kGif: return "image/gif";
    case PictureFormat::kBmp: return "image/bmp";
    case PictureFormat::kWebp: return "image/webp";
    case PictureFormat::kUnknown: break;
  }
  return "application/octet-stream";
}

// The page's own texts: what a browser needs said that the program never
// shows (its buttons show icons, its fields stand beside their pictures).
// The page is ASCII, as Html() writes: a browser reads a document of one-byte
// characters faster, a page of photos by tens of milliseconds.
constexpr char kQuestionText[] = "Question ";
constexpr char kPictureText[] = "Image de la question ";
constexpr char kClipText[] = "Extrait de la question ";
constexpr char kAnswerText[] = "R&#233;ponse ";
constexpr char kPlayText[] = "Lire";
constexpr char kStopText[] = "Arr&#234;ter";
// Said after Play and Stop, so that each button names the clip it acts on.
constexpr char kOfClipText[] = " l&#8217;extrait de la question ";
constexpr char kVideoText[] = "Vid&#233;o ";
constexpr char kPlayIcon[] = "&#9654;";
constexpr char kStopIcon[] = "&#9632;";
constexpr char kForgetText[] = "Oublier mes r&#233;ponses";

// Windows-1252 text as HTML text or attribute value, in ASCII: every other
// character, and every control, by its number.
std::string Html(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (b < 0x20 || b >= 0x7F) {
          out += "&#" + std::to_string(static_cast<uint32_t>(CharOfByte(b))) + ";";
        } else {
          out += c;
        }
    }
  }
  return out;
}

const MediaResource* FindMedia(const std::vector<MediaResource>& media, int question, bool reveal) {
  for (const MediaResource& item : media) {
    if (item.question == question && item.reveal == reveal) return &item;
  }
  return nullptr;
}

std::string MediaType(const MediaResource& item, QuizMode mode) {
  const PictureFormat picture = SniffPictureFormat(item.bytes);
  return picture != PictureFormat::kUnknown ? PictureMimeType(picture)
                                            : ClipMimeType(item.bytes, mode == QuizMode::kVideo);
}

std::string SizeAttributes(FittedSize size) {
  return " width=\"" + std::to_string(size.width) + "\" height=\"" + std::to_string(size.height) + "\"";
}

// The data-media attribute of a picture or clip, then its bytes in the
// attribute named.
std::string MediaAttributes(const MediaResource& item, QuizMode mode, const char* attribute) {
  std::string out = kMediaId + std::to_string(MediaResourceId(item)) + "\" " + attribute +
                    "=\"data:" + MediaType(item, mode) + kDataOpen;
  AppendBase64(item.bytes, &out);
  return out + "\"";
}

// The size a picture shows at in a box, as the player fits it.
FittedSize Fitted(const MediaResource& picture, int boxWidth, int boxHeight) {
  int width = 0, height = 0;
  if (!PictureSize(picture.bytes, &width, &height)) return {boxWidth, boxHeight};
  return FitToBox(width, height, boxWidth, boxHeight);
}

// Answer field f of question q (from 0): its label, field and verdict, a
// line of the question's answers grid, hidden together when the field is
// not shown; the first field of the page takes the keys, as in the program.
void AnswerLine(const Quiz& quiz, const QuizSession& session, int f, int q, int answer, std::string* out) {
  const std::string id = std::to_string(f);
  const char* hidden = session.FieldShown(f) ? "" : " hidden";
  const std::string number = std::to_string(q + 1) + ".";
  *out += "<label class=\"answer-label\" for=\"answer-" + id + "\"" + hidden;
  if (quiz.quizMode == QuizMode::kText) {
    *out += "><span class=\"number\">" + number + "</span> <span class=\"question-text\">" +
            Html(AnswerAt(quiz.answers, q)->questionText) + "</span>";
  } else {
    // The number shown is drawn by the style, unread: the hidden text names
    // the question.
    *out += (answer == 1 ? " data-number=\"" + number + "\">" : std::string(">")) +
            "<span class=\"visually-hidden\">" + kQuestionText + std::to_string(q + 1) + "</span>";
    if (quiz.answersPerQuestion == 2) {
      const char* label = answer == 1 ? quiz.firstAnswerLabel : quiz.secondAnswerLabel;
      *out += " <span class=\"caption\">" +
              (*label != '\0' ? Html(label) : std::string(kAnswerText) + std::to_string(answer)) + "</span>";
    }
  }
  *out += "</label><input class=\"answer\" id=\"answer-" + id + "\" maxlength=\"" +
          std::to_string(kTypedAnswerMax) +
          "\" autocomplete=\"off\" spellcheck=\"false\" autocapitalize=\"off\" autocorrect=\"off\" "
          "enterkeyhint=\"next\" aria-describedby=\"verdict-" +
          id + "\" data-field=\"" + id + "\"" + hidden + "><span class=\"verdict\" id=\"verdict-" + id +
          "\"" + hidden + "><span class=\"verdict-text\">" + Html(VerdictText(Verdict::kEmpty)) +
          "</span></span>";
}

// Pictures shown at least this many times their own size are drawn with
// square pixels.
constexpr int kPixelatedScale = 2;
constexpr char kPixelatedClass[] = "pixelated";

// Question q's picture field: its picture, fitted as the player fits it,
// and its reveal picture (given its data once revealed), fitted into the
// same width and its picture row's height.
//
// A picture the box enlarges is carried at its own size (quiz_media.h) and
// drawn at the fitted size by the browser; enlarged by two or more, it
// takes kPixelatedClass, for the style to draw its pixels as squares
// rather than blur them.
void PictureBox(int q, int rowHeight, const std::vector<MediaResource>& media, std::string* out) {
  const std::string alt = std::string(" alt=\"") + kPictureText + std::to_string(q + 1) + "\"";
  auto image = [&](const MediaResource& picture, const char* kind, const char* source, int boxHeight) {
    const FittedSize shown = Fitted(picture, kPictureBox, boxHeight);
    int width = 0, height = 0;
    const bool pixelated = PictureSize(picture.bytes, &width, &height) && width > 0 &&
                           shown.width >= kPixelatedScale * width && shown.height >= kPixelatedScale * height;
    *out += std::string("<img class=\"") + kind + (pixelated ? std::string(" ") + kPixelatedClass : "") +
            "\"" + MediaAttributes(picture, QuizMode::kPicture, source) + alt + SizeAttributes(shown) + ">";
  };
  *out += "<div class=\"picture-box\">";
  if (const MediaResource* picture = FindMedia(media, q + 1, false))
    image(*picture, "picture", "src", kPictureBox);
  if (const MediaResource* reveal = FindMedia(media, q + 1, true)) {
    image(*reveal, "reveal-picture", "data-src", rowHeight);
  }
  *out += "</div>";
}

// The player field and Play and Stop of question q's clip. A video not yet
// played loads nothing: its box shows that it is one, with its number and
// the play symbol, until it is played. The player itself takes no focus
// (firefox gives a video one): Play and Stop drive it.
void Player(const Quiz& quiz, int q, const std::vector<MediaResource>& media, std::string* out) {
  const std::string k = std::to_string(q + 1);
  const bool video = quiz.quizMode == QuizMode::kVideo;
  const char* element = video ? "video" : "audio";
  const MediaResource* clip = FindMedia(media, q + 1, false);
  *out += std::string("<div class=\"player-box") + (video ? "" : " audio") + "\"><" + element +
          " class=\"clip\"" + (clip != nullptr ? MediaAttributes(*clip, quiz.quizMode, "data-src") : "") +
          " preload=\"none\" playsinline tabindex=\"-1\" aria-label=\"" + kClipText + k + "\"></" + element +
          ">";
  if (video) {
    *out += std::string("<span class=\"video-cover\" aria-hidden=\"true\"><span class=\"icon\">") +
            kPlayIcon + "</span> " + kVideoText + k + "</span>";
  }
  *out += "</div><div class=\"player-buttons\">";
  for (const char* name : {"play", "stop"}) {
    const bool play = name[1] == 'l';
    *out += std::string("<button type=\"button\" class=\"") + name +
            "\"><span class=\"icon\" aria-hidden=\"true\">" + (play ? kPlayIcon : kStopIcon) + "</span> " +
            (play ? kPlayText : kStopText) + "<span class=\"visually-hidden\">" + kOfClipText + k +
            "</span></button>";
  }
  *out += "</div>";
}

// The page's title: the quiz's, or this when it has none (the page still
// has its heading, read aloud but not shown).
constexpr char kUntitled[] = "Morvi";

std::string CssColour(uint32_t colorref) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colorref & 0xFF, colorref >> 8 & 0xFF,
                colorref >> 16 & 0xFF);
  return text;
}

// The page's colours, as the style's custom properties: the quiz's page
// colour, the program's around it, and each verdict colour's field and
// text background.
std::string ColoursHtml(const Quiz& quiz) {
  std::string out = "<style>body{--page-colour:" + CssColour(PageColour(quiz));
  const std::pair<const char*, uint32_t> around[] = {{"header", kHeaderColour},
                                                     {"link", kLinkColour},
                                                     {"credits", kCreditsColour},
                                                     {"question", kQuestionColour}};
  for (const auto& [name, colour] : around) out += std::string(";--") + name + "-colour:" + CssColour(colour);
  const std::pair<const char*, VerdictColour> verdicts[] = {{"right", VerdictColour::kRight},
                                                            {"wrong", VerdictColour::kWrong},
                                                            {"anagram", VerdictColour::kAnagram},
                                                            {"hint", VerdictColour::kHint}};
  for (const auto& [name, colour] : verdicts) {
    out += std::string(";--") + name + "-fill:" + CssColour(VerdictFill(colour)) + ";--" + name +
           "-text:" + CssColour(VerdictBackground(colour));
  }
  return out + "}</style>";
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  }
  return true;
}

// The web address the author's link opens; empty when it is none (it then
// stays text).
std::string LinkTarget(std::string_view link) {
  if (StartsWithNoCase(link, "http://") || StartsWithNoCase(link, "https://") ||
      StartsWithNoCase(link, "mailto:"))
    return std::string(link);
  if (StartsWithNoCase(link, "www.")) return "http://" + std::string(link);
  return "";
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  return first == std::string_view::npos ? "" : std::string(text.substr(first, last - first + 1));
}

// The header bar as a new game shows it: score and reward code, title and
// description, the actions ("Cacher" only in the picture layout, as in the
// program), the author and the link.
std::string HeaderHtml(const Quiz& quiz, const QuizSession& session) {
  // On a small screen a description or author line longer than this is
  // folded to its first lines, and a box shows them whole: the first
  // question stays in the first screen. The title is never folded.
  constexpr size_t kFoldedFrom = 60;
  constexpr char kWholeText[] = "Tout lire";
  const bool fold = std::strlen(quiz.description) > kFoldedFrom || std::strlen(quiz.author) > kFoldedFrom;
  char score[32];
  session.ScoreText(score);
  const std::string link = quiz.linkTarget, target = LinkTarget(link);
  std::string out = std::string("<header class=\"bar") + (fold ? " fold" : "") +
                    "\">\n<div class=\"score-block\">\n"
                    "<p class=\"score\"><span class=\"visually-hidden\">Score</span> <output id=\"score\">";
  out +=
      Html(score) + "</output></p>\n<p class=\"code\"><span id=\"code-label\">" +
      Html(Trimmed(kCodeLabelText)) + "</span> <output id=\"code\" aria-labelledby=\"code-label\">" +
      Html(session.RewardCode(0)) + "</output></p>\n</div>\n<div class=\"titles\">\n<h1 id=\"title\"" +
      (*quiz.title == '\0' ? " class=\"visually-hidden\">" + std::string(kUntitled)
                           : ">" + Html(quiz.title)) +
      "</h1>\n<p id=\"description\">" + Html(quiz.description) +
      "</p>\n</div>\n<div class=\"actions\">\n<label class=\"hide-box\" id=\"hide-box\"" +
      (quiz.quizMode == QuizMode::kPicture ? "" : " hidden") +
      "><input type=\"checkbox\" id=\"hide\"> <span id=\"hide-text\">" + Html(kHideBoxText) +
      "</span></label>\n<button type=\"button\" id=\"save\">" + Html(kSaveText) +
      "</button>\n<button type=\"button\" id=\"forget\">" + kForgetText + "</button>\n" +
      (fold ? std::string("<label class=\"whole\"><input type=\"checkbox\" id=\"whole\"> ") + kWholeText +
                  "</label>\n"
            : "") +
      "</div>\n<div class=\"author\">\n<a id=\"link\"" + (link.empty() ? " hidden" : "") +
      (target.empty() ? "" : " href=\"" + Html(target) + "\" target=\"_blank\" rel=\"noopener noreferrer\"") +
      ">" + Html(link) + "</a>\n<p><span id=\"by\">" + Html(kByText) + "</span> <span id=\"author\">" +
      Html(quiz.author) + "</span></p>\n</div>\n</header>";
  return out;
}

// The questions as the page shows them before its script runs: every row
// or cell with its answer fields, verdicts "?" and empty reveal fields.
// Only what the player may read is written: question texts, labels,
// pictures; the script fills the rest from the package.
std::string QuestionsHtml(const Quiz& quiz, const QuizSession& session,
                          const std::vector<MediaResource>& media) {
  const QuizMode mode = quiz.quizMode;
  const char* const modeNames[] = {"text", "picture", "audio", "video"};
  std::string out = "<ol id=\"questions\" class=\"mode-";
  out += IsPictureRowMode(mode) || mode == QuizMode::kText ? modeNames[static_cast<int>(mode)] : "none";
  out += "\">";
  if (mode != QuizMode::kText && !IsPictureRowMode(mode)) return out + "</ol>";
  // Each picture row as high as its tallest question picture.
  int rowHeights[kMaxPictureRows] = {};
  for (int q = 0; q < quiz.questionCount; ++q) {
    const MediaResource* picture = mode == QuizMode::kPicture ? FindMedia(media, q + 1, false) : nullptr;
    const int height = picture != nullptr ? Fitted(*picture, kPictureBox, kPictureBox).height : 0;
    int& row = rowHeights[q / kPictureRowSize];
    if (height > row) row = height;
  }
  const int n = quiz.answersPerQuestion;
  for (int q = 0; q < quiz.questionCount; ++q) {
    out += std::string("\n<li class=\"") + (mode == QuizMode::kText ? "row" : "cell") + "\" id=\"question-" +
           std::to_string(q + 1) + "\">";
    if (mode == QuizMode::kPicture) PictureBox(q, rowHeights[q / kPictureRowSize], media, &out);
    if (IsMediaMode(mode)) Player(quiz, q, media, &out);
    out += "<div class=\"answers\">";
    for (int answer = 1; answer <= n && answer <= kMaxAnswersPerQuestion; ++answer) {
      AnswerLine(quiz, session, FieldOfAnswer(q, answer, n), q, answer, &out);
    }
    out += "</div>";
    if (mode != QuizMode::kText && HasRevealField(quiz.questionType))
      out += "<p class=\"reveal\" hidden></p>";
    out += "</li>";
  }
  return out + "\n</ol>";
}

// The page: the template with the quiz's parts where its marks are.
// Question pictures are in the questions; reveal pictures and clips are
// data, in question order.
bool WritePage(const PackedQuiz& packed, std::vector<MediaResource> media, std::vector<uint8_t>* page,
               std::string* error) {
  const TemplateBytes carried = QuizTemplate("web");
  if (carried.size == 0) {
    *error = "this morvi carries no quiz page template";
    return false;
  }
  const std::string_view pageTemplate(reinterpret_cast<const char*>(carried.bytes), carried.size);
  const char* const marks[] = {kTitleMark,     kColoursMark, kHeaderMark,
                               kQuestionsMark, kCreditsMark, kQuizMark};
  constexpr size_t kParts = sizeof marks / sizeof marks[0];
  size_t at[kParts];
  for (size_t i = 0; i < kParts; ++i) {
    at[i] = pageTemplate.find(marks[i]);
    if (at[i] == std::string_view::npos || (i > 0 && at[i] < at[i - 1]) ||
        pageTemplate.find(marks[i], at[i] + 1) != std::string_view::npos) {
      *error = "the quiz page template is damaged: it has no single place for each part of the quiz";
      return false;
    }
  }
  Quiz quiz;
  PackedQuizBlocks blocks(packed);
  if (!LoadQuizBlocks(quiz, blocks).ok) {
    *error = "the quiz package does not load";
    return false;
  }
  const QuizSession session(quiz);
  std::stable_sort(media.begin(), media.end(), [](const MediaResource& a, const MediaResource& b) {
    return a.reveal != b.reveal ? b.reveal : a.question < b.question;
  });

  std::string data = kBlocksOpen;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < kQuizBlockCount; ++i) {
    data += (i > 0 ? " " : "") + std::to_string(packed.blocks[i].size());
    bytes.insert(bytes.end(), packed.blocks[i].begin(), packed.blocks[i].end());
  }
  data += "\">";
  AppendBase64(bytes, &data);
  data += kClose;
  const std::string parts[kParts] = {*quiz.title != '\0' ? Html(quiz.title) : kUntitled,
                                     ColoursHtml(quiz),
                                     HeaderHtml(quiz, session),
                                     QuestionsHtml(quiz, session, media),
                                     Html(quiz.creditsText),
                                     data};
  page->clear();
  size_t size = pageTemplate.size();
  for (const std::string& part : parts) size += part.size();
  page->reserve(size);
  const auto append = [page](std::string_view part) { page->insert(page->end(), part.begin(), part.end()); };
  size_t from = 0;
  for (size_t i = 0; i < kParts; ++i) {
    append(pageTemplate.substr(from, at[i] - from));
    append(parts[i]);
    from = at[i] + std::strlen(marks[i]);
  }
  append(pageTemplate.substr(from));
  return true;
}

// The text between open (found from at) and the next close; npos when
// either is missing.
size_t Between(const std::string& text, size_t at, const char* open, char close, std::string* found) {
  const size_t start = text.find(open, at);
  if (start == std::string::npos) return std::string::npos;
  const size_t from = start + std::strlen(open);
  const size_t end = text.find(close, from);
  if (end == std::string::npos) return std::string::npos;
  *found = text.substr(from, end - from);
  return end + 1;
}

// One picture or clip read back: resource id, base64 data; false when
// either is none of a question of the quiz.
bool AddMedia(const std::string& id, const std::string& data, int questions,
              std::vector<MediaResource>* media) {
  MediaResource item;
  const int number = std::atoi(id.c_str());
  item.reveal = number >= RevealPictureResourceId(1);
  item.question = number - (item.reveal ? RevealPictureResourceId(0) : PictureResourceId(0));
  if (item.question < 1 || item.question > questions || !DecodeBase64(data, &item.bytes) ||
      std::to_string(MediaResourceId(item)) != id) {
    return false;
  }
  // As an executable would store it: PNG pictures plain, the rest
  // scrambled.
  item.scrambled = SniffPictureFormat(item.bytes) != PictureFormat::kPng;
  media->push_back(std::move(item));
  return true;
}

}  // namespace

bool BuildQuizPage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* page,
                   std::string* error) {
  PackedQuiz packed;
  if (!PackQuiz(quiz, false, &packed, error)) return false;
  std::vector<MediaResource> media;
  const PictureHandling handling = options.keepPictures ? PictureHandling::kKept : PictureHandling::kFitted;
  if (!PrepareMedia(quiz, handling, &media, error, ClipPlayer::kBrowser)) return false;
  return WritePage(packed, std::move(media), page, error);
}

bool RemakeQuizPage(const MadeQuiz& quiz, const BuildOptions&, std::vector<uint8_t>* page,
                    std::string* error) {
  for (const MediaResource& item : quiz.media) {
    std::string why;
    if (SniffPictureFormat(item.bytes) == PictureFormat::kUnknown && !ClipPlaysInBrowsers(item.bytes, &why)) {
      *error = "question " + std::to_string(item.question) + ": clip (" + MediaFormat(item) + "): " + why;
      return false;
    }
  }
  PackedQuiz packed;
  if (!PackQuiz(quiz.source, false, &packed, error)) return false;
  return WritePage(packed, quiz.media, page, error);
}

bool ReadQuizPage(const std::vector<uint8_t>& bytes, MadeQuiz* result, std::string* error) {
  const std::string page(bytes.begin(), bytes.end());
  std::string sizes, data;
  size_t at = Between(page, 0, kBlocksOpen, '"', &sizes);
  if (at == std::string::npos || page.compare(at, 1, ">") != 0 ||
      (at = Between(page, at, ">", '<', &data)) == std::string::npos) {
    *error = "not a quiz page made by morvi (no quiz package in it)";
    return false;
  }
  std::vector<uint8_t> blocks;
  unsigned long size[kQuizBlockCount] = {};
  char more = '\0';
  if (std::sscanf(sizes.c_str(), "%lu %lu %lu%c", &size[0], &size[1], &size[2], &more) != 3 ||
      !DecodeBase64(data, &blocks) || size[0] + size[1] + size[2] != blocks.size()) {
    *error = "its quiz package is damaged (the sizes of its blocks or their base64 text)";
    return false;
  }
  PackedQuiz packed;
  auto next = blocks.begin();
  for (int i = 0; i < kQuizBlockCount; ++i) {
    packed.blocks[i].assign(next, next + static_cast<long>(size[i]));
    next += static_cast<long>(size[i]);
  }
  if (!ReadMadePackage(packed, &result->quiz, &result->source, error)) return false;
  const QuizSource& source = result->source;
  result->arch.clear();
  result->icon.clear();
  result->media.clear();
  // Every picture and clip lies in the questions, before the package.
  const size_t packageAt = at;
  std::string id;
  for (size_t from = 0;
       (from = Between(page, from, kMediaId, '"', &id)) != std::string::npos && from < packageAt;) {
    if ((from = Between(page, from, kDataOpen, '"', &data)) == std::string::npos ||
        !AddMedia(id, data, static_cast<int>(source.questions.size()), &result->media)) {
      *error = "picture or clip " + id + " of the page is damaged";
      return false;
    }
  }
  std::stable_sort(result->media.begin(), result->media.end(),
                   [](const MediaResource& a, const MediaResource& b) {
                     return a.question != b.question ? a.question < b.question : !a.reveal && b.reveal;
                   });
  return true;
}
