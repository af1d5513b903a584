// morvi: makes and inspects quiz packages for the player.
#include <iostream>
#include <string>

#include "commands.h"

namespace {

// One subcommand: the word in argv[1] that selects it, the function given the remaining arguments,
// and the usage line printed for it.
struct Command {
  const char* name;
  int (*run)(const Arguments&);
  const char* usage;
};

constexpr Command kCommands[] = {
    {"build", RunBuild,
     "morvi build QUIZ.toml -o QUIZ.exe [--arch i686|x86_64] [--keep-pictures]   make the quiz executable"},
    {"check", RunCheck, "morvi check QUIZ.toml                        list every problem of a quiz source"},
    {"extract", RunExtract,
     "morvi extract QUIZ.exe -o DIR                 write its source, pictures and clips"},
    {"pack", RunPack, "morvi pack QUIZ.toml --blocks DIR [--plain]   write the stored blocks and pictures"},
    {"show", RunShow, "morvi show QUIZ.exe | --blocks DIR           print a quiz as JSON"},
    {"scramble", RunScramble,
     "morvi scramble IN OUT                        store a picture or clip as the player reads it"},
    {"grade", RunGrade, "morvi grade ACCEPTED TYPED                   the verdict the player shows"},
};

// Prints each table entry's usage line to standard error. It returns 2, the exit status for a
// command line that names no command.
int Usage() {
  std::cerr << "usage:\n";
  for (const Command& command : kCommands) std::cerr << "  " << command.usage << '\n';
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string name = argv[1];
  for (const Command& command : kCommands) {
    // The first entry whose name matches runs. It gets only the arguments after the command word,
    // so argv[0] and the word itself are left out.
    if (name == command.name) return command.run(Arguments(argv + 2, argv + argc));
  }
  return Usage();
}
