#include "pack/packer.h"

#include <algorithm>

#include "messages/messages.h"
#include "pack/lzw_encoder.h"
#include "package/hidden_form.h"
#include "package/lzw_decoder.h"
#include "package/quiz.h"
#include "package/quiz_package.h"

namespace {

void AddText(std::vector<uint8_t>* out, const std::string& text) {
  out->insert(out->end(), text.begin(), text.end());
  out->push_back('|');
}

// The stored form of one block, read back as the loader would read it, at
// the given key position: true when it unpacks to content (and, enciphered,
// only after deciphering).
bool ReadsBack(const std::vector<uint8_t>& stored, const std::vector<uint8_t>& content, bool plain,
               CipherKey key) {
  std::vector<uint8_t> work = stored;
  LzwOutput out;
  if (!plain) {
    if (LzwDecode(work.data(), static_cast<uint32_t>(work.size()), &out) == kLzwOk) {
      LzwFreeOutput(&out);
      return false;  // would be taken as stored and never deciphered
    }
  }
  if (UnpackStoredBlock(work.data(), static_cast<uint32_t>(work.size()), key, &out) != kLzwOk) {
    return false;
  }
  const bool same = out.size == content.size() && std::equal(content.begin(), content.end(), out.bytes);
  LzwFreeOutput(&out);
  return same;
}

// before: the stored bytes of the blocks before this one. The last block
// ends with the package's CRC (quiz_package.h) after its code stream.
bool PackBlock(int index, const std::vector<uint8_t>& content, bool plain, CipherKey* key,
               const std::vector<uint8_t>& before, std::vector<uint8_t>* stored, std::string* error) {
  const std::string name = Say(Msg::kBlockName, {{"value", index}});
  if (content.size() > kLzwMaxUnpacked) {
    *error =
        Say(Msg::kBlockTooLarge, {{"what", name}, {"value", content.size()}, {"limit", kLzwMaxUnpacked}});
    return false;
  }
  const uint32_t room = kLzwMaxPacked - (index == kQuizBlockCount - 1 ? kPackageCheckSize : 0);
  // An enciphered block that happens to unpack as stored would be read as
  // plain: vary the encoding (extra resets; for block 0 also its filler)
  // until it reads back right. One or two tries are the rule.
  for (int variant = 0; variant < 512; ++variant) {
    const int resets = index == 0 ? variant / 256 : variant;
    *stored = LzwEncode(content.data(), content.size(), resets);
    if (index == 0) {
      if (stored->size() > kLinkBlockSize) {
        if (variant == 0) {
          *error =
              Say(Msg::kBlock0Packs, {{"what", name}, {"value", stored->size()}, {"limit", kLinkBlockSize}});
          return false;
        }
        continue;
      }
      stored->resize(kLinkBlockSize, static_cast<uint8_t>(variant % 256));
    } else if (stored->size() > room) {
      *error = Say(Msg::kBlockPacks, {{"what", name}, {"value", stored->size()}, {"limit", room}});
      return false;
    }
    const CipherKey start = *key;
    if (!plain) key->Apply(stored->data(), stored->size());
    if (index == kQuizBlockCount - 1) {
      const uint32_t crc =
          PackageCrc(PackageCrc(0, before.data(), before.size()), stored->data(), stored->size());
      for (uint32_t i = 0; i < kPackageCheckSize; ++i) stored->push_back(static_cast<uint8_t>(crc >> 8 * i));
    }
    if (ReadsBack(*stored, content, plain, start)) return true;
    *key = start;
  }
  *error = Say(Msg::kBlockNotEnciphered, {{"what", name}});
  return false;
}

}  // namespace

std::vector<uint8_t> LinkBlockContent(const QuizSource& quiz) {
  std::vector<uint8_t> out = {0, 0};
  AddText(&out, quiz.link);
  AddText(&out, quiz.credits);
  return out;
}

std::vector<uint8_t> QuizBlockContent(const QuizSource& quiz) {
  std::vector<uint8_t> out = {kCheckedPackageMark, static_cast<uint8_t>(static_cast<int>(quiz.mode) + 1),
                              static_cast<uint8_t>(quiz.questions.size()),
                              static_cast<uint8_t>(quiz.answersPerQuestion)};
  for (const std::string* text :
       {&quiz.title, &quiz.author, &quiz.description, &quiz.labels[0], &quiz.labels[1]}) {
    AddText(&out, *text);
  }
  for (const QuizQuestion& question : quiz.questions) {
    AddText(&out, question.answer);
    if (quiz.answersPerQuestion == 2) AddText(&out, question.secondAnswer);
    AddText(&out, question.text);
  }
  out.push_back(static_cast<uint8_t>(quiz.questionType));
  const int extraTexts = ExtraTextsPerQuestion(quiz.questionType);
  if (extraTexts > 0) {
    for (const QuizQuestion& question : quiz.questions) {
      AddText(&out, question.extra);
      if (extraTexts == 2) AddText(&out, question.extra2);
    }
  }
  out.insert(out.end(), quiz.pageColour, quiz.pageColour + kColourChannels);
  return out;
}

std::vector<uint8_t> RewardBlockContent(const QuizSource& quiz) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < quiz.questions.size(); ++i) {
    if (i < quiz.rewards.size()) out.insert(out.end(), quiz.rewards[i].begin(), quiz.rewards[i].end());
    out.push_back('\r');
    out.push_back('\n');
  }
  // A code stream always unpacks to at least one byte: a quiz without
  // questions still gets one (ignored) empty line.
  if (out.empty()) out = {'\r', '\n'};
  return out;
}

bool PackQuiz(const QuizSource& quiz, bool plain, PackedQuiz* packed, std::string* error) {
  const std::vector<uint8_t> contents[kQuizBlockCount] = {LinkBlockContent(quiz), QuizBlockContent(quiz),
                                                          RewardBlockContent(quiz)};
  CipherKey key;
  std::vector<uint8_t> before;
  for (int index = 0; index < kQuizBlockCount; ++index) {
    if (!PackBlock(index, contents[index], plain, &key, before, &packed->blocks[index], error)) return false;
    before.insert(before.end(), packed->blocks[index].begin(), packed->blocks[index].end());
  }
  // The whole package once more through the loader itself.
  Quiz loaded;
  PackedQuizBlocks blocks(*packed);
  if (!LoadQuizBlocks(loaded, blocks).ok) {
    *error = Say(Msg::kPackedDoesNotLoad);
    return false;
  }
  return true;
}
