// What morvi says to a person, in French or in English: every message is
// written once, in catalogue.inc, with both its texts and the names of its
// parameters. The language is the process's, chosen once at start
// (ChooseMessageLanguage) and read by every message made after.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

enum class Language { kFrench, kEnglish };

enum class Msg : int {
#define MESSAGE(name, parameters, french, english) name,
#include "messages/catalogue.inc"
#undef MESSAGE
  kCount
};

// The language messages are made in: the one last set, or else the
// system's (SystemLanguage).
Language MessageLanguage();
void SetMessageLanguage(Language language);

// The user's: on Windows the language of the user's interface; elsewhere
// the first of LC_ALL, LC_MESSAGES and LANG that is set, French where it
// names French ("fr", "fr_FR.UTF-8", "fr_CA"...), English otherwise.
Language SystemLanguage();
// The language a POSIX locale name (as in LANG) stands for.
Language LanguageOfLocale(std::string_view locale);
// "fr" or "en", as --lang takes them; false for anything else.
bool ParseLanguage(std::string_view name, Language* language);

// Takes every "--lang fr|en" (or "--lang=fr|en") out of args and sets the
// language from the last one, or else from the system. False when a value
// is missing or is none of those (the language is then the system's).
bool ChooseMessageLanguage(std::vector<std::string>* args);
// The same for the author window, which speaks French unless told
// otherwise: the last --lang, else the first of LC_ALL, LC_MESSAGES and
// LANG that is set when it names English ("en_GB.UTF-8"), else French.
bool ChooseWindowLanguage(std::vector<std::string>* args);

// One named value of a message: texts as they are, numbers in decimal.
struct MessageParameter {
  MessageParameter(const char* name, std::string value) : name(name), value(std::move(value)) {}
  MessageParameter(const char* name, const char* value) : name(name), value(value) {}
  MessageParameter(const char* name, std::string_view value) : name(name), value(value) {}
  template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number>>>
  MessageParameter(const char* name, Number value) : name(name), value(std::to_string(value)) {}

  const char* name;
  std::string value;
};

// The message's text in the process's language, each "{name}" replaced by
// the value of the parameter of that name.
std::string Say(Msg id, std::initializer_list<MessageParameter> parameters = {});
// The same, in a given language.
std::string SayIn(Language language, Msg id, std::initializer_list<MessageParameter> parameters = {});

// A message kept in the catalogue's form, to be said again in either
// language: a message's id and its parameters, each itself kept so, or a
// text to show as it is (id kCount: a file name, a system's own words).
struct Said {
  Msg id = Msg::kCount;
  std::string text;  // when id is kCount
  std::vector<std::pair<std::string, Said>> parameters;
};
Said SaidAs(Msg id, std::vector<std::pair<std::string, Said>> parameters = {});
Said SaidText(std::string text);
std::string SayIn(Language language, const Said& said);

// While one is alive, every message said on its thread is noted, so that a
// text made of messages can be taken back to their catalogue form and said
// again in the other language. One at a time on a thread.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  // The message that first said exactly this text, its parameters recalled
  // in turn; the text as it is when no message said it whole (a file name,
  // or words joined to a message outside the catalogue).
  Said Recall(const std::string& text) const;

  struct Noted {
    Msg id;
    std::vector<std::pair<std::string, std::string>> parameters;
  };

 private:
  Said RecallWithin(const std::string& text, int depth) const;
};

// For the catalogue's own tests: a message's text as written, with its
// placeholders, and the names of its parameters, separated by blanks.
std::string_view MessageTemplate(Language language, Msg id);
std::string_view MessageParameters(Msg id);
// The names of the "{name}" placeholders of a text, in order, each once.
std::vector<std::string> PlaceholdersOf(std::string_view text);
