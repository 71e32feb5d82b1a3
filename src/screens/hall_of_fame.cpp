#include "screens/hall_of_fame.h"

#include <cstdio>
#include <cstring>

#include "platform/scan_codes.h"
#include "shell/keyboard.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/text.h"
#include "world/level.h"
#include "world/play.h"

char player_name[hof_name_size];

namespace {

constexpr uint8_t char_backspace = 8;
constexpr uint8_t char_enter = 13;
constexpr uint8_t char_esc = 27;
constexpr uint8_t char_delete = 127;

// The name field: stripes under the typed text, and the text's top-left corner.
constexpr uint32_t field_x = 256;
constexpr uint32_t field_y = 264;
constexpr uint32_t field_width = 256;

uint8_t* record(int i) {
  return cfg.hof_table + i * hof_record_size;
}

uint32_t record_score(int i) {
  const uint8_t* p = record(i) + hof_score_offset;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t record_level(int i) {
  const uint8_t* p = record(i) + hof_level_offset;
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void set_score(int i, uint32_t score) {
  uint8_t* p = record(i) + hof_score_offset;
  for (int b = 0; b < 4; b++) p[b] = static_cast<uint8_t>(score >> (8 * b));
}

void set_level(int i, uint16_t level_number) {
  uint8_t* p = record(i) + hof_level_offset;
  p[0] = static_cast<uint8_t>(level_number);
  p[1] = static_cast<uint8_t>(level_number >> 8);
}

// The 8 x 16 block at the cursor: even rows `even`, odd rows 98 (the field's own stripes).
void cursor_block(uint32_t length, uint8_t even) {
  v_state.x = field_x + 1 + 8 * length;
  v_state.w = 8;
  for (uint32_t y = field_y; y < field_y + 16; y++) {
    v_state.y = y;
    v_state.color = (y & 1) ? 98 : even;
    v_hline();
  }
}

// Waits for a key that types a character and leaves it in last_char, with its key (when
// it came with one) in last_scan. Keys without a character (arrows, Shift) are passed
// over; a character that comes without a key (as some layouts deliver them) counts.
void wait_char() {
  key_state.last_char = 0;
  key_state.last_scan = 0;
  key_state.key_downs = 0;
  for (;;) {
    pump_messages();
    if (key_state.last_char) return;
    // A key that typed nothing is forgotten, so it cannot be taken for the key of a
    // character that comes alone later.
    key_state.last_scan = 0;
    key_state.key_downs = 0;
    host_idle(IdleWake::Event);
  }
}

// The name entry. The name never grows past 31 characters, so player_name and the record
// it is copied into always keep their zero.
void enter_name() {
  v_sprite_text(256, 192, 0, "ENTER YOUR NAME:");
  v_state.color = 98;
  v_state.x = field_x;
  v_state.w = field_width;
  for (uint32_t y = field_y - 1; y <= field_y + 15; y += 2) {
    v_state.y = y;
    v_hline();
  }
  player_name[hof_name_size - 1] = 0;
  uint32_t length = static_cast<uint32_t>(strlen(player_name));
  v_state.color = 163;
  v_state.tx = field_x;
  v_state.ty = field_y;
  v_string(player_name);

  // A key still waiting from the screen before does not type into the name.
  flush_keys();
  for (;;) {
    player_name[length] = 0;
    cursor_block(length, 163);
    wait_char();
    cursor_block(length, 0);
    const uint8_t scan = key_state.last_scan, ch = key_state.last_char;
    // Esc keeps the name typed so far, as Enter does.
    if (scan == scan_esc || scan == scan_enter || ch == char_esc || ch == char_enter) break;
    if (scan == scan_backspace || ch == char_backspace) {
      if (length > 0) length--;
      continue;
    }
    // Control characters (Tab, Ctrl with a letter) have no place in a name.
    if (ch < 32 || ch == char_delete) continue;
    if (length >= hof_name_size - 1) continue;  // the 32nd character is dropped
    player_name[length] = static_cast<char>(ch);
    v_state.color = 163;
    v_state.tx = field_x + 8 * length;
    v_state.ty = field_y;
    v_state.ch = ch;
    v_char();
    length++;
  }
  player_name[length] = 0;
}

// One line of the table. A record read from an old or damaged file may hold anything: its
// name is cut to the field's 31 characters even without a zero, and every number fits its
// column (levels have at most 5 digits, scores at most 10).
void draw_record(int i) {
  const uint32_t y = 102 + 34 * i;
  v_state.color = 98;
  v_state.x = 64;
  v_state.w = 512;
  for (uint32_t row = y - 6; row <= y + 20; row += 2) {
    v_state.y = row;
    v_hline();
  }

  char name[hof_name_size];
  memcpy(name, record(i), hof_name_size - 1);
  name[hof_name_size - 1] = 0;
  v_state.color = 163;
  v_state.tx = 72;
  v_state.ty = y;
  v_string(name);

  char number[12];
  snprintf(number, sizeof number, "%u", static_cast<unsigned>(record_level(i)));
  v_state.tx = 360;
  v_state.ty = y;
  v_string(number);

  const int digits = snprintf(number, sizeof number, "%u", static_cast<unsigned>(record_score(i)));
  v_state.tx = 568 - 8 * static_cast<uint32_t>(digits);
  v_state.ty = y;
  v_string(number);
}

}  // namespace

int hof_rank(uint32_t score) {
  for (int i = 0; i < hof_records; i++)
    if (record_score(i) < score) return i;
  return -1;
}

uint16_t hof_level_reached() {
  const int reached = int{level.scene_count} - int{game.scenes_left} - 1;
  if (reached < 0) return 0;
  return reached > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(reached);
}

void hof_enter() {
  const int rank = hof_rank(game.score);
  if (rank < 0) {
    game.score = 0;
    return;
  }
  v_clear();
  memmove(record(rank + 1), record(rank), (hof_records - 1 - rank) * hof_record_size);
  set_score(rank, game.score);

  enter_name();

  // The name with its zero; whatever the slot held after it stays.
  memcpy(record(rank), player_name, strlen(player_name) + 1);
  set_level(rank, hof_level_reached());
  game.score = 0;
}

void hof_show() {
  hof_enter();
  v_clear();
  v_sprite_text(64, 8, 0, "TORQUAN HALL OF FAME");
  v_sprite_text(64, 68, 0, "PLAYER");
  v_sprite_text(340, 68, 0, "LEVEL");
  v_sprite_text(528, 68, 0, "SCORE");
  v_state.color = 163;
  v_state.x = 64;
  v_state.y = 48;
  v_state.w = 576;
  v_hline();
  for (int i = 0; i < hof_records; i++) draw_record(i);
  wait_key();
}
