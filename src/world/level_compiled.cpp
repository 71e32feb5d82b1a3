// The level script's compiled form, LEVELS.DAT: one code byte a record, then its operands,
// numbers little-endian, strings zero-terminated; the byte 255 ends the script.
#include <cstdio>
#include <cstring>

#include "shell/fatal.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "world/level.h"

namespace {

// Stops the parse with a reason: everything read before stays.
bool refuse(size_t at, const char* why) {
  char message[256];
  std::snprintf(message, sizeof message, "\n! LEVELS.DAT, byte %zu: %s\n", at, why);
  sys_warning(message);
  return false;
}

uint16_t u16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool level_parse_compiled(const uint8_t* data, size_t size) {
  level.current_scene = nullptr;  // records act only on scenes of this script
  if (!data) size = 0;
  size_t p = 0;
  for (;;) {
    // The object's end is the script's end at the latest.
    if (p >= size) return refuse(p, "the script ends without its end code");
    const size_t at = p;
    const uint8_t code = data[p++];
    const size_t left = size - p;
    LevelArgs a;
    // Fixed operand sizes by code; strings are measured below.
    static const uint8_t operand_size[] = {0, 0, 0, 2, 2, 2, 6, 5, 0, 0, 3, 4};
    switch (code) {
      case code_end: return true;
      case code_scene: break;
      case code_name:
      case code_brief:
      case code_music: {
        const void* end = std::memchr(data + p, 0, left);
        if (!end) return refuse(at, "a string runs past the end of the script");
        a.text = reinterpret_cast<const char*>(data + p);
        const size_t length = static_cast<const uint8_t*>(end) - (data + p);
        // The form keeps names within 31 characters; a longer one is refused, not cut.
        if (code == code_name && length > scene_name_size - 1)
          return refuse(at, "scene name longer than 31 characters");
        p += length + 1;
        break;
      }
      case code_time:
      case code_growth:
      case code_charges:
      case code_plane:
      case code_teleport:
      case code_start:
      case code_vis: {
        const uint8_t* o = data + p;
        if (left < operand_size[code]) return refuse(at, "a record cut short by the end");
        p += operand_size[code];
        if (code == code_time || code == code_growth || code == code_charges) {
          a.n[0] = u16(o);
        } else if (code == code_plane || code == code_start) {
          for (int i = 0; i < operand_size[code]; i++) a.n[i] = o[i];
        } else if (code == code_teleport) {
          a.id = static_cast<char>(o[0]);
          a.n[0] = o[1];
          a.n[1] = o[2];
          a.target = static_cast<char>(o[3]);
          a.n[2] = o[4];
        } else {
          a.n[0] = u16(o);
          a.n[1] = u16(o + 2);
        }
        break;
      }
      default: {
        // The byte after an unknown code is shown; at the very end there is none (0).
        char message[16];
        std::snprintf(message, sizeof message, "*w=%d\n", left ? static_cast<int8_t>(data[p]) : 0);
        log_print(message);
        wait_key();
        return false;
      }
    }
    if (const char* why = level_keyword(code, a)) return refuse(at, why);
  }
}
