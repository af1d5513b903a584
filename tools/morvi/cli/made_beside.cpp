// Making a checked quiz beside its source, every kind of output at once,
// and trying a made quiz from a folder of its own.
#include <cstdio>
#include <filesystem>
#include <random>

#include "base/files.h"
#include "check/source_check.h"
#include "cli/authoring.h"
#include "cli/quiz_outputs.h"
#include "exe/launch.h"
#include "messages/messages.h"
#include "source/new_quiz.h"
#include "source/source_writer.h"

namespace {

// A file made, and what was there before it, to be put back.
struct Output {
  std::string name;
  std::vector<uint8_t> bytes;
  bool existed = false;
  std::vector<uint8_t> before;
};

}  // namespace

bool MakeQuizBeside(const QuizSource& quiz, const std::string& source, std::vector<std::string>* made,
                    std::vector<Diagnostic>* failures) {
  made->clear();
  // Every kind made in memory first: one the quiz cannot be made into (a
  // page of a clip no browser plays) is left out, and said.
  std::vector<Output> outputs;
  for (const std::string& extension : MadeQuizExtensions()) {
    std::filesystem::path path = PathOf(source).parent_path() / MadeStem(PathOf(source));
    path += PathOf(extension);
    Output output;
    output.name = Utf8Of(path);
    if (!QuizOutputFor(output.name).madeBeside) continue;
    std::string error;
    if (QuizOutputFor(output.name).make(quiz, BuildOptions{}, &output.bytes, &error)) {
      outputs.push_back(std::move(output));
    } else {
      failures->push_back(
          Finding(output.name, Severity::kError, Say(Msg::kKindNotMade, {{"message", error}})));
    }
  }
  // Then written all or none: a file that cannot be written (the quiz
  // running from it) puts back those written before it, so the files
  // beside the source are all of one build.
  std::error_code failed;
  for (size_t i = 0; i < outputs.size(); ++i) {
    Output& output = outputs[i];
    std::string error;
    output.existed = std::filesystem::exists(PathOf(output.name), failed);
    if ((output.existed && !ReadWholeFile(output.name, &output.before, &error)) ||
        !WriteFileAtomically(output.name, output.bytes, &error)) {
      failures->push_back(Finding(output.name, Severity::kError, error));
      made->clear();
      for (size_t back = i; back-- > 0;) {
        const Output& done = outputs[back];
        std::string undone;
        const bool restored = done.existed ? WriteFileAtomically(done.name, done.before, &undone)
                                           : std::filesystem::remove(PathOf(done.name), failed);
        if (!restored) made->insert(made->begin(), done.name);  // new, the others not
      }
      return !made->empty();
    }
    made->push_back(output.name);
  }
  return !made->empty();
}

MadeBeside CheckAndMakeBeside(const std::string& given) {
  MadeBeside outcome;
  std::string error;
  std::vector<Diagnostic> told;  // about the folder's files, before the checks' findings
  if (!SourceFor(given, &outcome.source, &outcome.written, &error, &told)) {
    outcome.found = std::move(told);
    outcome.found.push_back(Finding(given, Severity::kError, error));
    return outcome;
  }
  QuizSource quiz;
  outcome.found = ReadAndCheckQuizSource(outcome.source, &quiz);
  outcome.found.insert(outcome.found.begin(), told.begin(), told.end());
  std::error_code failed;
  if (HasError(outcome.found)) {
    // A source written for a file of questions holds nothing but its name:
    // it goes again rather than stand beside a file that makes no quiz.
    if (!outcome.written.empty() && !std::filesystem::is_directory(PathOf(given), failed) &&
        std::filesystem::remove(PathOf(outcome.written), failed)) {
      for (Diagnostic& found : outcome.found) {
        if (found.spot.file == outcome.source) found.spot = SourceSpot{given, 0, 0};
      }
      outcome.source.clear();
      outcome.written.clear();
    }
    return outcome;
  }
  std::string placeholders;
  if (quiz.title == kPlaceholderTitle) placeholders = "title = " + TomlString(kPlaceholderTitle);
  if (quiz.author == kPlaceholderAuthor) {
    placeholders +=
        (placeholders.empty() ? "" : Say(Msg::kListSeparator)) + "author = " + TomlString(kPlaceholderAuthor);
  }
  if (!placeholders.empty()) {
    outcome.found.push_back(
        Finding(outcome.source, Severity::kNote, Say(Msg::kStillPlaceholders, {{"keys", placeholders}})));
  }
  MakeQuizBeside(quiz, outcome.source, &outcome.made, &outcome.found);
  return outcome;
}

bool MakeTemporaryFolder(const char* prefix, std::filesystem::path* folder) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char unique[64];
    std::snprintf(unique, sizeof unique, "%s-%08x", prefix, static_cast<unsigned>(random()));
    std::error_code failed;
    *folder = std::filesystem::temp_directory_path(failed) / unique;
    if (!failed && std::filesystem::create_directory(*folder, failed) && !failed) return true;
  }
  folder->clear();
  return false;
}

bool PlayInTemporaryFolder(const std::vector<uint8_t>& exe, const std::string& name, std::string* error) {
  std::filesystem::path folder;
  if (!MakeTemporaryFolder("morvi-play", &folder)) {
    *error = Say(Msg::kNoTemporaryFolder);
    return false;
  }
  const std::string program = Utf8Of(folder / PathOf(name));
  int status = -1;
  if (WriteFileAtomically(program, exe, error)) status = RunQuizProgram(program, Utf8Of(folder), error);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status >= 0;
}
