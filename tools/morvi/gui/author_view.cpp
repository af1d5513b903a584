#include "gui/author_view.h"

#include "base/files.h"

namespace {

Said CountOf(size_t count, Msg one, Msg many) {
  return count == 1 ? SaidAs(one) : SaidAs(many, {{"count", SaidText(std::to_string(count))}});
}

Said RowMessage(Severity severity, Said message) {
  const Msg kind = severity == Severity::kError     ? Msg::kAuthorErrorRow
                   : severity == Severity::kWarning ? Msg::kAuthorWarningRow
                                                    : Msg::kAuthorNoteRow;
  return SaidAs(kind, {{"message", std::move(message)}});
}

}  // namespace

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

AuthorView ViewOfMade(const std::string& given, const MadeBeside& outcome, const MessageRecorder& recorder) {
  AuthorView view;
  if (!outcome.written.empty())
    view.rows.push_back(
        {outcome.written, 0, 0, RowMessage(Severity::kNote, SaidAs(Msg::kAuthorWrittenByMorvi))});
  size_t errors = 0, warnings = 0;
  for (const Diagnostic& found : outcome.found) {
    errors += found.severity == Severity::kError;
    warnings += found.severity == Severity::kWarning;
    view.rows.push_back({found.spot.file, found.spot.line, found.spot.column,
                         RowMessage(found.severity, recorder.Recall(found.message))});
  }
  const Said errorCount = CountOf(errors, Msg::kAuthorOneError, Msg::kAuthorErrors);
  if (outcome.made.empty()) {
    view.status =
        SaidAs(Msg::kAuthorNotMade,
               {{"file", SaidText(outcome.source.empty() ? given : outcome.source)}, {"errors", errorCount}});
    return view;
  }
  // The executable is the one Play opens; the page is made beside it.
  std::string files;
  for (const std::string& file : outcome.made) {
    if (view.program.empty() && LowerCaseExtension(file) == ".exe") view.program = file;
    files += (files.empty() ? "" : Say(Msg::kListSeparator)) + file;
  }
  view.status = errors > 0
                    ? SaidAs(Msg::kAuthorMadeWithErrors, {{"files", SaidText(files)}, {"errors", errorCount}})
                    : SaidAs(Msg::kAuthorMade, {{"files", SaidText(files)}});
  if (warnings > 0) {
    view.status = SaidAs(Msg::kAuthorWarningsAbove,
                         {{"message", view.status},
                          {"warnings", CountOf(warnings, Msg::kAuthorOneWarning, Msg::kAuthorWarnings)}});
  }
  return view;
}

std::string RowLine(Language language, const AuthorRow& row) {
  std::string line = FileNameOf(row.file);
  if (row.line > 0) line += ":" + std::to_string(row.line);
  if (row.column > 0) line += ":" + std::to_string(row.column);
  return line + ": " + SayIn(language, row.message);
}
