// The menus: static tables of items run by one loop. The program flow points menu_current
// at main_menu and calls menu_run, which returns when a game is prepared or the player
// quits. Each item's English text stands in the archive font; its note (a Russian caption
// or a credit line) shows at the right edge while the item is selected, and a small
// oscilloscope of the sound output runs beside the selected item.
#pragma once
#include <cstdint>

// One record of a menu table. A table is a title record (code 0, its text the title), the
// items in screen order, and an end record whose text is null.
struct MenuItem {
  uint16_t x;        // left column of the text (140 in every table)
  uint16_t y;        // top row of the text
  uint16_t code;     // what the item does, below
  const char* text;  // English, archive font
  const char* note;  // shown while selected; null in the title and end records
};

// What an item does. Enter acts on every code but the volumes and the information lines;
// Left and Right act on the volumes and the control type only.
constexpr uint16_t item_title = 0;
constexpr uint16_t item_start_game = 1;
constexpr uint16_t item_sound_menu = 2;
constexpr uint16_t item_keyboard_menu = 3;
constexpr uint16_t item_help = 4;
constexpr uint16_t item_high_scores = 5;
constexpr uint16_t item_credits_menu = 6;
constexpr uint16_t item_quit = 7;
constexpr uint16_t item_main_menu = 8;
constexpr uint16_t item_master_volume = 9;
constexpr uint16_t item_music_volume = 10;
constexpr uint16_t item_sfx_volume = 11;
constexpr uint16_t item_music_menu = 12;
constexpr uint16_t item_sfx_menu = 13;
constexpr uint16_t item_control_type = 14;
constexpr uint16_t item_redefine_keys = 15;
constexpr uint16_t item_first_song = 16;  // 16..25: a song of the music test
constexpr uint16_t item_last_song = 25;
constexpr uint16_t item_back_to_sound = 26;
constexpr uint16_t item_first_effect = 27;  // 27..31: an effect of the effect test
constexpr uint16_t item_last_effect = 31;
constexpr uint16_t item_info = 128;  // a line to read, nothing more

// Palette indices of the menus.
constexpr uint8_t menu_mark_color = 163;  // marks, widgets, notes, scope, corner square
constexpr uint8_t menu_stripe_color = 98;

// Every menu of the game.
extern const MenuItem main_menu[];
extern const MenuItem credits_menu[];
extern const MenuItem music_menu[];
extern const MenuItem sound_menu[];     // the sound setup
extern const MenuItem sfx_menu[];       // the effect test
extern const MenuItem keyboard_menu[];  // the keyboard setup

// The menu on screen; null ends menu_run.
extern const MenuItem* menu_current;

// Runs menus from menu_current until START GAME (a game is prepared, menu_current is null)
// or QUIT (quit_requested is set, menu_current is null). Returns at once when menu_current
// is null.
void menu_run();
// Draws menu_current whole: the stripes and texts into background_image, that copied to
// the screen, the corner square, and the version on the main menu.
void menu_draw();
// Shows / removes the selection of one item of menu_current.
void menu_mark(const MenuItem* item);
void menu_unmark(const MenuItem* item);

// The song a music test code plays (without ".NRM"), or null for any other code.
const char* music_test_song(uint16_t code);

// A line of v_state.color from (x, y): w pixels rightwards / h pixels downwards.
void menu_hline(uint32_t x, uint32_t y, uint32_t w);
void menu_vline(uint32_t x, uint32_t y, uint32_t h);
