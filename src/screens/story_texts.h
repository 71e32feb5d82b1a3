// The texts of the story, ending and farewell screens, exactly as they are shown.
#pragma once

extern const char* const story_credit;      // the logo screen's credit line
extern const char* const story_english;     // seven lines, archive font
extern const char* const story_russian;     // the same seven lines in Russian (CP1251)
extern const char* const finished_english;  // the game is won
extern const char* const finished_russian;
extern const char* const game_over_english;
extern const char* const farewell_english;
extern const char* const farewell_note;  // six lines, built-in font
