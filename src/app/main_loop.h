// The main loop: the main menu, and back to it from every game, up to QUIT.
#pragma once

// With game_ready (a game -warp has prepared), that game comes first; otherwise the main
// menu. After a finished game the ending and the hall of fame, after a lost one the game
// over screen and the hall of fame, then the menu again. Returns once QUIT was chosen.
void main_loop(bool game_ready);
