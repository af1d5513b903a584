// The quiz page's core: the program's own package loader, grading and game
// (QuizSession) behind plain C functions, which the page's script calls
// once they are compiled to WebAssembly (web/core.js). The script draws what
// these hold and forwards what the player does; every decision is made
// here. One quiz and one game at a time.
//
// Texts cross as Windows-1252 bytes ending in a zero, in the module's
// memory: the script writes its texts into the scratch area and reads the
// texts returned. A result of more than one number is an array of 32-bit
// integers laid out as its function says. A returned text or array stays
// valid until the next call of the same function (or of morvi_load).
// Questions are numbered from 0, answer fields from 1; numbers out of
// range give the answer of an empty field or question, never a fault.
#pragma once
#include <cstdint>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define MORVI_WEB extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define MORVI_WEB extern "C"
#endif

// Room for size bytes that the script fills before a call; valid until the
// next call of morvi_scratch. Null when the memory cannot be had.
MORVI_WEB uint8_t* morvi_scratch(uint32_t size);

// Loads the quiz from its three stored blocks lying back to back at bytes
// (sizes size0, size1, size2), exactly as the executable carries them, and
// starts a new game (morvi_reset). -1 when every block loaded, else the
// block (0 to 2) that failed: the quiz then has no questions, as in the
// executable, which shows kLoadFailedText.
MORVI_WEB int32_t morvi_load(const uint8_t* bytes, uint32_t size0, uint32_t size1, uint32_t size2);
// Whether unpacking a block could not get its memory (kOutOfMemoryText).
MORVI_WEB int32_t morvi_out_of_memory();
// Sixteen hexadecimal digits that change whenever any stored byte does:
// what the page keys its saved answers by.
MORVI_WEB const char* morvi_package_key();
// Eight hexadecimal digits per question, in order: a question's own
// fingerprint, changed whenever anything the game holds of it changes (its
// question, accepted and extra texts, or the quiz's mode, question type or
// answers per question), the same wherever it moves in the quiz. What the
// page tells a fixed question from the others by when it takes back
// answers kept by an earlier build of it.
MORVI_WEB const char* morvi_question_fingerprints();

// The quiz as loaded. The mode and question type are the package's
// numbers (quiz.h); colours are 0x00BBGGRR.
MORVI_WEB int32_t morvi_quiz_mode();
MORVI_WEB int32_t morvi_question_count();
MORVI_WEB int32_t morvi_answers_per_question();
MORVI_WEB int32_t morvi_question_type();
MORVI_WEB int32_t morvi_field_count();
MORVI_WEB uint32_t morvi_page_colour();
MORVI_WEB const char* morvi_title();
MORVI_WEB const char* morvi_author();
MORVI_WEB const char* morvi_description();
MORVI_WEB const char* morvi_link();
MORVI_WEB const char* morvi_credits();
// answer 1 or 2: the caption of the first or second answer fields.
MORVI_WEB const char* morvi_answer_label(int32_t answer);
MORVI_WEB const char* morvi_question_text(int32_t q);
// Whether each question of this quiz has a reveal field.
MORVI_WEB int32_t morvi_has_reveal_field();
// The most an answer field takes.
MORVI_WEB int32_t morvi_typed_answer_max();

// The program's texts and colours around the quiz, by number:
// texts 0 "Par :", 1 "Cacher", 2 "Sauver", 3 " Code :", 4 the load
// failure, 5 out of memory, 6 audio and 7 video clip not loaded;
// colours 0 header bar, 1 link, 2 credits line, 3 question texts.
MORVI_WEB const char* morvi_interface_text(int32_t which);
MORVI_WEB uint32_t morvi_interface_colour(int32_t which);

// Question pictures fit a square box of this side; a reveal picture fits
// that width and the height of its row (its question picture's).
MORVI_WEB int32_t morvi_picture_box();
// The size a picture of width x height is shown at in a box: [width, height].
MORVI_WEB const int32_t* morvi_fit_to_box(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight);

// Field f's question and answer (1 or 2) for n answers per question and
// count questions: [question, answer], question -1 for none.
MORVI_WEB const int32_t* morvi_owner_of_field(int32_t field, int32_t n, int32_t count);
// Whether field f is there for the player (a second answer of "-" is not).
MORVI_WEB int32_t morvi_field_shown(int32_t field);

