// obj_patch: the name tables turned into references into the archive's memory image.
#include "video/objects.h"

#include <cstdio>
#include <cstring>

#include "archive/rhf.h"
#include "video/hpx.h"

// Filled by obj_patch. Each image slot holds either nullptr or an image that passed hpx_check.
ObjectTables obj;

const char* const face_tile_names[3] = {"LSIDE", "RSIDE", "TOP"};
const char* const face_tile_t_names[3] = {"LSIDE_T", "RSIDE_T", "TOP_T"};

// Per face, the pieces by the directions they join (up, right, down, left as 1s).
const char* const body_tile_names[body_tile_count] = {
    "LS_W1010", "LS_W0110", "LS_W1010", "LS_W0011",  //
    "LS_W1001", "LS_W0101", "LS_W0011", "LS_W0101",  //
    "LS_W1010", "LS_W1100", "LS_W1010", "LS_W1001",  //
    "LS_W1100", "LS_W0101", "LS_W0110", "LS_W0101",  //
    "RS_W1010", "RS_W0110", "RS_W1010", "RS_W0011",  //
    "RS_W1001", "RS_W0101", "RS_W0011", "RS_W0101",  //
    "RS_W1010", "RS_W1100", "RS_W1010", "RS_W1001",  //
    "RS_W1100", "RS_W0101", "RS_W0110", "RS_W0101",  //
    "TS_W1010", "TS_W0110", "TS_W1010", "TS_W0011",  //
    "TS_W1001", "TS_W0101", "TS_W0011", "TS_W0101",  //
    "TS_W1010", "TS_W1100", "TS_W1010", "TS_W1001",  //
    "TS_W1100", "TS_W0101", "TS_W0110", "TS_W0101",  //
};

// Four per face. obj_patch resolves each of these alongside key_slot[i] with the same index i.
const char* const head_tile_names[head_tile_count] = {
    "LS_WH0", "LS_WH1", "LS_WH2", "LS_WH3",  //
    "RS_WH0", "RS_WH1", "RS_WH2", "RS_WH3",  //
    "TS_WH0", "TS_WH1", "TS_WH2", "TS_WH3",  //
};

const char* const exit_tile_names[exit_tile_count] = {
    "LS_TA0", "LS_TA1", "LS_TA2",  //
    "RS_TA0", "RS_TA1", "RS_TA2",  //
    "TS_TA0", "TS_TA1", "TS_TA2",  //
};

// Eight animation phases per face: the pulse out and back.
const char* const teleport_tile_names[teleport_tile_count] = {
    "LS_CA0", "LS_CA1", "LS_CA2", "LS_CA3", "LS_CA4", "LS_CA3", "LS_CA2", "LS_CA1",  //
    "RS_CA0", "RS_CA1", "RS_CA2", "RS_CA3", "RS_CA4", "RS_CA3", "RS_CA2", "RS_CA1",  //
    "TS_CA0", "TS_CA1", "TS_CA2", "TS_CA3", "TS_CA4", "TS_CA3", "TS_CA2", "TS_CA1",  //
};

// Four phases per face, running out and back: 0, 1, 2, 1.
const char* const charge_tile_names[charge_tile_count] = {
    "LS_EA0", "LS_EA1", "LS_EA2", "LS_EA1",  //
    "RS_EA0", "RS_EA1", "RS_EA2", "RS_EA1",  //
    "TS_EA0", "TS_EA1", "TS_EA2", "TS_EA1",  //
};

const char* const sfx_names[sfx_count] = {"BOOST3.WAV", "TICK.PCM", "EXIT.PCM", "XTRALIFE.PCM",
                                          "WDEATH2.WAV"};

