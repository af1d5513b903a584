/*
 * Builds morvi's messages from a catalogue of French and English templates compiled in from
 * catalogue.inc, indexed by Msg. The process's language is one atomic value, chosen lazily from
 * SystemLanguage or set from --lang options and the locale variables. Say and SayIn fill each
 * "{name}" placeholder of a template with the parameters of that name. While a MessageRecorder
 * lives on a thread, each text SayIn makes there is noted with its id and parameters, so Recall
 * can rebuild a Said from the text and SayIn can say it again in the other language.
 */
#include "messages/messages.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>

namespace {

struct Entry {
  const char* parameters;
  const char* french;
  const char* english;
};

// Entries follow catalogue.inc in the same order as the Msg enum, so a Msg's value is its index
// here; the static_assert below checks the counts agree.
constexpr Entry kCatalogue[] = {
#define MESSAGE(name, parameters, french, english) {parameters, french, english},
#include "messages/catalogue.inc"
#undef MESSAGE
};
static_assert(sizeof(kCatalogue) / sizeof(kCatalogue[0]) == static_cast<size_t>(Msg::kCount));

// -1 until chosen: constant-initialised, so a choice made by another
// file's static initialiser (the tests') is never undone. Atomic: the
// author window switches it while its worker thread says messages.
std::atomic<int> chosenLanguage{-1};

// Only lower-case letters, digits and '_' make a name, so "{Name}" or "{ }" stays literal text.
bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// Where a placeholder starting at text[at] ('{') ends (its '}'), or npos.
size_t PlaceholderEnd(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  // For "{file}." at 0, end stops at 5 on '}' and 5 is returned; "{}" (nothing between) and an
  // unclosed "{file" give npos.
  return end > at + 1 && end < text.size() && text[end] == '}' ? end : std::string_view::npos;
}

}  // namespace

Language MessageLanguage() {
  // A load then a store, not one exchange: two threads may both call SystemLanguage here, and the
  // later store wins.
  int chosen = chosenLanguage.load();
  if (chosen < 0) {
    chosen = static_cast<int>(SystemLanguage());
    chosenLanguage.store(chosen);
  }
  return static_cast<Language>(chosen);
}

void SetMessageLanguage(Language language) { chosenLanguage = static_cast<int>(language); }

Language LanguageOfLocale(std::string_view locale) {
  // "fr", "fr_FR.UTF-8", "fr.UTF-8", "fr@euro"; not another language whose
  // code begins so.
  const bool french = locale.substr(0, 2) == "fr" &&
                      (locale.size() == 2 || !std::isalpha(static_cast<unsigned char>(locale[2])));
  return french ? Language::kFrench : Language::kEnglish;
}

bool ParseLanguage(std::string_view name, Language* language) {
  if (name == "fr") {
    *language = Language::kFrench;
  } else if (name == "en") {
    *language = Language::kEnglish;
  } else {
    return false;
  }
  return true;
}

namespace {

// Takes every --lang option out of args; *given tells whether one named a
// language, *language the last one named. False when one is not understood.
bool TakeLanguageOption(std::vector<std::string>* args, bool* given, Language* language) {
  constexpr std::string_view kOption = "--lang";
  bool understood = true;
  *given = false;
  // i is not advanced after an erase: the next argument has moved down to i.
  for (size_t i = 0; i < args->size();) {
    const std::string& arg = (*args)[i];
    size_t taken = 0;
    std::string_view value;
    if (arg == kOption) {
      taken = 2;
      // A trailing "--lang" leaves value empty, so ParseLanguage fails and understood becomes
      // false.
      if (i + 1 < args->size()) value = (*args)[i + 1];
    } else if (arg.size() > kOption.size() && arg.compare(0, kOption.size(), kOption) == 0 &&
               arg[kOption.size()] == '=') {
      taken = 1;
      value = std::string_view(arg).substr(kOption.size() + 1);
    }
    if (taken == 0) {
      ++i;
      continue;
    }
    Language named;
    if (ParseLanguage(value, &named)) {
      *language = named;
      *given = true;
    } else {
      understood = false;
    }
    // min keeps the range inside args, so a trailing "--lang" removes only itself; {"build",
    // "--lang", "fr", "--lang=en"} leaves {"build"} with English.
    args->erase(args->begin() + i, args->begin() + std::min(args->size(), i + taken));
  }
  return understood;
}

}  // namespace

bool ChooseMessageLanguage(std::vector<std::string>* args) {
  bool given = false;
  Language language = Language::kEnglish;
  const bool understood = TakeLanguageOption(args, &given, &language);
  // Set even when an option was not understood: to the last value understood, or else the
  // system's.
  SetMessageLanguage(given ? language : SystemLanguage());
  return understood;
}

