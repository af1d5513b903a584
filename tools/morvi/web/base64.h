// Base64 as the quiz page carries its package, pictures and clips: the
// standard alphabet, with its padding.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// bytes, appended to out.
void AppendBase64(const std::vector<uint8_t>& bytes, std::string* out);
// Base64 with its padding, nothing else; false on anything else.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>* bytes);
