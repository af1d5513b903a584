// Prints every French message of the catalogue, one a line, its
// placeholders and what is written as typed left out, for the French
// spelling check (french_messages_test.sh).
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
        // & marks a label's access key inside its word.
        if (text[at] != '&') line += text[at] == '\n' ? ' ' : text[at];
      }
    }
    std::string kept, word;
    for (const char c : line + ' ') {
      if (c != ' ') {
        word += c;
        continue;
      }
      // Key names (answers_per_question), options (--from), file names
      // and command syntax (QUIZ.exe|QUIZ.html) are written as typed.
      const size_t first = word.find_first_not_of("[(\"'");
      const size_t last = word.find_last_not_of("]),;:.\"'");
      const std::string bare =
          first == std::string::npos || last < first ? "" : word.substr(first, last - first + 1);
      const bool typed = bare.find_first_of("_|/.") != std::string::npos || (!bare.empty() && bare[0] == '-');
      if (!typed) kept += word + ' ';
      word.clear();
    }
    std::cout << kept << '\n';
  }
  return 0;
}
