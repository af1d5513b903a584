/*
 * Turns what making a quiz beside its source produced into rows and a status kept as catalogue
 * messages, and writes the learning-platform package beside a made page. ViewOfMade lists the
 * findings, picks the executable and page among the made files, and warns when a package already
 * lies beside them. PackageBeside derives the package's path, and only when both a program and a
 * page were made. MakePackageBeside packages the page only when the source, built again, gives the
 * same bytes as the page on disk.
 */
#include "gui/author_view.h"

#include <filesystem>

#include "base/files.h"
#include "check/source_check.h"
#include "cli/quiz_outputs.h"
#include "web/page_output.h"
#include "web/scorm_package.h"

namespace {

// A count of 1 takes the singular message, with no number; every other count, 0 included, fills
// "count" in the plural one.
Said CountOf(size_t count, Msg one, Msg many) {
  return count == 1 ? SaidAs(one) : SaidAs(many, {{"count", SaidText(std::to_string(count))}});
}

// Any severity other than error or warning gets the note row. The message is a parameter, so the
// kind word is said again with it when the language changes.
Said RowMessage(Severity severity, Said message) {
  const Msg kind = severity == Severity::kError     ? Msg::kAuthorErrorRow
                   : severity == Severity::kWarning ? Msg::kAuthorWarningRow
                                                    : Msg::kAuthorNoteRow;
  return SaidAs(kind, {{"message", std::move(message)}});
}

}  // namespace

// With no slash the whole path comes back; a path ending in a slash gives an empty name.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Rows come in this order: the written file's note, then the findings as found, then the
// older-package warning.
AuthorView ViewOfMade(const std::string& given, const MadeBeside& outcome, const MessageRecorder& recorder) {
  AuthorView view;
  if (!outcome.written.empty())
    view.rows.push_back(
        {outcome.written, 0, 0, RowMessage(Severity::kNote, SaidAs(Msg::kAuthorWrittenByMorvi))});
  size_t errors = 0, warnings = 0;
  for (const Diagnostic& found : outcome.found) {
    // The comparisons add 1 or 0 to each count.
    errors += found.severity == Severity::kError;
    warnings += found.severity == Severity::kWarning;
    view.rows.push_back({found.spot.file, found.spot.line, found.spot.column,
                         RowMessage(found.severity, recorder.Recall(found.message))});
  }
  const Said errorCount = CountOf(errors, Msg::kAuthorOneError, Msg::kAuthorErrors);
  // When nothing was made, the status names the source, or given when the source is empty, and
  // program stays empty, so Play stays disabled.
  if (outcome.made.empty()) {
    view.status =
        SaidAs(Msg::kAuthorNotMade,
               {{"file", SaidText(outcome.source.empty() ? given : outcome.source)}, {"errors", errorCount}});
    return view;
  }
  // The executable is the one Play opens; the page is made beside it.
  view.source = outcome.source;
  std::string files;
  for (const std::string& file : outcome.made) {
    // The first executable and the first page win; any later one is only named in the status's
    // list.
    if (view.program.empty() && LowerCaseExtension(file) == ".exe") view.program = file;
    if (view.page.empty() && QuizOutputFor(file).make == BuildQuizPage) view.page = file;
    files += (files.empty() ? "" : Say(Msg::kListSeparator)) + file;
  }
  // A package made before is not made again with the others: said, so that
  // no one takes it for this build's.
  const std::string package = PackageBeside(view);
  std::error_code failed;
  // With the error_code overload, a failing check counts as "not there" instead of throwing, and
  // no warning is added.
  if (!package.empty() && std::filesystem::exists(PathOf(package), failed)) {
    ++warnings;
    view.rows.push_back({package, 0, 0, RowMessage(Severity::kWarning, SaidAs(Msg::kAuthorPackageOlder))});
  }
  view.status = errors > 0
                    ? SaidAs(Msg::kAuthorMadeWithErrors, {{"files", SaidText(files)}, {"errors", errorCount}})
                    : SaidAs(Msg::kAuthorMade, {{"files", SaidText(files)}});
  // The warning count, the older package's included, wraps the whole status built above.
  if (warnings > 0) {
    view.status = SaidAs(Msg::kAuthorWarningsAbove,
                         {{"message", view.status},
                          {"warnings", CountOf(warnings, Msg::kAuthorOneWarning, Msg::kAuthorWarnings)}});
  }
  return view;
}

std::string PackageBeside(const AuthorView& view) {
  // For example, if the page's extension is ".html", "out/quiz.html" loses its last five
  // characters and "out/quiz" gets the package extension.
  if (view.program.empty() || view.page.empty()) return "";
  return view.page.substr(0, view.page.size() - LowerCaseExtension(view.page).size()) +
         kScormPackageExtension;
}

void MakePackageBeside(AuthorView* view, const std::string& version, const MessageRecorder& recorder) {
  const std::string package = PackageBeside(*view);
  // With no page or no program, the view is left exactly as it was.
  if (package.empty()) return;
  // The source read again must give the very page beside it: a package of
  // a source changed since would hold another quiz than the program's. That
  // page, its pictures fitted once, goes into the package.
  QuizSource quiz;
  std::vector<uint8_t> page, made, bytes;
  std::string error;
  // The steps short-circuit in order: read and check, build with default options as the page was,
  // read the page on disk, compare. Any failure along the way counts as a changed source.
  const bool same = !HasError(ReadAndCheckQuizSource(view->source, &quiz)) &&
                    BuildQuizPage(quiz, BuildOptions{}, &page, &error) &&
                    ReadWholeFile(view->page, &made, &error) && page == made;
  BuildOptions options;
  options.scorm = version;
  Said why;
  if (!same) {
    why = SaidAs(Msg::kAuthorPackageSourceChanged, {{"page", SaidText(FileNameOf(view->page))},
                                                    {"source", SaidText(FileNameOf(view->source))}});
  } else if (ScormPackageOfPage(quiz, options, std::move(page), &bytes, &error) &&
             WriteFileAtomically(package, bytes, &error)) {
    // On success, the status alone changes and no row is added.
    view->status =
        SaidAs(Msg::kAuthorPackageMade, {{"version", SaidText(version)}, {"file", SaidText(package)}});
    return;
  } else {
    // The builder's or writer's error text is recalled in the catalogue's form, so it can be said
    // in either language.
    why = recorder.Recall(error);
  }
  view->rows.push_back({package, 0, 0, RowMessage(Severity::kError, why)});
  view->status = SaidAs(Msg::kAuthorPackageNotMade, {{"file", SaidText(package)}});
}

std::string RowLine(Language language, const AuthorRow& row) {
  std::string line = FileNameOf(row.file);
  if (row.line > 0) line += ":" + std::to_string(row.line);
  if (row.column > 0) line += ":" + std::to_string(row.column);
  return line + ": " + SayIn(language, row.message);
}
