#include "checking/platform_attempt.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "package/hidden_form.h"

namespace {

constexpr char kKeptMark[] = "M1";
constexpr size_t kKeptMarkSize = sizeof kKeptMark - 1;
constexpr char kFieldMark = '|';
constexpr char kFieldEnd = ':';
constexpr char kLeftOutMark = '!';
constexpr char kEscape = '~';
constexpr int kBitsPerChar = 6;
constexpr char kBitChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kHexDigits[] = "0123456789ABCDEF";

int FieldCountOf(const Quiz& quiz) { return quiz.questionCount * quiz.answersPerQuestion; }
size_t BitCharsFor(int fieldCount) {
  return static_cast<size_t>((fieldCount + kBitsPerChar - 1) / kBitsPerChar);
}

bool KeptAsItIs(uint8_t b) { return b >= 0x20 && b <= 0x7E && std::strchr("~|!\"'\\<>&", b) == nullptr; }

size_t EscapedSize(const char* text) {
  size_t size = 0;
  for (const char* c = text; *c != '\0'; ++c) size += KeptAsItIs(static_cast<uint8_t>(*c)) ? 1 : 3;
  return size;
}

// Writes flags[1 .. fieldCount] as bit characters at out.
char* PutBits(const bool* flags, int fieldCount, char* out) {
  for (size_t i = 0; i < BitCharsFor(fieldCount); ++i) {
    int value = 0;
    for (int bit = 0; bit < kBitsPerChar; ++bit) {
      const int field = static_cast<int>(i) * kBitsPerChar + bit + 1;
      if (field <= fieldCount && flags[field]) value |= 1 << bit;
    }
    *out++ = kBitChars[value];
  }
  return out;
}

// Reads fieldCount bits into flags[1 ..]; the text after them, or null.
const char* GetBits(const char* at, int fieldCount, bool* flags) {
  for (size_t i = 0; i < BitCharsFor(fieldCount); ++i) {
    if (at[i] == '\0') return nullptr;
    const char* found = std::strchr(kBitChars, at[i]);
    if (found == nullptr) return nullptr;
    const int value = static_cast<int>(found - kBitChars);
    for (int bit = 0; bit < kBitsPerChar; ++bit) {
      const int field = static_cast<int>(i) * kBitsPerChar + bit + 1;
      if (field <= fieldCount) flags[field] = (value >> bit & 1) != 0;
    }
  }
  return at + BitCharsFor(fieldCount);
}

int HexValue(char c) {
  const char* found = c != '\0' ? std::strchr(kHexDigits, c) : nullptr;
  return found != nullptr ? static_cast<int>(found - kHexDigits) : -1;
}

// The accepted answer of field f, as a pupil would type it: its hidden
// form read back (upper case, as it is held).
void AcceptedText(const Quiz& quiz, int field, char* out) {
  const FieldOwner owner = OwnerOfField(field, quiz.answersPerQuestion, quiz.questionCount);
  const AnswerNode* node = owner.question >= 0 ? AnswerAt(quiz.answers, owner.question) : nullptr;
  out[0] = '\0';
  if (node == nullptr) return;
  const char* hidden = owner.answer == 1 ? node->answer : node->secondAnswer;
  size_t i = 0;
  for (; hidden[i] != '\0' && i < kTypedAnswerMax; ++i) {
    out[i] = static_cast<char>(UnswapNibbles(static_cast<uint8_t>(hidden[i])));
  }
  out[i] = '\0';
}

}  // namespace

int ScorePercent(int score, int questionCount) {
  if (questionCount <= 0 || score <= 0) return 0;
  return score >= questionCount ? 100 : score * 100 / questionCount;
}

AttemptOutcome OutcomeOf(int score, int questionCount, bool allSolved, double mastery,
                         bool declaredFinished) {
  AttemptOutcome outcome;
  outcome.completed = allSolved || declaredFinished;
  if (mastery >= 0) {
    // Compared exactly: 2 of 3 right reaches a mastery of 66.67.
    const bool reached = questionCount > 0 && score * 100.0 >= mastery * questionCount;
    if (reached)
      outcome.success = Success::kPassed;
    else if (declaredFinished)
      outcome.success = Success::kFailed;
  }
  return outcome;
}

AnswerResult ResultOf(Verdict verdict) {
  if (verdict == Verdict::kEmpty) return AnswerResult::kNone;
  return verdict == Verdict::kRight ? AnswerResult::kCorrect : AnswerResult::kWrong;
}

void AnswerRecordId(int field, int answersPerQuestion, int questionCount, char* id) {
  const FieldOwner owner = OwnerOfField(field, answersPerQuestion, questionCount);
  if (owner.question < 0) {
    id[0] = '\0';
    return;
  }
  std::snprintf(id, kAnswerRecordIdSize, "q%d%s", owner.question + 1, owner.answer == 2 ? "b" : "");
}

void RecentFields::Touch(int field) {
  if (field < 1 || field > kMaxAnswerFields) return;
  int at = 0;
  while (at < count_ && fields_[at] != field) ++at;
  if (at == count_ && count_ < kMaxAnswerFields) ++count_;
  if (at == kMaxAnswerFields) at = kMaxAnswerFields - 1;
  for (int i = at; i > 0; --i) fields_[i] = fields_[i - 1];
  fields_[0] = field;
}

