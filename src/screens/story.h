// The still screens that frame the game: the logo and the story at the start, the two end
// screens of a game, and the farewell after QUIT.
#pragma once

// The logo with its credit line, then (after a key and a fade) the story; ends at a key.
void intro_screens();
// A game's end, drawn on a screen the fade before them has cleared; each ends at a key.
void finished_screen();
void game_over_screen();
// The goodbye: stays 5 seconds or until a key goes down.
void farewell_screen();
