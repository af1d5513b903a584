// What the core answered to each call a test made, written down so that the
// WebAssembly build can be asked the same and answer the same, byte for
// byte (tests/web/replay_cases.mjs).
//
// When MORVI_CASE_TRANSCRIPT names a file, every recorded call adds one line
// to it: {"op":NAME,"in":[...],"out":[...]}, written exactly as JavaScript's
// JSON.stringify writes it, texts being Windows-1252 bytes read as their
// characters. Without it, recording does nothing. Calls on a game follow
// the "quiz" line that started it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A JSON array under construction.
class JsonList {
 public:
  JsonList& Int(long long value);
  JsonList& Bool(bool value) { return Int(value ? 1 : 0); }
  JsonList& Text(const std::string& bytes);  // Windows-1252
  JsonList& Text(const char* bytes) { return bytes == nullptr ? Null() : Text(std::string(bytes)); }
  JsonList& Null();
  JsonList& List(const JsonList& list);
  JsonList& Ints(const int32_t* values, int count);
  std::string Json() const { return "[" + items_ + "]"; }

 private:
  void Comma() {
    if (!items_.empty()) items_ += ',';
  }
  std::string items_;
};

bool RecordingCases();
void RecordCase(const char* op, const JsonList& in, const JsonList& out);

// Bytes as base64 text (with padding), as the page holds binary data.
std::string Base64(const std::vector<uint8_t>& bytes);
