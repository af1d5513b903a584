#include <memory>
#include <vector>

#include "base/files.h"
#include "templates.h"

namespace {

// The studio page writes each template it carries here, named after its
// architecture (or "web"), before it runs a command (web/studio/worker.js).
constexpr char kTemplateFolder[] = "/morvi/templates/";
// Far above any template: the read stops there rather than take a stray
// file whole.
constexpr size_t kTemplateLimit = 64u * 1024 * 1024;

}  // namespace

TemplateBytes QuizTemplate(const std::string& arch) {
  if (arch.empty() || arch.find('/') != std::string::npos) return {};
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (!ReadFileHead(kTemplateFolder + arch, kTemplateLimit, bytes.get()) || bytes->empty()) return {};
  TemplateBytes found;
  found.bytes = bytes->data();
  found.size = bytes->size();
  found.held = std::move(bytes);
  return found;
}

// The studio carries no studio.
TemplateBytes StudioShell() { return {}; }
