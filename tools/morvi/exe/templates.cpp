#include "templates.h"

// Each template file goes into the program's read-only data as it is, by
// the assembler; the build names the files (MORVI_TEMPLATE_*_FILE) and
// rebuilds this file when they change. The explicit symbol names keep the
// platforms' different C name prefixes out of the way.
#if defined(_WIN32)
#define MORVI_READ_ONLY_SECTION ".section .rdata,\"dr\"\n"
#define MORVI_BACK_TO_CODE ".text\n"
#else
#define MORVI_READ_ONLY_SECTION ".pushsection .rodata\n"
#define MORVI_BACK_TO_CODE ".popsection\n"
#endif

// clang-format off
#define MORVI_CARRY(name, file)                                   \
  asm(MORVI_READ_ONLY_SECTION                                     \
      ".balign 16\n"                                              \
      #name "_start:\n"                                           \
      ".incbin \"" file "\"\n"                                    \
      #name "_end:\n"                                             \
      ".byte 0\n"                                                 \
      MORVI_BACK_TO_CODE);                                        \
  extern "C" const uint8_t name##_start[] asm(#name "_start");    \
  extern "C" const uint8_t name##_end[] asm(#name "_end");
// clang-format on

#ifdef MORVI_TEMPLATE_I686_FILE
MORVI_CARRY(morvi_template_i686, MORVI_TEMPLATE_I686_FILE)
#endif
#ifdef MORVI_TEMPLATE_X86_64_FILE
MORVI_CARRY(morvi_template_x86_64, MORVI_TEMPLATE_X86_64_FILE)
#endif
#ifdef MORVI_TEMPLATE_WEB_FILE
MORVI_CARRY(morvi_template_web, MORVI_TEMPLATE_WEB_FILE)
#endif
#ifdef MORVI_STUDIO_SHELL_FILE
MORVI_CARRY(morvi_studio_shell, MORVI_STUDIO_SHELL_FILE)
#endif

TemplateBytes QuizTemplate(const std::string& arch) {
#ifdef MORVI_TEMPLATE_I686_FILE
  if (arch == "i686") {
    return {morvi_template_i686_start,
            static_cast<size_t>(morvi_template_i686_end - morvi_template_i686_start),
            {}};
  }
#endif
#ifdef MORVI_TEMPLATE_X86_64_FILE
  if (arch == "x86_64") {
    return {morvi_template_x86_64_start,
            static_cast<size_t>(morvi_template_x86_64_end - morvi_template_x86_64_start),
            {}};
  }
#endif
#ifdef MORVI_TEMPLATE_WEB_FILE
  if (arch == "web") {
    return {
        morvi_template_web_start, static_cast<size_t>(morvi_template_web_end - morvi_template_web_start), {}};
  }
#endif
  (void)arch;
  return {};
}

TemplateBytes StudioShell() {
#ifdef MORVI_STUDIO_SHELL_FILE
  return {
      morvi_studio_shell_start, static_cast<size_t>(morvi_studio_shell_end - morvi_studio_shell_start), {}};
#else
  return {};
#endif
}
