// "morvi studio": the studio page this program carries, written with the
// quiz templates it carries put in, so that the page makes the same
// programs and pages as this morvi.
#include <string>
#include <string_view>

#include "base/files.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "exe/templates.h"
#include "messages/messages.h"
#include "web/base64.h"

namespace {

// Each template's mark in the studio page (web/studio/studio.html), where
// its bytes go as base64, and the name the page's worker gives its file.
struct StudioTemplate {
  const char* arch;
  const char* mark;
};
constexpr StudioTemplate kStudioTemplates[] = {
    {"i686", "MORVI-TEMPLATE-I686"},
    {"x86_64", "MORVI-TEMPLATE-X86_64"},
    {"web", "MORVI-TEMPLATE-WEB"},
};

// The studio's mark for the hash of the quiz page's script: the preview
// shows a made page, which runs under the studio's policy as well as its
// own, so the studio allows that script too.
constexpr std::string_view kPageScriptHashMark = "MORVI-PAGE-SCRIPT-HASH";
// Where the page template's policy names its scripts, by their hashes.
constexpr std::string_view kPageScriptSource = "script-src ";
constexpr std::string_view kHashSource = "'sha256-";

// The hash sources ('sha256-...', space-separated) the page template's
// policy allows its scripts by, or empty if the template names none.
std::string PageScriptHash() {
  const TemplateBytes web = QuizTemplate("web");
  const std::string_view page(reinterpret_cast<const char*>(web.bytes), web.size);
  const size_t at = page.find(kPageScriptSource);
  if (at == std::string_view::npos) return "";
  const size_t start = at + kPageScriptSource.size();
  size_t end = start;
  while (page.substr(end, kHashSource.size()) == kHashSource) {
    const size_t close = page.find('\'', end + 1);
    if (close == std::string_view::npos) return "";
    end = close + 1;
    if (end < page.size() && page[end] == ' ') ++end;
  }
  while (end > start && page[end - 1] == ' ') --end;
  return std::string(page.substr(start, end - start));
}

// The page with every mark replaced by its template, or false with the
// mark that is missing or doubled.
bool FillStudio(std::string_view shell, std::string* page, std::string* error) {
  page->assign(shell);
  const size_t hashAt = page->find(kPageScriptHashMark);
  const std::string hash = PageScriptHash();
  if (hashAt == std::string::npos || hash.empty()) {
    *error = Say(Msg::kStudioDamaged, {{"value", std::string(kPageScriptHashMark)}});
    return false;
  }
  page->replace(hashAt, kPageScriptHashMark.size(), hash);
  for (const StudioTemplate& carried : kStudioTemplates) {
    const std::string_view mark = carried.mark;
    const size_t at = page->find(mark);
    if (at == std::string::npos || page->find(mark, at + mark.size()) != std::string::npos) {
      *error = Say(Msg::kStudioDamaged, {{"value", carried.mark}});
      return false;
    }
    const TemplateBytes bytes = QuizTemplate(carried.arch);
    std::string encoded;
    AppendBase64(std::vector<uint8_t>(bytes.bytes, bytes.bytes + bytes.size), &encoded);
    page->replace(at, mark.size(), encoded);
  }
  return true;
}

}  // namespace

int RunStudio(const Arguments& arguments) {
  Arguments args = arguments;
  std::string output;
  if (!TakeOption(&args, "-o", &output) || output.empty() || !args.empty()) return UsageError("studio");
  const TemplateBytes shell = StudioShell();
  if (shell.size == 0) return Fail(Say(Msg::kNoStudio));
  std::string page;
  std::string error;
  if (!FillStudio(std::string_view(reinterpret_cast<const char*>(shell.bytes), shell.size), &page, &error) ||
      !WriteFileAtomically(output, page, &error)) {
    return Fail(error);
  }
  return 0;
}
