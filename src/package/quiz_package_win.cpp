#include "package/quiz_package_win.h"

#include <windows.h>

#include <cstdlib>

#include "common/interface_texts.h"
#include "common/resource_ids.h"

namespace {

void* StandardAllocate(size_t size) { return std::malloc(size); }
void StandardRelease(void* block) { std::free(block); }
void ShowOutOfMemory() { MessageBoxA(nullptr, kOutOfMemoryText, "information", MB_OK); }

class ResourceBlocks : public StoredBlocks {
 public:
  void Fetch(int index, const uint8_t** bytes, uint32_t* size) override {
    *bytes = nullptr;
    *size = 0;
    if (index == 0) {
      *bytes = quizBlock0;
      *size = kLinkBlockSize;
      return;
    }
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(index == 1 ? MORVI_QUIZ_BLOCK1 : MORVI_QUIZ_BLOCK2),
                                kQuizBlockType);
    if (found == nullptr) return;
    loaded_ = LoadResource(nullptr, found);
    if (loaded_ == nullptr) return;
    const void* data = LockResource(loaded_);
    if (data == nullptr) return;
    *bytes = static_cast<const uint8_t*>(data);
    *size = SizeofResource(nullptr, found);
  }

  void Release(int index) override {
    if (index > 0 && loaded_ != nullptr) FreeResource(loaded_);
    loaded_ = nullptr;
  }

  const LzwMemory& Memory() const override { return kQuizPackageMemory; }

 private:
  HGLOBAL loaded_ = nullptr;
};

}  // namespace

const LzwMemory kQuizPackageMemory = {StandardAllocate, StandardRelease, ShowOutOfMemory};

bool LoadQuizPackage(Quiz& quiz) {
  ResourceBlocks blocks;
  const QuizLoadResult result = LoadQuizBlocks(quiz, blocks);
  if (!result.ok) MessageBoxA(nullptr, kLoadFailedText, "Morvi", MB_OK);
  return result.colourRead;
}
