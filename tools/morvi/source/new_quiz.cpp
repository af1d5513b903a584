/*
 * Writes the UTF-8 TOML source that "morvi new" starts a quiz from. Header fills the %...% marks
 * of the French kHeader with the mode, the placeholder title and author, the default page colour,
 * the column names and morvi's limits. One [[question]] block per question follows. These are two
 * examples, one block per media file holding AnswerFromFileName's guess, or, through
 * NewQuizTomlFrom, the keys of a quiz already read with its file names given from the source's
 * folder. Values are written through TomlString.
 */
#include "source/new_quiz.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <utility>

#include "base/cp1252.h"
#include "base/files.h"
#include "source/quiz_keys.h"
#include "source/source_writer.h"

namespace {

// The width of the header's comment lines.
constexpr size_t kCommentWidth = 76;

// text as comment lines of at most kCommentWidth characters ("# " first),
// broken between words.
std::string Comment(const std::string& text) {
  // line starts as "#" and each word adds " word". A line is output only once it holds a word
  // (size above 1), so a word longer than kCommentWidth gets a line of its own rather than an
  // empty "#" line first.
  std::string out, line = "#";
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (line.size() > 1 && line.size() + 1 + word.size() > kCommentWidth) {
      out += line + "\n";
      line = "#";
    }
    line += " " + word;
    // start skips the blank after each word; a doubled blank makes an empty word, which keeps both
    // blanks as written.
    start = end + 1;
  }
  return out + line;
}

// Header replaces every %NAME% mark wherever it appears, %TEXT% more than once. %COLUMNS% stands
// on a line of its own because its replacement is already made of comment lines.
constexpr const char kHeader[] =
    R"(# Un quiz pour morvi. Les lignes qui commencent par # sont des explications :
# morvi ne les lit pas. Modifiez les textes entre guillemets, puis :
#   morvi check quiz.toml           dit ce qui ne va pas, ligne par ligne
#   morvi play quiz.toml            ouvre le quiz pour l'essayer
#   morvi build quiz.toml -o quiz.exe   fabrique le programme à partager
# Les textes peuvent avoir des accents (é, à, ç, œ, €...), mais pas d'émoji
# ni de caractère absent des claviers européens.

# Le titre, l'auteur et la présentation, en haut de la fenêtre
# (%TEXT% caractères au plus chacun).
title = "%TITLE%"
author = "%AUTHOR%"
description = "Trouvez les bonnes réponses !"

# Un lien vers votre site (%LINK% caractères au plus) et une ligne de
# remerciements (%CREDITS% caractères au plus), %LINK_AND_CREDITS% caractères à
# eux deux. Enlevez le # pour les utiliser.
# link = "http://exemple.fr"
# credits = "Merci à tous"

# La sorte de quiz : "text" (questions écrites), "picture" (une image par
# question), "audio" (un son par question) ou "video" (un film par question).
mode = "%MODE%"

# Combien de réponses par question : 1, ou 2 pour les quiz à images, sons
# ou films (par exemple le nom et le prénom) ; les deux étiquettes des
# réponses vont alors dans labels.
answers_per_question = %PER%
# labels = ["Nom", "Prénom"]

# Ce que montre une question trouvée :
#   0 rien de plus                 1 son image-réponse (reveal_picture)
#   2 son texte extra              3 son texte extra et son image-réponse
#   4 tous les textes extra et images-réponses quand tout est trouvé
#   5 le nombre de mots de la réponse, toujours affiché
#   6 rien (deux textes extra gardés sans être montrés)
#   7 le nombre de mots, remplacé par le texte extra une fois trouvée
#   8 les textes extra affichés, les images-réponses quand tout est trouvé
question_type = 0

# La couleur du fond de la page : [rouge, vert, bleu], de 0 à 255 chacun.
page_colour = %COLOUR%

# Les codes de récompense : le premier s'affiche à 1 bonne réponse, le
# deuxième à 2, et ainsi de suite (autant de codes que de questions).
# rewards = ["BRAVO1", "BRAVO2"]

# Les questions : un bloc [[question]] par question, %QUESTIONS% au plus. Au lieu
# des blocs, les questions peuvent venir d'un tableur (.xlsx, .ods ou CSV),
# une ligne par question, la première ligne nommant les colonnes
%COLUMNS%
# questions = "questions.xlsx"
# ou d'une banque de questions Moodle (GIFT), ou de cartes exportées de
# Quizlet ou d'Anki (answer_side = "term" ou "definition" : le côté à taper)
# questions = "banque.gift"
#
# Dans chaque bloc :
#   text            la question, dans un quiz écrit (%TEXT% caractères au
#                   plus) ; dans un quiz à images, sons ou films, l'image
#                   ou le clip est la question
#   answer          la réponse attendue, telle qu'un joueur la tape
#                   (%ANSWER% caractères au plus ; majuscules et minuscules
#                   comptent pareil ; évitez les blancs doublés et les
#                   apostrophes courbes ’ : tapez ')
#   second_answer   la deuxième réponse, quand il y en a deux
#   extra           un texte montré selon question_type (2, 3, 4, 7, 8),
#                   dans un quiz à images, sons ou films
#   extra2          un second texte, jamais montré (gardé pour Moodle)
#   picture         le fichier de l'image (à côté de ce fichier-ci)
#   reveal_picture  l'image montrée une fois la question trouvée
#   clip            le fichier du son ou du film
)";

}  // namespace

