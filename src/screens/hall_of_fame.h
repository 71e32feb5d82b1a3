// The hall of fame: the ten best scores with the player's name and the level reached,
// kept in cfg.hof_table (best first) and saved with the settings. Each record is 40 bytes,
// little-endian:
//   0..31 name, zero-terminated (bytes after the zero keep what the slot held before)
//   32..33 level reached, counted from 1; 34..35 never written; 36..39 score.
#pragma once
#include <cstdint>

constexpr int hof_records = 10;
constexpr int hof_record_size = 40;
constexpr int hof_name_size = 32;  // 31 characters and the zero
constexpr int hof_level_offset = 32;
constexpr int hof_score_offset = 36;

// The name typed last, offered again at the next entry of the same run; never saved.
// Start-up makes it empty.
extern char player_name[hof_name_size];

// The whole screen, after a game and from the main menu: first hof_enter, then the table
// until a key goes down.
void hof_show();
// Offers the pending score (game.score) to the table: when it beats a stored score the
// records below move down, the player types a name and the record takes the name, the
// level reached and the score. Either way the pending score is used up (set to 0).
void hof_enter();
// Where a score would enter the table: the first record whose score is lower, so an equal
// score goes below the stored one; -1 when it enters nowhere (0 never does).
int hof_rank(uint32_t score);
// The level reached in the game just ended: scene_count - scenes_left - 1, held to 0..65535.
uint16_t hof_level_reached();
