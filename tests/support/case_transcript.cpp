#include "support/case_transcript.h"

#include <cstdio>
#include <cstdlib>

#include "base/cp1252.h"

namespace {

std::FILE* Transcript() {
  static std::FILE* file = [] {
    const char* path = std::getenv("MORVI_CASE_TRANSCRIPT");
    return path != nullptr && *path != '\0' ? std::fopen(path, "wb") : nullptr;
  }();
  return file;
}

// A JSON string as JSON.stringify writes it: only the quote, the backslash
// and the controls below 0x20 escaped, the short escapes where they exist.
std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (b < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", b);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace

JsonList& JsonList::Int(long long value) {
  Comma();
  items_ += std::to_string(value);
  return *this;
}

JsonList& JsonList::Text(const std::string& bytes) {
  Comma();
  items_ += JsonString(Cp1252ToUtf8(bytes));
  return *this;
}

JsonList& JsonList::Null() {
  Comma();
  items_ += "null";
  return *this;
}

JsonList& JsonList::List(const JsonList& list) {
  Comma();
  items_ += list.Json();
  return *this;
}

JsonList& JsonList::Ints(const int32_t* values, int count) {
  JsonList list;
  for (int i = 0; i < count; ++i) list.Int(values[i]);
  return List(list);
}

bool RecordingCases() { return Transcript() != nullptr; }

void RecordCase(const char* op, const JsonList& in, const JsonList& out) {
  std::FILE* file = Transcript();
  if (file == nullptr) return;
  const std::string line =
      "{\"op\":" + JsonString(op) + ",\"in\":" + in.Json() + ",\"out\":" + out.Json() + "}\n";
  std::fwrite(line.data(), 1, line.size(), file);
  std::fflush(file);
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[n >> 18 & 63];
    out += kDigits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}
