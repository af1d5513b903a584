// A quiz as its author writes it: a TOML file in UTF-8, read into
// Windows-1252 texts and checked against what the player can hold.
//
//   title, author, description, link, credits     texts
//   mode = "text" | "picture" | "audio" | "video"
//   answers_per_question = 1 | 2
//   labels = ["first answer label", "second answer label"]
//   question_type = 0 .. 8
//   page_colour = [red, green, blue]
//   rewards = ["code for 1 right", "code for 2 right", ...]
//   icon = "file.ico"   the program's icon (optional)
//   [[question]]  text, answer, second_answer, extra, extra2, and in the
//                 picture layout picture and reveal_picture (files: PNG
//                 files go to the program's own decoder, any other picture
//                 the system reads goes stored scrambled), in the audio and
//                 video layouts clip (a sound or video file, stored
//                 scrambled, played by the system's media player)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "package/quiz.h"

// The most bytes each kind of text may hold, as the player's record does.
constexpr size_t kSourceLinkMax = kLinkSize - 1;
constexpr size_t kSourceCreditsMax = kCreditsSize - 1;
constexpr size_t kSourceTextMax = kTextSize - 1;
constexpr size_t kSourceMaxQuestions = kMaxQuestions;
constexpr size_t kTypableAnswerMax = kTypedAnswerMax;

struct QuizQuestion {
  std::string text;
  std::string answer;
  std::string secondAnswer;
  std::string extra;
  std::string extra2;
  std::string picture;        // file path, relative ones resolved against the source's folder
  std::string revealPicture;  // likewise
  std::string clip;           // likewise
};

// Every text in Windows-1252.
struct QuizSource {
  std::string title;
  std::string author;
  std::string description;
  std::string link;
  std::string credits;
  QuizMode mode = QuizMode::kText;
  int answersPerQuestion = 1;
  std::string labels[2];
  QuestionType questionType = QuestionType::kPlain;
  uint8_t pageColour[3] = {90, 95, 150};  // red, green, blue
  std::vector<std::string> rewards;
  std::vector<QuizQuestion> questions;
  std::string icon;  // an .ico file for the program's icon; relative ones resolved like pictures
};

// Reads a quiz source. On failure returns false with a one-line reason
// naming the file, and the line or the key and question number.
// Warnings (answers that can never be typed as written) go to warnings.
bool ParseQuizSource(std::string_view text, const std::string& sourceName, QuizSource* quiz,
                     std::string* error, std::vector<std::string>* warnings);
bool ReadQuizSource(const std::string& path, QuizSource* quiz, std::string* error,
                    std::vector<std::string>* warnings);
