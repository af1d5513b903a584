#include "page/page_layout.h"

#include <cstring>

#include "checking/grading.h"
#include "common/colours.h"
#include "common/control_ids.h"
#include "package/hidden_form.h"
#include "package/quiz.h"

int CountAnswerWords(const char* hiddenAnswer) {
  constexpr uint8_t kBlank = SwapNibbles(' '), kApostrophe = SwapNibbles('\''), kHyphen = SwapNibbles('-'),
                    kBang = SwapNibbles('!');
  int separators = 0;
  for (const char* p = hiddenAnswer; *p != '\0'; ++p) {
    const uint8_t b = static_cast<uint8_t>(*p);
    if (b == kBang) {
      if (p[1] == '\0') break;
      ++p;  // the protected character
    } else if (b == kBlank || b == kApostrophe || b == kHyphen) {
      ++separators;
    }
  }
  return separators + 1;
}

void WordCountHint(const char* hiddenAnswer, char* hint) {
  // At most 260 words: "en 260 mots" fits the 32 bytes with room to spare.
  const int words = CountAnswerWords(hiddenAnswer);
  char digits[12];
  int count = 0;
  for (int n = words; count == 0 || n > 0; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
  char* out = hint;
  for (const char* p = "en "; *p != '\0'; ++p) *out++ = *p;
  while (count > 0) *out++ = digits[--count];
  for (const char* p = words > 1 ? " mots" : " mot"; *p != '\0'; ++p) *out++ = *p;
  *out = '\0';
}

StaticLook LookOfStatic(int id, int answersPerQuestion, int questionCount) {
  const int fields = answersPerQuestion * questionCount;
  if ((id >= kNumberIdBase && id <= kNumberIdLast + fields) || id == kCaptionId ||
      (id >= kRevealIdBase + 1 && id <= kRevealIdBase + fields)) {
    return StaticLook::kOnPage;
  }
  if (id >= kVerdictIdBase + 1 && id <= kVerdictIdBase + fields) return StaticLook::kVerdict;
  if (id == kQuestionId) return StaticLook::kQuestion;
  return StaticLook::kDefault;
}

uint32_t TextColourOnPage(int red, int green) { return red <= 69 && green <= 69 ? kWhite : kBlack; }

VerdictLook LookOfVerdict(const char* verdict) {
  if (std::strcmp(verdict, kVerdictAnagram) == 0) return {kRed, VerdictBrush::kAnagram};
  if (std::strcmp(verdict, kVerdictRight) == 0) return {kGreen, VerdictBrush::kRight};
  if (std::strcmp(verdict, kVerdictWrong) == 0) return {kRed, VerdictBrush::kWrong};
  if (std::strcmp(verdict, kVerdictEmpty) == 0) return {0, VerdictBrush::kNone};
  return {kRed, VerdictBrush::kHint};
}

namespace {

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int VerticalScrollTarget(int code, const ScrollState& bar) {
  int target;
  switch (code) {
    case 0: target = bar.position - 310; break;       // SB_LINEUP
    case 1: target = bar.position + 310; break;       // SB_LINEDOWN
    case 2: target = bar.position - bar.page; break;  // SB_PAGEUP
    case 3: target = bar.position + bar.page; break;  // SB_PAGEDOWN
    case 5: target = bar.trackPosition; break;        // SB_THUMBTRACK
    case 6: target = 0; break;                        // SB_TOP
    case 7: target = bar.max; break;                  // SB_BOTTOM
    case kScrollWheelDown: target = bar.position + 50; break;
    case kScrollWheelUp: target = bar.position - 50; break;
    default: target = bar.position; break;
  }
  return Clamp(target, bar.min, bar.max);
}

int HorizontalScrollTarget(int code, const ScrollState& bar) {
  int target;
  switch (code) {
    case 0: target = bar.position - 1; break;         // SB_LINELEFT
    case 1: target = bar.position + 1; break;         // SB_LINERIGHT
    case 2: target = bar.position - bar.page; break;  // SB_PAGELEFT
    case 3: target = bar.position + bar.page; break;  // SB_PAGERIGHT
    case 5: target = bar.trackPosition; break;        // SB_THUMBTRACK
    default: target = bar.position; break;
  }
  return Clamp(target, bar.min, bar.max);
}

ViewTarget BringIntoView(int x, int y, int hpos, int vpos, int pageW, int pageH, int allowance) {
  const int px = x + 18, py = y;
  const bool inView =
      hpos <= px + 130 && px + 130 <= hpos + pageW - 15 && vpos <= py && py <= vpos + pageH - 15;
  if (inView) return {false, hpos, vpos};
  return {true, px - 130, py - allowance - 15};
}

int FocusAllowance(const int32_t* pictureRowHeights, int question) {
  if (question < 0) return 0;
  const int height = pictureRowHeights[question / kPictureRowSize];
  return height > 0 ? height + 10 : 0;
}

ScrollPosition ScrollAfterFocusWalk(const FocusStop* stops, int count, ScrollPosition start, int pageW,
                                    int pageH, int maxH, int maxV) {
  ScrollPosition at = start;
  for (int i = 0; i < count; ++i) {
    const ViewTarget target =
        BringIntoView(stops[i].x, stops[i].y, at.horizontal, at.vertical, pageW, pageH, stops[i].allowance);
    if (!target.scroll) continue;
    at = {Clamp(target.horizontal, 0, maxH < 0 ? 0 : maxH), Clamp(target.vertical, 0, maxV < 0 ? 0 : maxV)};
  }
  return at;
}
