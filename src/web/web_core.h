// The quiz page's core: the program's own package loader, grading and game
// (QuizSession) behind plain C functions, which the page's script calls
// once they are compiled to WebAssembly (web/core.js). The script draws what
// these hold and forwards what the player does; every decision is made
// here.
//
// A game (MorviGame) holds one quiz, its game in progress and every buffer
// its calls return; the functions that read or change a quiz take it
// first. The script makes one with morvi_new for each quiz it shows and
// keeps it as long as the quiz is shown; morvi_free gives it back. Games
// share nothing: any number may be held at once in one module. Functions
// that take no game (texts, colours and grading alone) keep no state.
//
// Texts cross as Windows-1252 bytes ending in a zero, in the module's
// memory: the script writes its texts into the scratch area and reads the
// texts returned. A result of more than one number is an array of 32-bit
// integers laid out as its function says. A returned text or array stays
// valid until the next call of its game's functions returning one of the
// same kind (or of morvi_load).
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

struct MorviGame;

// A new game, holding a quiz that did not load (no questions); null when
// the memory cannot be had. morvi_free gives it back (null is allowed).
MORVI_WEB MorviGame* morvi_new();
MORVI_WEB void morvi_free(MorviGame* game);

// Room for size bytes that the script fills before a call; valid until the
// next call of morvi_scratch. Null when the memory cannot be had.
MORVI_WEB uint8_t* morvi_scratch(MorviGame* game, uint32_t size);

// Loads the quiz from its three stored blocks lying back to back at bytes
// (sizes size0, size1, size2), exactly as the executable carries them, and
// starts a new game (morvi_reset). -1 when every block loaded, else the
// block (0 to 2) that failed: the quiz then has no questions, as in the
// executable, which shows kLoadFailedText.
MORVI_WEB int32_t morvi_load(MorviGame* game, const uint8_t* bytes, uint32_t size0, uint32_t size1,
                             uint32_t size2);
// Whether unpacking a block could not get its memory (kOutOfMemoryText).
MORVI_WEB int32_t morvi_out_of_memory(const MorviGame* game);
// Sixteen hexadecimal digits that change whenever any stored byte does:
// what the page keys its saved answers by.
MORVI_WEB const char* morvi_package_key(const MorviGame* game);
// Eight hexadecimal digits per question, in order: a question's own
// fingerprint, changed whenever anything the game holds of it changes (its
// question, accepted and extra texts, or the quiz's mode, question type or
// answers per question), the same wherever it moves in the quiz. What the
// page tells a fixed question from the others by when it takes back
// answers kept by an earlier build of it.
MORVI_WEB const char* morvi_question_fingerprints(MorviGame* game);

// The quiz as loaded. The mode and question type are the package's
// numbers (quiz.h); colours are 0x00BBGGRR.
MORVI_WEB int32_t morvi_quiz_mode(const MorviGame* game);
MORVI_WEB int32_t morvi_question_count(const MorviGame* game);
MORVI_WEB int32_t morvi_answers_per_question(const MorviGame* game);
MORVI_WEB int32_t morvi_question_type(const MorviGame* game);
MORVI_WEB int32_t morvi_field_count(const MorviGame* game);
MORVI_WEB uint32_t morvi_page_colour(const MorviGame* game);
MORVI_WEB const char* morvi_title(const MorviGame* game);
MORVI_WEB const char* morvi_author(const MorviGame* game);
MORVI_WEB const char* morvi_description(const MorviGame* game);
MORVI_WEB const char* morvi_link(const MorviGame* game);
MORVI_WEB const char* morvi_credits(const MorviGame* game);
// answer 1 or 2: the caption of the first or second answer fields.
MORVI_WEB const char* morvi_answer_label(const MorviGame* game, int32_t answer);
MORVI_WEB const char* morvi_question_text(const MorviGame* game, int32_t q);
// Whether each question of this quiz's type has a reveal field; whether
// the screen makes it (its layout is one of rows of three), and whether
// the header shows the "Cacher" box (the picture layout).
MORVI_WEB int32_t morvi_has_reveal_field(const MorviGame* game);
MORVI_WEB int32_t morvi_shows_reveal_field(const MorviGame* game);
MORVI_WEB int32_t morvi_shows_hide_box(const MorviGame* game);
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
MORVI_WEB const int32_t* morvi_fit_to_box(MorviGame* game, int32_t width, int32_t height, int32_t boxWidth,
                                          int32_t boxHeight);

