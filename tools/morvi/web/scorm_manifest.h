// The manifest of a SCORM package (imsmanifest.xml): what a learning
// platform reads to import the quiz page as one SCO, with the quiz's title,
// description and author, and its pass mark as the platform's mastery
// score.
#pragma once
#include <string>
#include <string_view>

#include "source/quiz_source.h"

enum class ScormVersion { k12, k2004 };

struct ScormVersionName {
  std::string_view name;  // as --scorm takes it
  ScormVersion version;
};

inline constexpr ScormVersionName kScormVersionNames[] = {
    {"1.2", ScormVersion::k12}, {"2004", ScormVersion::k2004},  // 4th edition
};

bool ScormVersionOfName(std::string_view name, ScormVersion* version);

// The package's members: the manifest at its root, and the quiz page
// platforms launch. The page is named the same whatever the quiz's file is
// called: the name is ASCII in every platform's URLs and zip readers.
constexpr char kScormManifestName[] = "imsmanifest.xml";
constexpr char kScormPageName[] = "index.html";

// The manifest, in UTF-8, of a package holding quiz's page as
// kScormPageName. Deterministic: the same quiz gives the same text.
std::string ScormManifest(const QuizSource& quiz, ScormVersion version);

// The pass mark a manifest such as ScormManifest writes gives (1.2's
// mastery score, 2004's minimum normalized measure), or kNoPassMark when it
// gives none or one that is no whole percentage from 0 to 100.
int ScormPassMark(std::string_view manifest);
