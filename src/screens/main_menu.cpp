// The main menu, the credits and the music test.
#include "screens/menu.h"
#include "screens/menu_texts.h"

// The title record's code 0 is skipped when moving the selection, and its null-text end record
// stops both that walk and menu_draw's text loop; menu_draw also prints the version beside this
// table's title only.
const MenuItem main_menu[] = {
    {140, 94, item_title, "TORQUAN WORM DIMENSION", nullptr},
    {140, 154, item_start_game, "START GAME", note_start_game},
    {140, 184, item_sound_menu, "SOUND SETUP", note_sound_setup},
    {140, 214, item_keyboard_menu, "KEYBOARD SETUP", note_keyboard_setup},
    {140, 244, item_help, "HELP", note_help},
    {140, 274, item_high_scores, "HIGH SCORES", note_high_scores},
    {140, 304, item_credits_menu, "CREDITS", note_credits},
    {140, 364, item_quit, "QUIT", note_quit},
    {0, 0, 0, nullptr, nullptr},
};

// The four info lines can be selected to show their notes, but Enter on code 128 falls to enter's
// default and returns false, so the selection just stays; only BACK leaves.
const MenuItem credits_menu[] = {
    {140, 124, item_title, "TORQUAN WORM CREDITS", nullptr},
    {140, 184, item_info, "DESIGN AND PROGRAMMING", note_design},
    {140, 214, item_info, "SOUNDTRACKS", note_soundtracks},
    {140, 244, item_info, "NRM ENGINE", note_engine},
    {140, 274, item_info, "SPECIAL THANKS", note_thanks},
    {140, 334, item_main_menu, "BACK", note_back},
    {0, 0, 0, nullptr, nullptr},
};

// The rows do not follow the codes: ELECTRONIC GARDEN (18) stands above INTERCEPTOR (17).
const MenuItem music_menu[] = {
    {140, 29, item_title, "TEST MUSIC", nullptr},
    {140, 89, 16, "ACID WORM", note_song_acid},
    {140, 119, 18, "ELECTRONIC GARDEN", note_song_waltz},
    {140, 149, 17, "INTERCEPTOR", note_song_tech},
    {140, 179, 19, "TORQUAN BLUES", note_song_blues},
    {140, 209, 20, "TQ THEME", note_song_theme},
    {140, 239, 21, "MOBILUM TORQUANUS", note_song_mobil},
    {140, 269, 22, "TORQUAN RAVE", note_song_rave},
    {140, 299, 23, "RAIN WORM", note_song_rain},
    {140, 329, 24, "NETWORM PROCESSING", note_song_shogo},
    {140, 359, 25, "EVERYTHING ENDS", note_song_end},
    {140, 419, item_back_to_sound, "BACK", note_back},
    {0, 0, 0, nullptr, nullptr},
};

namespace {

// The song of each music test code, from 16 on.
const char* const test_songs[item_last_song - item_first_song + 1] = {
    "TQ_ACID",  "TQ_TECH", "TQ_WALTZ", "TQ_BLUES", "TQ_THEME",
    "TQ_MOBIL", "TQ_RAVE", "TQ_RAIN",  "TQ_SHOGO", "TQ_END",
};

}  // namespace

// Indexes by offset from item_first_song: code 18 (ELECTRONIC GARDEN) gives test_songs[2],
// "TQ_WALTZ", and code 17 (INTERCEPTOR) gives test_songs[1], "TQ_TECH", matching their notes
// despite the row order.
const char* music_test_song(uint16_t code) {
  // The range test keeps the index within the ten names, so any other code gets null.
  if (code < item_first_song || code > item_last_song) return nullptr;
  return test_songs[code - item_first_song];
}
