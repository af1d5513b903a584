// Prints every French message of the catalogue, one a line, its
// placeholders and the key names written with an underscore
// (answers_per_question) left out, for the French spelling check
// (french_messages_test.sh).
#include <iostream>
#include <string>

#include "messages/messages.h"

int main() {
  for (int i = 0; i < static_cast<int>(Msg::kCount); ++i) {
    const std::string_view text = MessageTemplate(Language::kFrench, static_cast<Msg>(i));
    std::string line;
    for (size_t at = 0; at < text.size(); ++at) {
      const size_t end = text.find('}', at);
      bool placeholder = text[at] == '{' && end != std::string_view::npos;
      for (size_t k = at + 1; placeholder && k < end; ++k) {
        placeholder = (text[k] >= 'a' && text[k] <= 'z') || text[k] == '_';
      }
      if (placeholder) {
        line += ' ';
        at = end;
      } else {
        line += text[at] == '\n' ? ' ' : text[at];
      }
    }
    std::string kept, word;
    for (const char c : line + ' ') {
      if (c != ' ') {
        word += c;
        continue;
      }
      if (word.find('_') == std::string::npos) kept += word + ' ';
      word.clear();
    }
    std::cout << kept << '\n';
  }
  return 0;
}