size_t EncodeKeptAnswers(const QuizSession& session, const RecentFields& recent, bool declaredFinished,
                         size_t limit, char* text, int* leftOut) {
  const Quiz& quiz = session.QuizPlayed();
  const int fieldCount = session.FieldCount();
  bool right[kMaxAnswerFields + 1] = {};
  for (int f = 1; f <= fieldCount; ++f) right[f] = session.FieldShown(f) && session.IsRight(f);

  // The candidates in the order they are kept: texts that are not right,
  // newest first, then the right fields' own spelling.
  int order[2 * kMaxAnswerFields];
  int orderCount = 0;
  bool listed[kMaxAnswerFields + 1] = {};
  auto add = [&](int f, bool rightPass) {
    if (f < 1 || f > fieldCount || listed[f] || !session.FieldShown(f) || right[f] != rightPass) return;
    if (session.Typed(f)[0] == '\0') return;
    if (rightPass) {
      char accepted[kTextSize];
      AcceptedText(quiz, f, accepted);
      if (std::strcmp(accepted, session.Typed(f)) == 0) return;
    }
    listed[f] = true;
    order[orderCount++] = f;
  };
  for (bool rightPass : {false, true}) {
    for (int i = 0; i < recent.Count(); ++i) add(recent.At(i), rightPass);
    for (int f = 1; f <= fieldCount; ++f) add(f, rightPass);
  }

  char* out = text;
  std::memcpy(out, kKeptMark, kKeptMarkSize);
  out += kKeptMarkSize;
  *out++ = declaredFinished ? '1' : '0';
  out = PutBits(right, fieldCount, out);
  // The room a list of left-out fields would take is kept free throughout.
  const size_t reserve = 1 + BitCharsFor(fieldCount);
  // Once a text does not fit, none after it is kept: those kept are always
  // the newest.
  bool dropped[kMaxAnswerFields + 1] = {};
  int droppedCount = 0;
  bool full = false;
  for (int i = 0; i < orderCount; ++i) {
    const int f = order[i];
    char number[8];
    const int numberSize = std::snprintf(number, sizeof number, "%d", f);
    const size_t size = 1 + static_cast<size_t>(numberSize) + 1 + EscapedSize(session.Typed(f));
    full = full || static_cast<size_t>(out - text) + size + reserve > limit;
    if (full) {
      if (!right[f]) {
        dropped[f] = true;
        ++droppedCount;
      }
      continue;
    }
    *out++ = kFieldMark;
    std::memcpy(out, number, static_cast<size_t>(numberSize));
    out += numberSize;
    *out++ = kFieldEnd;
    for (const char* c = session.Typed(f); *c != '\0'; ++c) {
      const uint8_t b = static_cast<uint8_t>(*c);
      if (KeptAsItIs(b)) {
        *out++ = *c;
      } else {
        *out++ = kEscape;
        *out++ = kHexDigits[b >> 4];
        *out++ = kHexDigits[b & 0xF];
      }
    }
  }
  if (droppedCount > 0) {
    *out++ = kLeftOutMark;
    out = PutBits(dropped, fieldCount, out);
  }
  *out = '\0';
  if (leftOut != nullptr) *leftOut = droppedCount;
  return static_cast<size_t>(out - text);
}

void DecodeKeptAnswers(const Quiz& quiz, const char* text, KeptAnswers& kept) {
  kept.valid = false;
  kept.declaredFinished = false;
  kept.savedSize = 0;
  kept.recent.Clear();
  for (bool& b : kept.leftOut) b = false;
  const int fieldCount = FieldCountOf(quiz);
  if (text == nullptr || std::strncmp(text, kKeptMark, kKeptMarkSize) != 0) return;
  const char* at = text + kKeptMarkSize;
  if (*at != '0' && *at != '1') return;
  const bool declared = *at++ == '1';
  bool right[kMaxAnswerFields + 1] = {};
  at = GetBits(at, fieldCount, right);
  if (at == nullptr) return;

  char texts[kMaxAnswerFields + 1][kTypedAnswerMax + 1] = {};
  bool given[kMaxAnswerFields + 1] = {};
  int reversed[kMaxAnswerFields];
  int givenCount = 0;
  while (*at == kFieldMark) {
    ++at;
    int f = 0;
    while (*at >= '0' && *at <= '9' && f <= kMaxAnswerFields) f = f * 10 + (*at++ - '0');
    if (*at++ != kFieldEnd || f < 1 || f > fieldCount) return;
    size_t size = 0;
    while (*at != '\0' && *at != kFieldMark && *at != kLeftOutMark) {
      int b = static_cast<uint8_t>(*at++);
      if (b == kEscape) {
        const int high = HexValue(at[0]);
        const int low = high >= 0 ? HexValue(at[1]) : -1;
        if (low < 0) return;
        b = high << 4 | low;
        at += 2;
      }
      if (b != 0 && size < kTypedAnswerMax) texts[f][size++] = static_cast<char>(b);
    }
    texts[f][size] = '\0';
    if (!given[f]) reversed[givenCount++] = f;
    given[f] = true;
  }
  if (*at == kLeftOutMark) {
    at = GetBits(at + 1, fieldCount, kept.leftOut);
    if (at == nullptr) return;
  }
  if (*at != '\0') return;

  // Touched oldest first, so that the first kept ends up newest.
  for (int i = givenCount - 1; i >= 0; --i) kept.recent.Touch(reversed[i]);
  char* out = kept.saved;
  for (int f = 1; f <= fieldCount; ++f) {
    char accepted[kTextSize];
    const char* line = texts[f];
    if (!given[f] && right[f]) {
      AcceptedText(quiz, f, accepted);
      line = accepted;
    }
    const size_t size = std::strlen(line);
    std::memcpy(out, line, size);
    out += size;
    *out++ = '\r';
    *out++ = '\n';
  }
  kept.savedSize = static_cast<size_t>(out - kept.saved);
  kept.declaredFinished = declared;
  kept.valid = true;
}
