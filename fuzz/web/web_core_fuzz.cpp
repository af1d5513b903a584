// The page's core as its script drives it: three stored blocks (each behind
// a two-byte length, after one byte that is not read, as quiz_blocks_fuzz
// takes them, so its seeds serve) loaded, then the rest of the input typed
// into every answer field, F1 in each, both hiding passes, and the input
// read back as saved answers.
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
uint8_t* morvi_scratch(uint32_t size);
int32_t morvi_load(const uint8_t* bytes, uint32_t size0, uint32_t size1, uint32_t size2);
int32_t morvi_field_count();
const int32_t* morvi_judge(int32_t field, const char* typed, const char* other);
const int32_t* morvi_plan_fill(int32_t field, const char* text);
const int32_t* morvi_apply_hiding(int32_t hide);
int32_t morvi_score();
const char* morvi_reward_code(int32_t score);
void morvi_saved_clear();
void morvi_saved_add(const char* text);
void morvi_restore_begin(const uint8_t* data, uint32_t size);
const char* morvi_restore_next();
}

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
  uint8_t* scratch = morvi_scratch(static_cast<uint32_t>(blocks.size()) + 1);
  if (!blocks.empty()) std::memcpy(scratch, blocks.data(), blocks.size());
  morvi_load(scratch, sizes[0], sizes[1], sizes[2]);

  // The rest of the input as typed text, at most what a field holds.
  const size_t typedSize = size < 259 ? size : 259;
  std::vector<char> typed(data, data + typedSize);
  typed.push_back('\0');
  morvi_saved_clear();
  const int fields = morvi_field_count();
  for (int field = 0; field <= fields + 1; ++field) {
    morvi_judge(field, typed.data(), field % 2 == 0 ? typed.data() : nullptr);
    const int32_t* plan = morvi_plan_fill(field, typed.data());
    if (plan[1] < 0 || plan[1] > fields || plan[2] < 0 || plan[2] > fields) __builtin_trap();
    morvi_saved_add(typed.data());
  }
  for (int hide : {1, 0, 1}) morvi_apply_hiding(hide);
  const int score = morvi_score();
  if (score < 0 || score > fields) __builtin_trap();
  CheckTerminated(morvi_reward_code(score), 260);

  morvi_restore_begin(data, static_cast<uint32_t>(size));
  for (int field = 0; field <= fields; ++field) CheckTerminated(morvi_restore_next(), 86);
  return 0;
}
