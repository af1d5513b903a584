// What the author's screen shows of a make: its rows and status, kept so
// that they are said again in the other language exactly as a make in that
// language says them.
#include "gui/author_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_test_support.h"

namespace {

// Path joins a name to the test's folder, as each make is given a full path.
class AuthorView_ : public TestFolder {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

// Each row is said through RowLine and the status comes last. Comparing two results therefore
// checks the rows, their order and the status together.
std::vector<std::string> Lines(Language language, const AuthorView& view) {
  std::vector<std::string> lines;
  for (const AuthorRow& row : view.rows) lines.push_back(RowLine(language, row));
  lines.push_back(SayIn(language, view.status));
  return lines;
}

// What a make says in language, with nothing kept to say again.
std::vector<std::string> MadeIn(Language language, const std::string& given) {
  // The language is set before the make, so its findings come out worded in it. The view is then
  // said in that same language.
  SetMessageLanguage(language);
  const MadeBeside outcome = CheckAndMakeBeside(given);
  const MessageRecorder none;
  return Lines(language, ViewOfMade(given, outcome, none));
}

}  // namespace

// Sources that make nothing, so that each make finds the same: an error, a
// warning, a picture that cannot be read, a file that is empty, photos that
// cannot be read.
TEST_F(AuthorView_, AMakeSaidAgainInTheOtherLanguageReadsAsAMakeInIt) {
  Write("faux.toml", "mode = \"picture\"\n[[question]]\nanswer = \"l\xe2\x80\x99" + std::string(90, 'a') +
                         "\"\npicture = \"absent.png\"\n");
  Write("vide.csv", "");
  Write("iphone/IMG_0001.HEIC", "not decoded");
  Write("iphone/notes.txt", "notes");
  Write("syntaxe.toml", "title = \"Texte\"\n[[question]\nanswer = 3\n");
  Write("colonnes.csv", "Question;Réponse;Image;Couleur\nCapitale ?;Paris;;rouge\n");
  Write("cours/questions.csv", "PK\x03\x04word/document.xml");
  Write("cours/quiz.toml", "questions = \"questions.csv\"\n");
  Write("Ελλάδα/IMG_1.heic", "not decoded");
  Write("banque.gift", "::Q1:: Capitale ? {=Paris ~Lyon}\n");
  // Each given path is made twice, first in French and then in English. Each result is said in the
  // other language and in its own.
  for (const char* given : {"faux.toml", "vide.csv", "iphone", "syntaxe.toml", "colonnes.csv", "cours",
                            "Ελλάδα", "banque.gift"}) {
    SCOPED_TRACE(given);
    for (const Language first : {Language::kFrench, Language::kEnglish}) {
      const Language other = first == Language::kFrench ? Language::kEnglish : Language::kFrench;
      SetMessageLanguage(first);
      AuthorView view;
      {
        const MessageRecorder recorder;
        view = ViewOfMade(Path(given), CheckAndMakeBeside(Path(given)), recorder);
      }
      const std::vector<std::string> again = Lines(other, view);
      EXPECT_EQ(again, MadeIn(other, Path(given)));
      EXPECT_EQ(Lines(first, view), MadeIn(first, Path(given)));
      // At least one row besides the status, so each source really produces findings to compare.
      EXPECT_GT(again.size(), 1u);
    }
  }
  // The message language is global, and the loop last left it French; this restores English for
  // whatever runs next.
  SetMessageLanguage(Language::kEnglish);
}

TEST(AuthorView, TheStatusCountsWhatIsListedAndNamesWhatWasMade) {
  auto finding = [](Severity severity) {
    Diagnostic found;
    found.spot = {"q.toml", 2, 1};
    found.severity = severity;
    found.message = "m";
    return found;
  };
  const Diagnostic error = finding(Severity::kError), warning = finding(Severity::kWarning);
  // The outcome fields are source, written, findings and made. The second case has an empty
  // source, so the status names "dossier", the path given to ViewOfMade. The program is q.exe only
  // when q.exe was made: with just q.html it stays empty.
  const struct {
    MadeBeside outcome;
    const char* french;
    const char* english;
    const char* program;
  } cases[] = {
      {{"q.toml", "", {error}, {}},
       "Le quiz n'est pas fabriqué (q.toml) : 1 erreur ; corrigez, puis « Vérifier à nouveau ».",
       "The quiz is not made (q.toml): 1 error; mend, then “Check again”.",
       ""},
      {{"", "", {error, error}, {}},
       "Le quiz n'est pas fabriqué (dossier) : 2 erreurs ; corrigez, puis « Vérifier à nouveau ».",
       "The quiz is not made (dossier): 2 errors; mend, then “Check again”.",
       ""},
      {{"q.toml", "", {}, {"q.exe", "q.html"}},
       "Quiz fabriqué : q.exe, q.html",
       "Quiz made: q.exe, q.html",
       "q.exe"},
      {{"q.toml", "", {warning, error, warning}, {"q.html", "q.exe"}},
       "Quiz fabriqué : q.html, q.exe ; 1 erreur ci-dessus (2 avertissements ci-dessus)",
       "Quiz made: q.html, q.exe; 1 error above (2 warnings above)",
       "q.exe"},
      {{"q.toml", "", {warning}, {"q.html"}},
       "Quiz fabriqué : q.html (1 avertissement ci-dessus)",
       "Quiz made: q.html (1 warning above)",
       ""},
  };
  const MessageRecorder none;
  for (const auto& c : cases) {
    const AuthorView view = ViewOfMade("dossier", c.outcome, none);
    EXPECT_EQ(SayIn(Language::kFrench, view.status), c.french);
    EXPECT_EQ(SayIn(Language::kEnglish, view.status), c.english);
    EXPECT_EQ(view.program, c.program);
    // With nothing written and nothing recorded, there is exactly one row per finding.
    EXPECT_EQ(view.rows.size(), c.outcome.found.size());
  }
}

TEST(AuthorView, ARowReadsAsTheCommandsPrintAMessage) {
  const MessageRecorder recorder;
  SetMessageLanguage(Language::kFrench);
  // A part of a message and a message with words joined to it outside the
  // catalogue: the part is the message it is, the rest stays as it was said.
  const std::string whole = Say(Msg::kFileSays, {{"file", "a.png"}, {"message", Say(Msg::kNoSuchFile)}});
  // Dropping the "a.png: " prefix leaves the inner message alone, which is a catalogue message in
  // its own right.
  const std::string part = whole.substr(std::string("a.png: ").size());
  // Written equals source, so the view adds a note row before the two findings, giving three rows.
  MadeBeside outcome{"C:\\cours\\q.toml", "C:\\cours\\q.toml", {}, {}};
  Diagnostic error, warning;
  error.spot = {"C:\\cours\\q.toml", 3, 7};
  error.message = part;
  warning.spot = {"/cours/a.png", 0, 0};
  warning.severity = Severity::kWarning;
  // " (système)" joined to the part makes a message outside the catalogue. It stays French in the
  // English row, while the bare part becomes "there is no such file".
  warning.message = part + " (système)";
  outcome.found = {error, warning};
  const AuthorView view = ViewOfMade("q.toml", outcome, recorder);
  ASSERT_EQ(view.rows.size(), 3u);
  const std::vector<std::string> english = {RowLine(Language::kEnglish, view.rows[0]),
                                            RowLine(Language::kEnglish, view.rows[1]),
                                            RowLine(Language::kEnglish, view.rows[2])};
  EXPECT_EQ(english,
            (std::vector<std::string>{"q.toml: Note: written by morvi: complete it, then “Check again”",
                                      "q.toml:3:7: Error: there is no such file",
                                      "a.png: Warning: ce fichier n'existe pas (système)"}));
  // This restores English, after the French set above.
  SetMessageLanguage(Language::kEnglish);
}