// The name loses its folder and extension. Example: "photos/Victor__Hugo_.jpg" gives
// "Victor__Hugo_", then "Victor  Hugo ", then "Victor Hugo".
std::string AnswerFromFileName(const std::string& fileName) {
  std::string answer = Utf8Of(PathOf(fileName).stem());
  std::replace(answer.begin(), answer.end(), '_', ' ');
  // Blanks only between words: outer or doubled ones could never be typed.
  std::string tidy;
  for (char c : answer) {
    if (c == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
    tidy += c;
  }
  while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

namespace {

// The commented keys of a quiz, before its questions.
std::string Header(QuizMode mode, int answersPerQuestion) {
  // Each mark is replaced at every occurrence. "%LINK%" cannot match inside "%LINK_AND_CREDITS%",
  // since a '%' must follow the name, so the order of the entries does not matter.
  std::string toml = kHeader;
  // %COLUMNS% gets Comment's lines, so the column names wrap at kCommentWidth and stay comments.
  const std::pair<std::string_view, std::string> kFilled[] = {
      {"%MODE%", std::string(NameOfMode(mode))},
      {"%TITLE%", kPlaceholderTitle},
      {"%AUTHOR%", kPlaceholderAuthor},
      {"%PER%", std::to_string(answersPerQuestion)},
      {"%COLOUR%", ColourList(kDefaultPageColour)},
      {"%COLUMNS%", Comment("(" + QuestionColumnNames() + ") :")},
      {"%TEXT%", std::to_string(kSourceTextMax)},
      {"%LINK%", std::to_string(kSourceLinkMax)},
      {"%CREDITS%", std::to_string(kSourceCreditsMax)},
      {"%LINK_AND_CREDITS%", std::to_string(kLinkAndCreditsAlwaysFit)},
      {"%ANSWER%", std::to_string(kTypableAnswerMax)},
      {"%QUESTIONS%", std::to_string(kSourceMaxQuestions)}};
  for (const auto& [mark, value] : kFilled) {
    for (size_t at = toml.find(mark); at != std::string::npos; at = toml.find(mark, at)) {
      toml.replace(at, mark.size(), value);
    }
  }
  return toml;
}

// file (as found from the current folder) as named from dir.
std::string NamedFrom(const std::filesystem::path& dir, const std::string& file) {
  // Falls back to the absolute path when the relative one cannot be formed or is empty. Example:
  // with dir "quiz" and file "quiz/img/a.png", both made absolute from the current folder, the
  // source names img/a.png.
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(PathOf(file), failed);
  const std::filesystem::path relative =
      std::filesystem::relative(absolute, std::filesystem::absolute(dir, failed), failed);
  return GenericUtf8Of(failed || relative.empty() ? absolute : relative);
}

}  // namespace

std::string NewQuizToml(QuizMode mode, const std::vector<NewQuestion>& questions) {
  // A new source always starts with one answer per question.
  std::string toml = Header(mode, 1);
  // Every mode but picture names its file "clip". The key is written only for a question that has
  // a file, and it is commented out in the examples.
  const char* fileKey = mode == QuizMode::kPicture ? "picture" : "clip";
  // Only text rows show a question's text, and no starter's question type
  // shows an extra text: a starter holds neither where it would not show,
  // so that it checks without a warning.
  const bool textRows = mode == QuizMode::kText;
  // Without questions, two examples follow. Outside text mode they hold no file, their file key
  // commented out ("# picture = ...") for the author to fill.
  if (questions.empty()) {
    toml += textRows
                ? "\n[[question]]\ntext = \"Quelle est la capitale de la France ?\"\nanswer = \"Paris\"\n"
                : "\n[[question]]\nanswer = \"Paris\"\n";
    if (!textRows) toml += std::string("# ") + fileKey + " = \"fichier1\"\n";
    toml += textRows ? "\n[[question]]\ntext = \"Qui a écrit Les Misérables ?\"\nanswer = \"Victor Hugo\"\n"
                     : "\n[[question]]\nanswer = \"Victor Hugo\"\n";
    if (!textRows) toml += std::string("# ") + fileKey + " = \"fichier2\"\n";
    return toml;
  }
  for (const NewQuestion& question : questions) {
    // In text mode each block gets an empty text for the author to write. The answer is the
    // caller's guess, usually AnswerFromFileName's.
    toml += "\n[[question]]\n" + std::string(textRows ? "text = \"\"\n" : "") +
            "answer = " + TomlString(question.answer) + "\n";
    if (!question.file.empty()) toml += std::string(fileKey) + " = " + TomlString(question.file) + "\n";
  }
  return toml;
}

// Keys are written in kQuestionKeys order, each read through its member pointer.
std::string NewQuizTomlFrom(const QuizSource& quiz, const std::filesystem::path& dir) {
  std::string toml = Header(quiz.mode, quiz.answersPerQuestion);
  for (const QuizQuestion& question : quiz.questions) {
    toml += "\n[[question]]\n";
    for (const QuestionKey& key : kQuestionKeys) {
      const std::string& value = question.*key.field;
      // An empty key is left out unless the block needs it: the text in a text quiz, the answer
      // always, the second answer when there are two. Its empty value then shows where to write.
      // File keys are renamed from dir; other values are converted from Windows-1252 to UTF-8.
      const bool always = (key.field == &QuizQuestion::text && quiz.mode == QuizMode::kText) ||
                          key.field == &QuizQuestion::answer ||
                          (key.field == &QuizQuestion::secondAnswer && quiz.answersPerQuestion == 2);
      if (value.empty() && !always) continue;
      toml += std::string(key.name) + " = " +
              TomlString(key.file ? NamedFrom(dir, value) : Cp1252ToUtf8(value)) + "\n";
    }
  }
  return toml;
}
