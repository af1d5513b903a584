#include "web/page_markup.h"

#include <cctype>
#include <cstring>

#include "checking/grading.h"
#include "common/interface_texts.h"
#include "common/resource_ids.h"
#include "images/picture_bytes.h"
#include "media/clips.h"
#include "media/picture_fitting.h"
#include "media/picture_structure.h"
#include "package/quiz_package.h"
#include "page/page_names.h"
#include "web/base64.h"
#include "web/html_text.h"
#include "web/page_marks.h"

namespace {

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
  *out += "<label class=\"answer-label\" for=\"" + std::string(kAnswerIdPrefix) + id + "\"" + hidden;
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
      *out += " <span class=\"" + std::string(kCaptionClass) + "\">" +
              (*label != '\0' ? Html(label) : std::string(kAnswerText) + std::to_string(answer)) + "</span>";
    }
  }
  *out += "</label><input class=\"" + std::string(kAnswerClass) + "\" id=\"" + kAnswerIdPrefix + id +
          "\" maxlength=\"" + std::to_string(kTypedAnswerMax) +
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
  *out += std::string("<div class=\"") + kPictureBoxClass + "\">";
  if (const MediaResource* picture = FindMedia(media, q + 1, false))
    image(*picture, "picture", "src", kPictureBox);
  if (const MediaResource* reveal = FindMedia(media, q + 1, true)) {
    image(*reveal, kRevealPictureClass, "data-src", rowHeight);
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
  *out += std::string("<div class=\"player-box") + (video ? "" : " audio") + "\"><" + element + " class=\"" +
          kClipClass + "\"" + (clip != nullptr ? MediaAttributes(*clip, quiz.quizMode, "data-src") : "") +
          " preload=\"none\" playsinline tabindex=\"-1\" aria-label=\"" + kClipText + k + "\"></" + element +
          ">";
  if (video) {
    *out += std::string("<span class=\"video-cover\" aria-hidden=\"true\"><span class=\"icon\">") +
            kPlayIcon + "</span> " + kVideoText + k + "</span>";
  }
  *out += "</div><div class=\"player-buttons\">";
  for (const char* name : {kPlayClass, kStopClass}) {
    const bool play = name == kPlayClass;
    *out += std::string("<button type=\"button\" class=\"") + name +
            "\"><span class=\"icon\" aria-hidden=\"true\">" + (play ? kPlayIcon : kStopIcon) + "</span> " +
            (play ? kPlayText : kStopText) + "<span class=\"visually-hidden\">" + kOfClipText + k +
            "</span></button>";
  }
  *out += "</div>";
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

}  // namespace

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
                    "<p class=\"score\"><span class=\"visually-hidden\">Score</span> <output id=\"" +
                    std::string(kScoreId) + "\">";
  out +=
      Html(score) + "</output></p>\n<p class=\"code\"><span id=\"code-label\">" +
      Html(Trimmed(kCodeLabelText)) + "</span> <output id=\"" + kCodeId +
      "\" aria-labelledby=\"code-label\">" + Html(session.RewardCode(0)) +
      "</output></p>\n</div>\n<div class=\"titles\">\n<h1 id=\"title\"" +
      (*quiz.title == '\0' ? " class=\"visually-hidden\">" + std::string(kUntitled)
                           : ">" + Html(quiz.title)) +
      "</h1>\n<p id=\"description\">" + Html(quiz.description) +
      "</p>\n</div>\n<div class=\"actions\">\n<label class=\"hide-box\" id=\"" + kHideBoxElementId + "\"" +
      (ShowsHideBox(quiz) ? "" : " hidden") + "><input type=\"checkbox\" id=\"" + kHideId +
      "\"> <span id=\"hide-text\">" + Html(kHideBoxText) + "</span></label>\n<button type=\"button\" id=\"" +
      kSaveId + "\">" + Html(kSaveText) + "</button>\n<button type=\"button\" id=\"" + kForgetId + "\">" +
      kForgetText + "</button>\n" +
      (fold ? std::string("<label class=\"whole\"><input type=\"checkbox\" id=\"whole\"> ") + kWholeText +
                  "</label>\n"
            : "") +
      "</div>\n<div class=\"author\">\n<a id=\"link\"" + (link.empty() ? " hidden" : "") +
      (target.empty() ? "" : " href=\"" + Html(target) + "\" target=\"_blank\" rel=\"noopener noreferrer\"") +
      ">" + Html(link) + "</a>\n<p><span id=\"by\">" + Html(kByText) + "</span> <span id=\"author\">" +
      Html(quiz.author) + "</span></p>\n</div>\n</header>";
  return out;
}

std::string QuestionsHtml(const Quiz& quiz, const QuizSession& session,
                          const std::vector<MediaResource>& media) {
  const QuizMode mode = quiz.quizMode;
  std::string out = std::string("<ol id=\"") + kQuestionsId + "\" class=\"" + kModeClassPrefix;
  out += IsPictureRowMode(mode) || mode == QuizMode::kText ? ModeName(mode) : kUnknownModeName;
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
    if (ShowsRevealField(quiz)) out += std::string("<p class=\"") + kRevealClass + "\" hidden></p>";
    out += "</li>";
  }
  return out + "\n</ol>";
}
