// The page's core as its script drives it (src/web/web_core.h): three
// stored blocks (each behind a two-byte length, after one byte that is not
// read, as quiz_blocks_fuzz takes them, so its seeds serve) loaded, the
// rest of the input restored as saved answers and typed into every answer
// field, each field made and judged, F1 in each, the Hide box's passes,
// and everything the page reads back.
#include <cstdint>
#include <cstring>
#include <vector>

#include "web/web_core.h"

namespace {

void CheckTerminated(const char* text, size_t room) {
  if (std::memchr(text, 0, room) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ++data;
  --size;
  uint32_t sizes[3] = {};
  std::vector<uint8_t> blocks;
  for (uint32_t& length : sizes) {
    length = size >= 2 ? (data[0] | data[1] << 8) : 0;
    if (size >= 2) {
      data += 2;
      size -= 2;
    }
    if (length > size) length = static_cast<uint32_t>(size);
    blocks.insert(blocks.end(), data, data + length);
    data += length;
    size -= length;
  }
  MorviGame* game = morvi_new();
  if (game == nullptr) return 0;
  uint8_t* scratch = morvi_scratch(game, static_cast<uint32_t>(blocks.size()) + 1);
  if (!blocks.empty()) std::memcpy(scratch, blocks.data(), blocks.size());
  morvi_load(game, scratch, sizes[0], sizes[1], sizes[2]);
  const int count = morvi_question_count(game);
  const int fields = morvi_field_count(game);
  if (count < 0 || fields < 0 || fields > 2 * 96) __builtin_trap();

  // The rest of the input as saved answers, then as typed text.
  morvi_restore(game, data, static_cast<uint32_t>(size));
  const size_t typedSize = size < 300 ? size : 300;
  std::vector<char> typed(data, data + typedSize);
  typed.push_back('\0');
  for (int field = 0; field <= fields + 1; ++field) {
    morvi_make_field(game, field);
    CheckTerminated(morvi_typed(game, field), 260);
  }
  for (int field = 0; field <= fields + 1; ++field) {
    morvi_set_typed(game, field, typed.data());
    morvi_judge(game, field);
    const int32_t* plan = morvi_plan_fill(game, field, typed.data());
    if (plan[1] < 0 || plan[1] > fields || plan[2] < 0 || plan[2] > fields) __builtin_trap();
    CheckTerminated(morvi_verdict_text(morvi_verdict(game, field)), 32);
    const int32_t* fill = morvi_fill(game, field);
    if (fill[1] < 0 || fill[1] > fields) __builtin_trap();
  }
  for (int checked : {1, 0, 1}) {
    morvi_set_hide_box(game, checked);
    morvi_apply_hide_box(game);
  }
  for (int q = -1; q <= count; ++q) {
    morvi_question_state(game, q);
    CheckTerminated(morvi_reveal_text(game, q), 260);
    CheckTerminated(morvi_question_text(game, q), 260);
  }
  const int score = morvi_score(game);
  if (score < 0 || score > count) __builtin_trap();
  CheckTerminated(morvi_reward_code(game, score), 260);
  CheckTerminated(morvi_score_text(game), 32);
  morvi_saved_answers(game);
  if (morvi_saved_size(game) > static_cast<uint32_t>(fields) * 261) __builtin_trap();
  morvi_free(game);
  return 0;
}
