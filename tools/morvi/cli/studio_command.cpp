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

// The page with every mark replaced by its template, or false with the
// mark that is missing or doubled.
bool FillStudio(std::string_view shell, std::string* page, std::string* error) {
  page->assign(shell);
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
