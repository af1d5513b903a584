// "morvi new": a quiz source to start from, every key explained in plain
// French in the comments, with example questions or one question per
// picture or clip of a folder.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "source/quiz_source.h"

// The title and author a new quiz holds until its author writes theirs;
// the author window says when a quiz still shows them.
constexpr char kPlaceholderTitle[] = "Mon quiz";
constexpr char kPlaceholderAuthor[] = "Votre nom";

struct NewQuestion {
  std::string file;    // the picture or clip, as the source names it (relative to its folder); or empty
  std::string answer;  // UTF-8, the first guess of the answer
};

// The question a media file makes: its name without extension, underscores
// as blanks, as the answer.
std::string AnswerFromFileName(const std::string& fileName);

// The source, UTF-8. Without questions, two examples of the mode.
std::string NewQuizToml(QuizMode mode, const std::vector<NewQuestion>& questions);

// The source for the questions of a quiz read from a file of questions
// ("morvi new --from FILE"): its mode and answers per question, and every
// key each question holds, files named from dir (where the source goes).
std::string NewQuizTomlFrom(const QuizSource& quiz, const std::filesystem::path& dir);
