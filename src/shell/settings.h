// The player's settings and the hall of fame, kept in "tq.cfg" (421 bytes, little-endian):
//   0 hof_table[400], 400 u32 control (0 = RELATIVE, else ABSOLUTE), 404 key_table[12],
//   416 u16 move_delay, 418 u8 master_volume, 419 u8 music_volume, 420 u8 sfx_volume.
#pragma once
#include <cstddef>
#include <cstdint>

enum ControlType : uint8_t { RELATIVE = 0, ABSOLUTE = 1 };

constexpr int cfg_file_size = 421;
constexpr int cfg_music_volume_at = 419;  // the music volume's byte in the file
constexpr int hof_table_size = 400;
constexpr int key_table_size = 12;

struct Settings {
  uint8_t hof_table[hof_table_size];
  ControlType control_type;
  uint8_t key_table[key_table_size];  // three sets (plane types 0, 1, 2) of up, right, down, left
  uint16_t move_delay;                // ticks per worm step; the game keeps it 1 to 20
  uint8_t master_volume;              // 0 to 15
  uint8_t music_volume;               // 0 to 64
  uint8_t sfx_volume;                 // 0 to 64
};

extern Settings cfg;
// The twelve default steering keys: the arrows "HMPK" for every plane type.
extern const uint8_t default_keys[key_table_size];

// Every field to its default: empty hall of fame, ABSOLUTE, arrow keys, delay 7,
// volumes 8, 48 and 64.
void cfg_set_defaults();
// Sets the defaults, then takes the fields in file order as long as the file holds each one
// in full; a field cut short keeps its default, and so does every field after it. A missing
// file keeps the defaults, silently. Only the first 421 bytes of a longer file count.
// Values are taken as stored: the setup screens keep them in range, nothing is clamped here.
void cfg_load(const char* path = "tq.cfg");
// The settings as the file holds them: 421 bytes in file order.
void cfg_pack(uint8_t* out);
// The defaults, then the fields of IMAGE (SIZE bytes) as cfg_load takes a file's.
void cfg_unpack(const uint8_t* image, size_t size);
// Writes all settings. The old file is replaced only once the new one is safely on disk.
// Returns false when the settings could not be saved; the old file is then untouched
// (unless only the final sync of the folder failed: the new file is then in place but
// may not survive a power loss).
bool cfg_save(const char* path = "tq.cfg");