namespace {

// 128 glyph offsets of 4 bytes each. A font entry shorter than this is refused before any offset
// is read.
constexpr uint32_t font_table_size = 128 * 4;

void note_failure(const char* name) {
  // Every failure is counted, but only the first name is kept. snprintf cuts a name longer than
  // the 31 characters first_failed can hold.
  if (obj.failed++ == 0) snprintf(obj.first_failed, sizeof obj.first_failed, "%s", name);
}

// Base name + ".HPX", resolved and checked.
const uint8_t* resolve(const char* base) {
  char name[rhf_name_size];
  // A base name too long for rhf_name_size with ".HPX" added is cut by snprintf.
  snprintf(name, sizeof name, "%s.HPX", base);
  const uint8_t* image = obj_image(name);
  if (!image) note_failure(name);
  return image;
}

void resolve_table(const uint8_t** refs, const char* const* names, int count) {
  for (int i = 0; i < count; i++) refs[i] = resolve(names[i]);
}

uint32_t get_u32(const uint8_t* p) {
  // Little-endian. The top byte is cast first so that shifting it by 24 does not go through a
  // signed int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

const uint8_t* obj_image(const char* name) {
  const RhfEntry* entry = rhf_entry(name);
  // Both lookups are needed: the entry supplies the size that bounds hpx_check, and rhf_find
  // supplies the bytes.
  const uint8_t* data = rhf_find(name);
  // A malformed image is refused like a missing one: drawing it would read past its end.
  if (!entry || !data || !hpx_check(data, entry->size)) return nullptr;
  return data;
}

bool obj_find_font() {
  // Cleared first, so a failed lookup leaves no font from an earlier call behind.
  obj.font = nullptr;
  obj.font_size = 0;
  const RhfEntry* entry = rhf_entry("TQ_FONT.DAT");
  const uint8_t* data = rhf_find("TQ_FONT.DAT");
  if (!entry || !data || entry->size < font_table_size) return false;
  for (int c = 0; c < 128; c++) {
    const uint32_t offset = get_u32(data + 4 * c);
    if (offset == 0) continue;  // no glyph
    // Each glyph is checked only against the bytes from its offset to the entry's end. For a
    // 1000-byte entry, a glyph at offset 990 has 10 bytes to fit in.
    if (offset >= entry->size || !hpx_check(data + offset, entry->size - offset)) return false;
  }
  obj.font = data;
  obj.font_size = entry->size;
  return true;
}

static_assert(head_tile_count == key_slot_count, "heads and arrows are resolved in one pass");

bool obj_patch() {
  // Reset so that the count and the name describe this run only.
  obj.failed = 0;
  obj.first_failed[0] = 0;
  for (int i = 0; i < 3; i++) {
    obj.face_tiles[i] = resolve(face_tile_names[i]);
    obj.face_tiles_t[i] = resolve(face_tile_t_names[i]);
  }
  resolve_table(obj.body_tiles, body_tile_names, body_tile_count);
  // head_tiles[i] and the two arrows of key_slot[i] share the index i, which the static_assert
  // above keeps valid.
  for (int i = 0; i < head_tile_count; i++) {
    obj.head_tiles[i] = resolve(head_tile_names[i]);
    obj.key_arrow_a[i] = resolve(key_slot[i].image_a);
    obj.key_arrow_b[i] = resolve(key_slot[i].image_b);
  }
  resolve_table(obj.exit_tiles, exit_tile_names, exit_tile_count);
  resolve_table(obj.teleport_tiles, teleport_tile_names, teleport_tile_count);
  resolve_table(obj.charge_tiles, charge_tile_names, charge_tile_count);
  // Sound effects are not images. They are only looked up, not checked, and the entry size is kept
  // as their bound.
  for (int i = 0; i < sfx_count; i++) {
    const RhfEntry* entry = rhf_entry(sfx_names[i]);
    const uint8_t* data = rhf_find(sfx_names[i]);
    if (entry && data) {
      obj.sfx_table[i] = {data, entry->size};
    } else {
      obj.sfx_table[i] = {nullptr, 0};
      note_failure(sfx_names[i]);
    }
  }
  // A missing or broken font counts as one failure under the font's name.
  if (!obj_find_font()) note_failure("TQ_FONT.DAT");
  // False once any lookup failed. Every table has still been filled, with nullptr in each failed
  // slot.
  return obj.failed == 0;
}
