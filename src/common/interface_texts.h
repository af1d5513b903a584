// The player's own texts around the quiz, exactly, as Windows-1252 bytes:
// what the program's windows and the quiz page both show.
#pragma once

// The header bar.
constexpr char kByText[] = "Par :";
constexpr char kHideBoxText[] = "Cacher";
constexpr char kSaveText[] = "Sauver";
constexpr char kCodeLabelText[] = " Code :";

// Messages.
constexpr char kLoadFailedText[] =
    "Erreur dans le d\xE9"
    "chiffrage";
constexpr char kOutOfMemoryText[] = "Impossible d'allouer la memoire";
constexpr char kAudioNotLoadedText[] = "Impossible de charger le fichier audio.";
constexpr char kVideoNotLoadedText[] =
    "Impossible de charger le fichier vid\xE9"
    "o.";
