// SDL's keys as the game knows them: PC set-1 scan codes without the extended bit, so the
// cursor block and the keypad arrows give the same codes.
#pragma once
#include <SDL.h>

#include <cstdint>

// 0 for keys the game has no code for.
uint8_t sdl_scan_to_set1(SDL_Scancode sc);
// The character a key gives on its own where the system sends no text for it
// (Enter 13, Esc 27, Backspace 8, Tab 9); 0 otherwise.
uint8_t sdl_control_char(SDL_Scancode sc);
