// Loads the quiz package the executable carries: block 0 from the quiz's
// 70-byte array, blocks 1 and 2 from the "PATCH" resources 104 and 105.
#pragma once
#include <cstdint>

#include "package/quiz_package.h"

// Block 0 of the quiz package, in the program's initialised data. Each quiz
// executable defines it.
extern uint8_t quizBlock0[kLinkBlockSize];

// The unpacker's memory while the package loads: the C library's heap, and
// "Impossible d'allouer la memoire" in a message box when an output buffer
// cannot be had.
extern const LzwMemory kQuizPackageMemory;

// Fills state from the package. A block that unpacks neither as stored nor
// deciphered (or breaks its layout) shows "Erreur dans le déchiffrage",
// leaves the question count 0 and stops the load. True when block 1 gave
// the page colour.
bool LoadQuizPackage(Quiz& quiz);
