#include "web/page_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/resource_ids.h"
#include "exe/templates.h"
#include "media/clips.h"
#include "media/picture_fitting.h"
#include "media/quiz_media.h"
#include "pack/package_reader.h"
#include "pack/packer.h"
#include "package/quiz_package.h"

namespace {

// Where the quiz goes in the template, and how it is held (web/page.js).
constexpr char kQuizMark[] = "<!--MORVI-QUIZ-->";
constexpr char kBlocksOpen[] = "<script type=\"application/octet-stream\" id=\"morvi-quiz\" data-blocks=\"";
constexpr char kMediaOpen[] = "<script type=\"application/octet-stream\" data-media=\"";
constexpr char kTypeOpen[] = "\" data-type=\"";
constexpr char kClose[] = "</script>";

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

// The page: the template with the blocks and the media where the quiz
// goes, the media in question order, question pictures and clips first.
bool WritePage(const PackedQuiz& packed, QuizMode mode, std::vector<MediaResource> media,
               std::vector<uint8_t>* page, std::string* error) {
  const TemplateBytes carried = QuizTemplate("web");
  if (carried.size == 0) {
    *error = "this morvi carries no quiz page template";
    return false;
  }
  const std::string_view pageTemplate(reinterpret_cast<const char*>(carried.bytes), carried.size);
  const size_t mark = pageTemplate.find(kQuizMark);
  if (mark == std::string_view::npos || pageTemplate.find(kQuizMark, mark + 1) != std::string_view::npos) {
    *error = "the quiz page template is damaged: it has no single place for the quiz";
    return false;
  }
  std::string quiz = kBlocksOpen;
  std::vector<uint8_t> blocks;
  for (int i = 0; i < kQuizBlockCount; ++i) {
    quiz += (i > 0 ? " " : "") + std::to_string(packed.blocks[i].size());
    blocks.insert(blocks.end(), packed.blocks[i].begin(), packed.blocks[i].end());
  }
  quiz += "\">";
  AppendBase64(blocks, &quiz);
  quiz += kClose;
  std::stable_sort(media.begin(), media.end(), [](const MediaResource& a, const MediaResource& b) {
    return a.reveal != b.reveal ? b.reveal : a.question < b.question;
  });
  for (const MediaResource& item : media) {
    const PictureFormat picture = SniffPictureFormat(item.bytes);
    const std::string type = picture != PictureFormat::kUnknown
                                 ? PictureMimeType(picture)
                                 : ClipMimeType(item.bytes, mode == QuizMode::kVideo);
    quiz += "\n" + std::string(kMediaOpen) + std::to_string(MediaResourceId(item)) + kTypeOpen + type + "\">";
    AppendBase64(item.bytes, &quiz);
    quiz += kClose;
  }
  page->clear();
  page->reserve(pageTemplate.size() + quiz.size());
  page->insert(page->end(), pageTemplate.begin(), pageTemplate.begin() + static_cast<long>(mark));
  page->insert(page->end(), quiz.begin(), quiz.end());
  page->insert(page->end(), pageTemplate.begin() + static_cast<long>(mark + std::strlen(kQuizMark)),
               pageTemplate.end());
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

}  // namespace

bool BuildQuizPage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* page,
                   std::string* error) {
  PackedQuiz packed;
  if (!PackQuiz(quiz, false, &packed, error)) return false;
  std::vector<MediaResource> media;
  const PictureHandling handling = options.keepPictures ? PictureHandling::kKept : PictureHandling::kFitted;
  if (!PrepareMedia(quiz, handling, &media, error, ClipPlayer::kBrowser)) return false;
  return WritePage(packed, quiz.mode, std::move(media), page, error);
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
  return WritePage(packed, quiz.source.mode, quiz.media, page, error);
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
  auto from = blocks.begin();
  for (int i = 0; i < kQuizBlockCount; ++i) {
    packed.blocks[i].assign(from, from + static_cast<long>(size[i]));
    from += static_cast<long>(size[i]);
  }
  PackedQuizBlocks loaderBlocks(packed);
  const QuizLoadResult loaded = LoadQuizBlocks(result->quiz, loaderBlocks);
  if (!loaded.ok) {
    *error = "its quiz package does not load (block " + std::to_string(loaded.failedBlock) + ")";
    return false;
  }
  QuizSource& source = result->source;
  const int unread = ReadPackedSource(packed, &source);
  if (unread >= 0) {
    *error = "its quiz package does not hold what its block " + std::to_string(unread) + " must";
    return false;
  }
  result->arch.clear();
  result->icon.clear();
  result->media.clear();
  std::string id, type;
  while ((at = Between(page, at, kMediaOpen, '"', &id)) != std::string::npos) {
    if (page.compare(at - 1, std::strlen(kTypeOpen), kTypeOpen) != 0 ||
        (at = Between(page, at - 1, kTypeOpen, '"', &type)) == std::string::npos ||
        (at = Between(page, at, ">", '<', &data)) == std::string::npos) {
      *error = "a picture or clip of the page is damaged";
      return false;
    }
    MediaResource item;
    const int number = std::atoi(id.c_str());
    item.reveal = number >= RevealPictureResourceId(1);
    item.question = number - (item.reveal ? RevealPictureResourceId(0) : PictureResourceId(0));
    if (item.question < 1 || item.question > static_cast<int>(source.questions.size()) ||
        !DecodeBase64(data, &item.bytes) || MediaResourceId(item) != number) {
      *error = "picture or clip " + id + " of the page is damaged";
      return false;
    }
    // As an executable would store it: PNG pictures plain, the rest
    // scrambled.
    item.scrambled = SniffPictureFormat(item.bytes) != PictureFormat::kPng;
    result->media.push_back(std::move(item));
  }
  std::stable_sort(result->media.begin(), result->media.end(),
                   [](const MediaResource& a, const MediaResource& b) {
                     return a.question != b.question ? a.question < b.question : !a.reveal && b.reveal;
                   });
  return true;
}
