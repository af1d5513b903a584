/*
 * Looks up a quiz output kind by file extension in a fixed table, falling back to the table's
 * first row, the program kind, for names no row lists.
 */
#include "cli/quiz_outputs.h"

#include <algorithm>

#include "base/files.h"
#include "exe/quiz_builder.h"
#include "exe/quiz_executable.h"
#include "web/page_output.h"
#include "web/scorm_package.h"

namespace {

// The first row is what a name of no known extension is made into.
const QuizOutput kOutputs[] = {
    {{".exe"}, BuildQuizExecutable, ReadQuizExecutable, nullptr, nullptr},
    {{".html", ".htm"}, BuildQuizPage, ReadQuizPage, RemakeQuizPage, OpenQuizPage},
    {{".zip"}, BuildScormPackage, ReadScormPackage, RemakeScormPackage, nullptr, false},
};

// The row path's extension names, or null.
const QuizOutput* KnownOutput(const std::string& path) {
  const std::string extension = LowerCaseExtension(path);
  for (const QuizOutput& output : kOutputs) {
    const auto& known = output.extensions;
    // Extensions are compared after lowering, so "QUIZ.HTM" finds the page row.
    if (std::find(known.begin(), known.end(), extension) != known.end()) return &output;
  }
  return nullptr;
}

}  // namespace

const QuizOutput& QuizOutputFor(const std::string& path) {
  const QuizOutput* known = KnownOutput(path);
  // An unknown or missing extension, such as "quiz.txt", gets the .exe row.
  return known != nullptr ? *known : kOutputs[0];
}

bool IsMadeQuizName(const std::string& path) { return KnownOutput(path) != nullptr; }

std::vector<std::string> MadeQuizExtensions() {
  std::vector<std::string> extensions;
  // front() takes each row's first extension, giving .exe, .html and .zip in that order.
  for (const QuizOutput& output : kOutputs) extensions.push_back(output.extensions.front());
  return extensions;
}
