// The objects the game draws or plays by table index: name tables resolved once, after the
// archive is loaded, into references into the archive's memory image. Every image is
// checked on the way (hpx_check), so drawing code can trust what it finds here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "video/key_slot.h"

constexpr int body_tile_count = 48;
constexpr int head_tile_count = 12;
constexpr int exit_tile_count = 9;
constexpr int teleport_tile_count = 24;
constexpr int charge_tile_count = 12;
constexpr int sfx_count = 5;

// Base names; the archive holds each as name + ".HPX". Face order in every per-face table:
// left side (LS_), right side (RS_), top (TS_).
extern const char* const face_tile_names[3];
extern const char* const face_tile_t_names[3];
extern const char* const body_tile_names[body_tile_count];
extern const char* const head_tile_names[head_tile_count];
extern const char* const exit_tile_names[exit_tile_count];
extern const char* const teleport_tile_names[teleport_tile_count];
extern const char* const charge_tile_names[charge_tile_count];
// The sound effects, looked up by these names as they stand.
extern const char* const sfx_names[sfx_count];

struct SfxEntry {
  const uint8_t* data;  // the archive entry
  uint32_t size;        // its size in bytes: nothing past it belongs to the effect
};

struct ObjectTables {
  const uint8_t* face_tiles[3];
  const uint8_t* face_tiles_t[3];
  const uint8_t* body_tiles[body_tile_count];
  const uint8_t* head_tiles[head_tile_count];
  const uint8_t* key_arrow_a[key_slot_count];  // image A of key_slot[i]
  const uint8_t* key_arrow_b[key_slot_count];  // image B of key_slot[i]
  const uint8_t* exit_tiles[exit_tile_count];
  const uint8_t* teleport_tiles[teleport_tile_count];
  const uint8_t* charge_tiles[charge_tile_count];
  SfxEntry sfx_table[sfx_count];
  const uint8_t* font;  // "TQ_FONT.DAT", the archive font
  uint32_t font_size;
  int failed;             // lookups that found nothing usable in the last obj_patch
  char first_failed[32];  // the first of them, for the message
};

extern ObjectTables obj;

// Resolves every table and the archive font. True when every object was found and every
// image and the font are well-formed; otherwise the bad entries are nullptr and the result
// is false (after all tables were processed).
bool obj_patch();
// An image by its full name ("BIGCUBE.HPX"): the reference when the archive holds it and it
// is well-formed, nullptr otherwise.
const uint8_t* obj_image(const char* name);
// Looks up "TQ_FONT.DAT" into obj.font and obj.font_size; false (and nullptr) when it is
// missing or broken: shorter than its 128 glyph offsets, or a glyph that lies outside it
// or is not a well-formed image.
bool obj_find_font();