// Field f's question and answer (1 or 2) for n answers per question and
// count questions: [question, answer], question -1 for none.
MORVI_WEB const int32_t* morvi_owner_of_field(MorviGame* game, int32_t field, int32_t n, int32_t count);
// Whether field f is there for the player (a second answer of "-" is not).
MORVI_WEB int32_t morvi_field_shown(const MorviGame* game, int32_t field);

// The game. Order at the start: morvi_begin with the saved answers (or
// morvi_reset, morvi_restore), morvi_typed_before_ready for each field the
// player typed in before the game was ready (a text not empty beats the
// saved line), then morvi_make_field for every field in order, as the
// screen makes them; morvi_any_judged then says whether the score shows a
// change.
MORVI_WEB void morvi_begin(MorviGame* game, const uint8_t* bytes, uint32_t size);
MORVI_WEB void morvi_typed_before_ready(MorviGame* game, int32_t field, const char* text);
MORVI_WEB int32_t morvi_any_judged(const MorviGame* game);
MORVI_WEB void morvi_reset(MorviGame* game);
// The saved answers (what morvi_saved_answers gave), each line to its field.
MORVI_WEB void morvi_restore(MorviGame* game, const uint8_t* bytes, uint32_t size);
MORVI_WEB const char* morvi_typed(const MorviGame* game, int32_t field);
MORVI_WEB void morvi_set_typed(MorviGame* game, int32_t field, const char* text);
// Field f made, then judged on what it holds; morvi_judge judges it again.
// Both return [changed, verdict, question, hide reveal, reveal, reveal
// all], verdict a Verdict number (grading.h) and reveal a Reveal number
// (quiz_session.h).
MORVI_WEB const int32_t* morvi_make_field(MorviGame* game, int32_t field);
MORVI_WEB const int32_t* morvi_judge(MorviGame* game, int32_t field);
MORVI_WEB int32_t morvi_verdict(const MorviGame* game, int32_t field);
MORVI_WEB int32_t morvi_is_right(const MorviGame* game, int32_t field);
// A verdict's text, and how it is coloured: its VerdictColour number, the
// colour of its field and the background of its text (0x00BBGGRR).
MORVI_WEB const char* morvi_verdict_text(int32_t verdict);
MORVI_WEB int32_t morvi_verdict_colour(int32_t verdict);
MORVI_WEB uint32_t morvi_verdict_brush(int32_t colour);
MORVI_WEB uint32_t morvi_verdict_background(int32_t colour);

MORVI_WEB int32_t morvi_score(const MorviGame* game);
// " n / count", as the header shows it.
MORVI_WEB const char* morvi_score_text(MorviGame* game);
MORVI_WEB const char* morvi_reward_code(const MorviGame* game, int32_t score);

// What question q shows: [solved, reveal field shown, reveal field holds
// the extra text, picture field shows the reveal picture, row hide state
// (0 shown, 1 hidden, 2 hidden and collapsing its row)]; then the text of
// its reveal field, and whether the final reveal was made.
MORVI_WEB const int32_t* morvi_question_state(MorviGame* game, int32_t q);
MORVI_WEB int32_t morvi_reveal_shown(const MorviGame* game, int32_t q);
MORVI_WEB const char* morvi_reveal_text(const MorviGame* game, int32_t q);
MORVI_WEB int32_t morvi_shows_reveal_picture(const MorviGame* game, int32_t q);
MORVI_WEB int32_t morvi_all_solved(const MorviGame* game);

// F1 in field f holding text: [focus moves, fill count, walk length, the
// fields to fill..., the fields the focus walks through...].
MORVI_WEB const int32_t* morvi_plan_fill(MorviGame* game, int32_t field, const char* text);
// F1 in field f, carried out: every field the plan names takes f's text,
// then f is judged, then the others in the plan's order. [focus moves,
// judgement count, some verdict changed], then per judgement the field and
// the six numbers of morvi_judge. Nothing when the focus would not move.
MORVI_WEB const int32_t* morvi_fill(MorviGame* game, int32_t field);

