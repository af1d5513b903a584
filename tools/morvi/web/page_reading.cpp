// A quiz page read back (page_output.h): its package, and its pictures and
// clips as page_marks.h says they are carried.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/resource_ids.h"
#include "media/picture_structure.h"
#include "media/quiz_media.h"
#include "messages/messages.h"
#include "pack/package_reader.h"
#include "web/base64.h"
#include "web/page_marks.h"
#include "web/page_output.h"

namespace {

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

bool ReadQuizPage(const std::vector<uint8_t>& bytes, MadeQuiz* result, std::string* error) {
  const std::string page(bytes.begin(), bytes.end());
  std::string sizes, data;
  size_t at = Between(page, 0, BlocksOpen().c_str(), '"', &sizes);
  if (at == std::string::npos || page.compare(at, 1, ">") != 0 ||
      (at = Between(page, at, ">", '<', &data)) == std::string::npos) {
    *error = Say(Msg::kNotQuizPage);
    return false;
  }
  std::vector<uint8_t> blocks;
  unsigned long size[kQuizBlockCount] = {};
  char more = '\0';
  if (std::sscanf(sizes.c_str(), "%lu %lu %lu%c", &size[0], &size[1], &size[2], &more) != 3 ||
      !DecodeBase64(data, &blocks) || size[0] + size[1] + size[2] != blocks.size()) {
    *error = Say(Msg::kPagePackageDamaged);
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
      *error = Say(Msg::kPageMediaDamaged, {{"value", id}});
      return false;
    }
  }
  std::stable_sort(result->media.begin(), result->media.end(),
                   [](const MediaResource& a, const MediaResource& b) {
                     return a.question != b.question ? a.question < b.question : !a.reveal && b.reveal;
                   });
  return true;
}
