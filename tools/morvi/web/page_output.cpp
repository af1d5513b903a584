/*
 * Builds the quiz page's bytes by splicing the quiz into the page template this program carries.
 * BuildQuizPage packs a source and prepares its media, and RemakeQuizPage packs a made quiz's
 * source after refusing clips browsers do not play. Both hand the packed blocks and the media to
 * WritePage. WritePage finds the template's six marks, loads the quiz back from the blocks to
 * render the header and questions, and writes each part in place of its mark.
 */
#include "web/page_output.h"

#include <algorithm>
#include <cstring>

#include "checking/quiz_session.h"
#include "common/resource_ids.h"
#include "exe/templates.h"
#include "media/clips.h"
#include "media/picture_structure.h"
#include "media/quiz_media.h"
#include "messages/messages.h"
#include "pack/package_reader.h"
#include "pack/packer.h"
#include "package/quiz_package.h"
#include "web/base64.h"
#include "web/html_text.h"
#include "web/page_marks.h"
#include "web/page_markup.h"
#include "web/page_names_output.h"

namespace {

// Where the quiz goes in the template, in this order: its title, its
// names, numbers and colours (page_names_output.h), its header and
// questions as the page shows them, its credits, and its package
// (page_marks.h).
constexpr char kTitleMark[] = "<!--MORVI-TITLE-->";
constexpr char kColoursMark[] = "<!--MORVI-COLOURS-->";
constexpr char kHeaderMark[] = "<!--MORVI-HEADER-->";
constexpr char kQuestionsMark[] = "<!--MORVI-QUESTIONS-->";
constexpr char kCreditsMark[] = "<!--MORVI-CREDITS-->";
constexpr char kQuizMark[] = "<!--MORVI-QUIZ-->";

// The page: the template with the quiz's parts where its marks are.
// Question pictures are in the questions; reveal pictures and clips are
// data, in question order.
bool WritePage(const PackedQuiz& packed, std::vector<MediaResource> media, std::vector<uint8_t>* page,
               std::string* error) {
  const TemplateBytes carried = QuizTemplate("web");
  // An empty template means the program carries no web page template.
  if (carried.size == 0) {
    *error = Say(Msg::kNoPageTemplate);
    return false;
  }
  const std::string_view pageTemplate(reinterpret_cast<const char*>(carried.bytes), carried.size);
  const char* const marks[] = {kTitleMark,     kColoursMark, kHeaderMark,
                               kQuestionsMark, kCreditsMark, kQuizMark};
  constexpr size_t kParts = sizeof marks / sizeof marks[0];
  size_t at[kParts];
  // Each mark must occur exactly once and after the one before it, so the single forward splicing
  // pass below works; otherwise the template has no place for the quiz.
  for (size_t i = 0; i < kParts; ++i) {
    at[i] = pageTemplate.find(marks[i]);
    if (at[i] == std::string_view::npos || (i > 0 && at[i] < at[i - 1]) ||
        pageTemplate.find(marks[i], at[i] + 1) != std::string_view::npos) {
      *error = Say(Msg::kPageTemplateNoPlace);
      return false;
    }
  }
  // The header and questions come from the quiz as loaded from the packed blocks, which is the
  // quiz the player sees.
  Quiz quiz;
  PackedQuizBlocks blocks(packed);
  if (!LoadQuizBlocks(quiz, blocks).ok) {
    *error = Say(Msg::kPackedDoesNotLoad);
    return false;
  }
  const QuizSession session(quiz);
  // Question pictures come first, then reveal pictures, each in question order. The sort is
  // stable, so items with equal keys keep their order. For example, q2 reveal, q1, q3 reveal, q2
  // becomes q1, q2, q2 reveal, q3 reveal.
  std::stable_sort(media.begin(), media.end(), [](const MediaResource& a, const MediaResource& b) {
    return a.reveal != b.reveal ? b.reveal : a.question < b.question;
  });

  std::string data = BlocksOpen();
  std::vector<uint8_t> bytes;
  // The sizes go space-separated into data-blocks, and the blocks' bytes go one after another into
  // a single base64 run. Blocks of 10, 0 and 25 bytes give "10 0 25" and 35 encoded bytes.
  for (int i = 0; i < kQuizBlockCount; ++i) {
    data += (i > 0 ? " " : "") + std::to_string(packed.blocks[i].size());
    bytes.insert(bytes.end(), packed.blocks[i].begin(), packed.blocks[i].end());
  }
  data += "\">";
  AppendBase64(bytes, &data);
  data += kBlocksClose;
  const std::string parts[kParts] = {*quiz.title != '\0' ? Html(quiz.title) : kUntitled,
                                     PageNamesHtml(quiz),
                                     HeaderHtml(quiz, session),
                                     QuestionsHtml(quiz, session, media),
                                     Html(quiz.creditsText),
                                     data};
  page->clear();
  // This reserves room for the template and every part, a little more than needed because the
  // marks themselves are not copied.
  size_t size = pageTemplate.size();
  for (const std::string& part : parts) size += part.size();
  page->reserve(size);
  const auto append = [page](std::string_view part) { page->insert(page->end(), part.begin(), part.end()); };
  size_t from = 0;
  // The at positions ascend, so from never passes at[i]. Each mark's text is skipped, not copied.
  for (size_t i = 0; i < kParts; ++i) {
    append(pageTemplate.substr(from, at[i] - from));
    append(parts[i]);
    from = at[i] + std::strlen(marks[i]);
  }
  append(pageTemplate.substr(from));
  return true;
}

}  // namespace

bool BuildQuizPage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* page,
                   std::string* error) {
  PackedQuiz packed;
  if (!PackQuiz(quiz, false, &packed, error)) return false;
  std::vector<MediaResource> media;
  const PictureHandling handling = options.keepPictures ? PictureHandling::kKept : PictureHandling::kFitted;
  if (!PrepareMedia(quiz, handling, &media, error, ClipPlayer::kBrowser, options.pictureCache)) return false;
  return WritePage(packed, std::move(media), page, error);
}

bool RemakeQuizPage(const MadeQuiz& quiz, const BuildOptions&, std::vector<uint8_t>* page,
                    std::string* error) {
  // Every item that is not a known picture must be a clip that browsers play. The first one that
  // is not ends the remake, and the error names its question and format.
  for (const MediaResource& item : quiz.media) {
    std::string why;
    if (SniffPictureFormat(item.bytes) == PictureFormat::kUnknown && !ClipPlaysInBrowsers(item.bytes, &why)) {
      *error = Say(Msg::kAbout,
                   {{"what", Say(Msg::kQuestionKey,
                                 {{"question", item.question}, {"key", "clip (" + MediaFormat(item) + ")"}})},
                    {"message", why}});
      return false;
    }
  }
  PackedQuiz packed;
  if (!PackQuiz(quiz.source, false, &packed, error)) return false;
  // WritePage takes media by value and sorts that copy, so quiz.media is left as it was.
  return WritePage(packed, quiz.media, page, error);
}