// The Hide box, and its pass: [step count, then per step the question
// from 1, the kind (0 row hidden or shown, 1 row collapsed or back) and
// on (1 hidden or collapsed, 0 back)]. A screen that lays its rows out
// itself reads morvi_row_hidden after it.
MORVI_WEB void morvi_set_hide_box(MorviGame* game, int32_t checked);
MORVI_WEB int32_t morvi_hide_box(const MorviGame* game);
MORVI_WEB const int32_t* morvi_apply_hide_box(MorviGame* game);
MORVI_WEB int32_t morvi_row_hidden(const MorviGame* game, int32_t q);

// One clip at a time, questions from 0: Play on q and Stop, each as
// [stop and rewind every player, the question whose clip to stop (-1 for
// none), the question whose clip to play from its start (-1 for none)].
MORVI_WEB const int32_t* morvi_clip_play(MorviGame* game, int32_t q);
MORVI_WEB const int32_t* morvi_clip_stop(MorviGame* game);

// Whether the page saves its answers at a moment (0 "Sauver" pressed, 1 F2,
// 2 the page closing, 3 after a judgement or F1's fill).
MORVI_WEB int32_t morvi_saves_at(int32_t moment);

// The saved answers, as the executable writes its file: their bytes and
// size (0 while no field is made). Whether any field the player sees holds
// a text: when none does, the page keeps nothing.
MORVI_WEB const uint8_t* morvi_saved_answers(MorviGame* game);
MORVI_WEB uint32_t morvi_saved_size(const MorviGame* game);
MORVI_WEB int32_t morvi_any_typed(const MorviGame* game);

// The saved answers file read line by line, as the session reads it: the
// next line (up to a zero byte) and the size of all of its bytes.
MORVI_WEB void morvi_lines_begin(MorviGame* game, const uint8_t* bytes, uint32_t size);
MORVI_WEB const char* morvi_lines_next(MorviGame* game);
MORVI_WEB uint32_t morvi_lines_size(const MorviGame* game);

// Grading alone. morvi_grade judges typed against accepted both as
// written, like "morvi grade" (the accepted answer put in hidden form as
// the loader holds it, the typed one as an answer field hands it over);
// the others are grading.h's functions on texts as they take them.
MORVI_WEB const char* morvi_grade(const char* accepted, const char* typed);
MORVI_WEB int32_t morvi_judge_typed(const char* accepted, const char* typed);
MORVI_WEB const char* morvi_normalise(MorviGame* game, const char* text, uint32_t size);
MORVI_WEB int32_t morvi_edit_distance(const char* a, const char* b);
MORVI_WEB int32_t morvi_find_inside(const char* accepted, const char* typed);
MORVI_WEB const char* morvi_word_count_hint(MorviGame* game, const char* hiddenAnswer);

// What the page tells a learning platform (platform_attempt.h). The
// score as a percentage; the attempt's outcome for a mastery score in
// percent (negative for none) and whether the pupil declared it finished:
// [completed, success (0 unknown, 1 passed, 2 failed)]; field f's record:
// its identifier and result (0 none, 1 correct, 2 wrong).
MORVI_WEB int32_t morvi_score_percent(const MorviGame* game);
MORVI_WEB const int32_t* morvi_outcome(MorviGame* game, double mastery, int32_t declared);
MORVI_WEB const char* morvi_answer_record_id(MorviGame* game, int32_t field);
MORVI_WEB int32_t morvi_answer_result(const MorviGame* game, int32_t field);
// The answers kept by the platform: their text in at most limit characters
// (the fields judged most recently kept first), and how many typed texts
// it left out for room.
MORVI_WEB const char* morvi_kept_text(MorviGame* game, uint32_t limit, int32_t declared);
MORVI_WEB int32_t morvi_kept_left_out(const MorviGame* game);
// A kept text read back: whether it was one, then the saved answers' bytes
// to begin with (morvi_begin, which also takes back the order the fields
// were judged in), whether the pupil had declared the attempt finished,
// and whether field f's text was left out.
MORVI_WEB int32_t morvi_read_kept_text(MorviGame* game, const char* text);
MORVI_WEB const uint8_t* morvi_kept_saved(const MorviGame* game);
MORVI_WEB uint32_t morvi_kept_saved_size(const MorviGame* game);
MORVI_WEB int32_t morvi_kept_declared(const MorviGame* game);
MORVI_WEB int32_t morvi_kept_left_out_field(const MorviGame* game, int32_t field);