bool ChooseWindowLanguage(std::vector<std::string>* args) {
  bool given = false;
  Language language = Language::kFrench;
  const bool understood = TakeLanguageOption(args, &given, &language);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // Once given is true every later variable is skipped, so only the first one set counts.
    if (given || value == nullptr || *value == '\0') continue;
    // The first set decides, as for the commands; "C", "POSIX" or another
    // language leave the window's own.
    const std::string_view locale = value;
    // A set "C" or "POSIX" still marks given, stopping the search while French stays.
    if (locale.substr(0, 2) == "fr" || locale.substr(0, 2) == "en") language = LanguageOfLocale(locale);
    given = true;
  }
  SetMessageLanguage(language);
  return understood;
}

namespace {

// What the thread's MessageRecorder noted, by the text said; null when none
// is alive.
thread_local std::map<std::string, MessageRecorder::Noted, std::less<>>* recordedMessages = nullptr;

// Deeper than any message nests: a text that names itself among its
// parameters stops here.
constexpr int kDeepestRecall = 16;

}  // namespace

// One recorder per thread: a second would replace the pointer and the first's destructor would
// delete the second's map.
MessageRecorder::MessageRecorder() { recordedMessages = new std::map<std::string, Noted, std::less<>>; }

MessageRecorder::~MessageRecorder() {
  delete recordedMessages;
  recordedMessages = nullptr;
}

Said MessageRecorder::Recall(const std::string& text) const { return RecallWithin(text, 0); }

Said MessageRecorder::RecallWithin(const std::string& text, int depth) const {
  // Past kDeepestRecall levels the text comes back as it is, so a self-naming chain ends.
  if (recordedMessages == nullptr || depth > kDeepestRecall) return SaidText(text);
  const auto found = recordedMessages->find(text);
  if (found == recordedMessages->end()) return SaidText(text);
  Said said = SaidAs(found->second.id);
  for (const auto& [name, value] : found->second.parameters) {
    // A parameter whose value is the very text being recalled is kept as text instead of recursing
    // on itself.
    said.parameters.emplace_back(name, value == text ? SaidText(value) : RecallWithin(value, depth + 1));
  }
  return said;
}

Said SaidAs(Msg id, std::vector<std::pair<std::string, Said>> parameters) {
  Said said;
  said.id = id;
  said.parameters = std::move(parameters);
  return said;
}

Said SaidText(std::string text) {
  Said said;
  said.text = std::move(text);
  return said;
}

namespace {

// A message's text with each placeholder replaced by what value says of
// its name.
template <typename Value>
std::string Fill(std::string_view text, Value value) {
  std::string said;
  said.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '{' that starts no valid placeholder is copied like any other character.
    const size_t end = text[i] == '{' ? PlaceholderEnd(text, i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      said += text[i];
      continue;
    }
    said += value(text.substr(i + 1, end - i - 1));
    // The loop's ++i then steps past the '}'.
    i = end;
  }
  return said;
}

}  // namespace

std::string SayIn(Language language, const Said& said) {
  // kCount marks a plain text, said as it is in any language.
  if (said.id == Msg::kCount) return said.text;
  return Fill(MessageTemplate(language, said.id), [&](std::string_view name) {
    std::string value;
    for (const auto& [parameter, kept] : said.parameters) {
      // Every parameter of that name is appended; a placeholder with none becomes empty.
      if (name == parameter) value += SayIn(language, kept);
    }
    return value;
  });
}

std::string SayIn(Language language, Msg id, std::initializer_list<MessageParameter> parameters) {
  std::string said = Fill(MessageTemplate(language, id), [&](std::string_view name) {
    std::string value;
    for (const MessageParameter& parameter : parameters) {
      if (name == parameter.name) value += parameter.value;
    }
    return value;
  });
  // Only the first message to make a text is noted, which Recall takes as the one that said it.
  if (recordedMessages != nullptr && recordedMessages->find(said) == recordedMessages->end()) {
    MessageRecorder::Noted note{id, {}};
    for (const MessageParameter& parameter : parameters)
      note.parameters.emplace_back(parameter.name, parameter.value);
    recordedMessages->emplace(said, std::move(note));
  }
  return said;
}

std::string Say(Msg id, std::initializer_list<MessageParameter> parameters) {
  return SayIn(MessageLanguage(), id, parameters);
}

std::string_view MessageTemplate(Language language, Msg id) {
  const Entry& entry = kCatalogue[static_cast<size_t>(id)];
  return language == Language::kFrench ? entry.french : entry.english;
}

std::string_view MessageParameters(Msg id) { return kCatalogue[static_cast<size_t>(id)].parameters; }

std::vector<std::string> PlaceholdersOf(std::string_view text) {
  std::vector<std::string> names;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t end = text[i] == '{' ? PlaceholderEnd(text, i) : std::string_view::npos;
    if (end == std::string_view::npos) continue;
    std::string name(text.substr(i + 1, end - i - 1));
    bool seen = false;
    // "{a} {b} {a}" gives {"a", "b"}: each name once, in order of first appearance.
    for (const std::string& known : names) seen = seen || known == name;
    if (!seen) names.push_back(name);
    i = end;
  }
  return names;
}
