#include "web/page_names_output.h"

#include "base/cp1252.h"
#include "checking/grading.h"
#include "images/picture_bytes.h"
#include "messages/messages.h"
#include "package/quiz_package.h"
#include "page/page_layout.h"
#include "page/page_names.h"
#include "web/html_text.h"

// The video box is as wide as a picture's.
static_assert(kVideoBoxWidth == kPictureBox);

namespace {

// The style's custom properties: the quiz's page colour, the program's
// around it, the video box, and each verdict colour's rule.
std::string StyleHtml(const Quiz& quiz) {
  std::string out = std::string("<style>body{") + kPageColourProperty + ":" + CssColour(PageColour(quiz));
  for (const NamedColour& colour : kInterfaceColours) {
    out += std::string(";--") + colour.name + "-colour:" + CssColour(colour.colour);
  }
  const std::string width = std::to_string(kVideoBoxWidth), height = std::to_string(kVideoBoxHeight);
  out += ";--video-width:" + width + "px;--video-height:" + height + "px;--video-ratio:" + width + "/" +
         height + "}";
  for (int i = 1; i < kVerdictColourCount; ++i) {
    const VerdictColour colour = static_cast<VerdictColour>(i);
    out += std::string(".verdict[data-colour=\"") + kVerdictColourNames[i] +
           "\"]{--fill:" + CssColour(VerdictFill(colour));
    const std::string text = CssColour(VerdictBackground(colour));
    out += kVerdictColourUnderlined[i] ? std::string(";--underline:") + kVerdictUnderline + " solid " + text
                                       : ";--text-background:" + text;
    out += "}";
  }
  return out + "</style>";
}

// The page's own texts (catalogue.inc), under the names the page's script
// calls them by. The page speaks French, as the program does.
struct PageText {
  const char* name;
  Msg text;
};
constexpr PageText kPageTexts[] = {
    {"storageRefused", Msg::kPageStorageRefused},
    {"storageFull", Msg::kPageStorageFull},
    {"saved", Msg::kPageSaved},
    {"forgotten", Msg::kPageForgotten},
    {"fill", Msg::kPageFill},
    {"fillHint", Msg::kPageFillHint},
    {"noWebAssembly", Msg::kPageNoWebAssembly},
    {"damaged", Msg::kPageDamaged},
    {"finish", Msg::kPageFinish},
    {"finishHint", Msg::kPageFinishHint},
    {"finished", Msg::kPageFinished},
    {"platformFailing", Msg::kPagePlatformFailing},
    {"keptLeftOut", Msg::kPageKeptLeftOut},
    {"forgetOnPlatform", Msg::kPageForgetOnPlatform},
};

// A page text in Windows-1252, as every text the page carries: the French
// catalogue texts all fit it (the catalogue's test says so).
std::string PageTextOf(Msg text) {
  std::string cp1252;
  char32_t bad = 0;
  Utf8ToCp1252(SayIn(Language::kFrench, text), &cp1252, &bad);
  return cp1252;
}

// A JSON object of the names of a table, each with its value.
template <typename Entry, size_t N, typename Value>
std::string JsonObject(const Entry (&table)[N], Value value) {
  std::string out = "{";
  for (size_t i = 0; i < N; ++i) out += (i > 0 ? "," : "") + JsonText(table[i].name) + ":" + value(i);
  return out + "}";
}

template <size_t N>
std::string JsonArray(const char* const (&names)[N]) {
  std::string out = "[";
  for (size_t i = 0; i < N; ++i) out += (i > 0 ? "," : "") + JsonText(names[i]);
  return out + "]";
}

// What the page's script reads: the modes and verdict colours by number,
// the interface texts' numbers in the core, the page's own texts, and the
// ids and classes morvi writes.
std::string NamesData() {
  return std::string("<script type=\"application/json\" id=\"") + kPageNamesId +
         "\">{\"modes\":" + JsonArray(kModeNames) + ",\"colours\":" + JsonArray(kVerdictColourNames) +
         ",\"interface\":" + JsonObject(kInterfaceTexts, [](size_t i) { return std::to_string(i); }) +
         ",\"texts\":" +
         JsonObject(kPageTexts, [](size_t i) { return JsonText(PageTextOf(kPageTexts[i].text)); }) +
         ",\"ids\":" + JsonObject(kPageIds, [](size_t i) { return JsonText(kPageIds[i].value); }) +
         ",\"classes\":" +
         JsonObject(kPageClasses, [](size_t i) { return JsonText(kPageClasses[i].value); }) + "}</script>";
}

}  // namespace

std::string PageNamesHtml(const Quiz& quiz) { return StyleHtml(quiz) + NamesData(); }
