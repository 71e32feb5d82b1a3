// The notes of the menus, shown at the right edge while their item is selected. The
// Russian ones are Windows-1251 bytes for the built-in font.
#pragma once

// Main menu.
extern const char* const note_start_game;
extern const char* const note_sound_setup;
extern const char* const note_keyboard_setup;
extern const char* const note_help;
extern const char* const note_high_scores;
extern const char* const note_credits;
extern const char* const note_quit;
extern const char* const note_back;  // every BACK item

// Credits.
extern const char* const note_design;
extern const char* const note_soundtracks;
extern const char* const note_engine;
extern const char* const note_thanks;

// Music test, one line for each song.
extern const char* const note_song_acid;
extern const char* const note_song_waltz;
extern const char* const note_song_tech;
extern const char* const note_song_blues;
extern const char* const note_song_theme;
extern const char* const note_song_mobil;
extern const char* const note_song_rave;
extern const char* const note_song_rain;
extern const char* const note_song_shogo;
extern const char* const note_song_end;

// Sound setup and the effect test.
extern const char* const note_master_volume;
extern const char* const note_music_volume;
extern const char* const note_sfx_volume;
extern const char* const note_test_music;
extern const char* const note_test_sfx;
extern const char* const note_charge;
extern const char* const note_alarm_tick;
extern const char* const note_scene_exit;
extern const char* const note_worm_death;
extern const char* const note_extra_life;

// Keyboard setup.
extern const char* const note_control_type;
extern const char* const note_redefine_keys;