// The game. Order at the start: morvi_reset, morvi_restore, then
// morvi_make_field for every field in order, as the screen makes them.
MORVI_WEB void morvi_reset();
// The saved answers (what morvi_saved_answers gave), each line to its field.
MORVI_WEB void morvi_restore(const uint8_t* bytes, uint32_t size);
MORVI_WEB const char* morvi_typed(int32_t field);
MORVI_WEB void morvi_set_typed(int32_t field, const char* text);
// Field f made, then judged on what it holds; morvi_judge judges it again.
// Both return [changed, verdict, question, hide reveal, reveal, reveal
// all], verdict a Verdict number (grading.h) and reveal a Reveal number
// (quiz_session.h).
MORVI_WEB const int32_t* morvi_make_field(int32_t field);
MORVI_WEB const int32_t* morvi_judge(int32_t field);
MORVI_WEB int32_t morvi_verdict(int32_t field);
MORVI_WEB int32_t morvi_is_right(int32_t field);
// A verdict's text, and how it is coloured: its VerdictColour number, the
// colour of its field and the background of its text (0x00BBGGRR).
MORVI_WEB const char* morvi_verdict_text(int32_t verdict);
MORVI_WEB int32_t morvi_verdict_colour(int32_t verdict);
MORVI_WEB uint32_t morvi_verdict_brush(int32_t colour);
MORVI_WEB uint32_t morvi_verdict_background(int32_t colour);

MORVI_WEB int32_t morvi_score();
// " n / count", as the header shows it.
MORVI_WEB const char* morvi_score_text();
MORVI_WEB const char* morvi_reward_code(int32_t score);

// What question q shows: [solved, reveal field shown, reveal field holds
// the extra text, picture field shows the reveal picture, row hide state
// (0 shown, 1 hidden, 2 hidden and collapsing its row)]; then the text of
// its reveal field, and whether the final reveal was made.
MORVI_WEB const int32_t* morvi_question_state(int32_t q);
MORVI_WEB int32_t morvi_reveal_shown(int32_t q);
MORVI_WEB const char* morvi_reveal_text(int32_t q);
MORVI_WEB int32_t morvi_shows_reveal_picture(int32_t q);
MORVI_WEB int32_t morvi_all_solved();

// F1 in field f holding text: [focus moves, fill count, walk length, the
// fields to fill..., the fields the focus walks through...].
MORVI_WEB const int32_t* morvi_plan_fill(int32_t field, const char* text);

// The Hide box, and its pass: [step count, then per step the question
// from 1, the kind (0 row hidden or shown, 1 row collapsed or back) and
// on (1 hidden or collapsed, 0 back)]. A screen that lays its rows out
// itself reads morvi_row_hidden after it.
MORVI_WEB void morvi_set_hide_box(int32_t checked);
MORVI_WEB int32_t morvi_hide_box();
MORVI_WEB const int32_t* morvi_apply_hide_box();
MORVI_WEB int32_t morvi_row_hidden(int32_t q);

// The saved answers, as the executable writes its file: their bytes and
// size (0 while no field is made). Whether any field the player sees holds
// a text: when none does, the page keeps nothing.
MORVI_WEB const uint8_t* morvi_saved_answers();
MORVI_WEB uint32_t morvi_saved_size();
MORVI_WEB int32_t morvi_any_typed();

// The saved answers file read line by line, as the session reads it: the
// next line (up to a zero byte) and the size of all of its bytes.
MORVI_WEB void morvi_lines_begin(const uint8_t* bytes, uint32_t size);
MORVI_WEB const char* morvi_lines_next();
MORVI_WEB uint32_t morvi_lines_size();

// Grading alone. morvi_grade judges typed against accepted both as
// written, like "morvi grade" (the accepted answer put in hidden form as
// the loader holds it, the typed one as an answer field hands it over);
// the others are grading.h's functions on texts as they take them.
MORVI_WEB const char* morvi_grade(const char* accepted, const char* typed);
MORVI_WEB int32_t morvi_judge_typed(const char* accepted, const char* typed);
MORVI_WEB const char* morvi_normalise(const char* text, uint32_t size);
MORVI_WEB int32_t morvi_edit_distance(const char* a, const char* b);
MORVI_WEB int32_t morvi_find_inside(const char* accepted, const char* typed);
MORVI_WEB const char* morvi_word_count_hint(const char* hiddenAnswer);
