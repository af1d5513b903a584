// A SCORM package: the quiz page as the one SCO of a zip that learning
// platforms import, with its manifest (scorm_manifest.h). The page is the
// very page "morvi build -o QUIZ.html" writes: it reports to a platform
// when it finds one, and plays as any page does when it finds none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/made_quiz.h"
#include "source/quiz_source.h"

// The extension of a package's file name.
constexpr char kScormPackageExtension[] = ".zip";

// The package of a quiz source already read and checked, in the version
// options.scorm names: deterministic, the same source and files give the
// same bytes.
bool BuildScormPackage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t>* package,
                       std::string* error);
// The package of a quiz source whose page (BuildQuizPage's, which no
// version changes) is already made.
bool ScormPackageOfPage(const QuizSource& quiz, const BuildOptions& options, std::vector<uint8_t> page,
                        std::vector<uint8_t>* package, std::string* error);
// The package of a quiz read back from what morvi made (an executable or a
// page): its page is the page the same quiz gives.
bool RemakeScormPackage(const MadeQuiz& quiz, const BuildOptions& options, std::vector<uint8_t>* package,
                        std::string* error);
// A package read back: its page read as ReadQuizPage reads one, and the
// pass mark its manifest gives.
bool ReadScormPackage(const std::vector<uint8_t>& package, MadeQuiz* quiz, std::string* error);
