// Reading an NRM module: its chunks go into the player's tables, used in place.
#include <cstring>
#include <mutex>

#include "sound/mixer.h"
#include "sound/player.h"

namespace {

uint32_t le32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The chunks from byte 4 on; true at the end word. Nothing is read outside the image.
bool read_chunks(const uint8_t* image, uint32_t size) {
  uint32_t at = 4;
  for (;;) {
    if (size - at < 2) return false;  // the image ends before its end word
    const uint8_t kind = image[at], arg = image[at + 1];
    at += 2;
    switch (kind) {
      case 0:
        if (arg == 0) return true;
        break;  // filler
      case 'B': player.tempo = arg; break;
      case 'S': player.speed = arg; break;
      case 'I':
      case 'F': {
        if (size - at < instrument_record_size) return false;
        const uint8_t* record = image + at;
        at += instrument_record_size;
        Instrument in{};
        in.length = le32(record);
        in.loop_start = le32(record + 4);
        in.loop_end = le32(record + 8);
        in.c4_rate = static_cast<uint16_t>(record[16] | record[17] << 8);
        in.volume = record[32] > 64 ? 64 : record[32];  // a default volume above 64 is 64
        if (kind == 'I') {
          if (size - at < in.length) return false;  // sample data past the image's end
          in.data = image + at;
          in.data_size = in.length;
          at += in.length;
        }
        if (arg >= instrument_count) break;  // no such slot: the chunk is skipped
        if (kind == 'F') {
          in.data = player.instruments[arg].data;
          in.data_size = player.instruments[arg].data_size;
        }
        player.instruments[arg] = in;
        break;
      }
      case 'O':
        if (size - at < arg) return false;
        // Only 128 entries exist: the rest of a longer list is skipped.
        memcpy(player.order_list, image + at, arg < order_list_size ? arg : order_list_size);
        at += arg;
        break;
      case 'P': {
        if (size - at < 2) return false;
        const uint16_t length = static_cast<uint16_t>(image[at] | image[at + 1] << 8);
        at += 2;
        if (size - at < length) return false;  // pattern data past the image's end
        if (arg < pattern_count) player.pattern_table[arg] = {image + at, length};
        at += length;
        break;
      }
      default: return false;
    }
  }
}

}  // namespace

bool mod_load_unlocked(const uint8_t* image, uint32_t size) {
  memset(player.order_list, 0xFF, sizeof player.order_list);
  for (Pattern& p : player.pattern_table) p = Pattern{};
  if (!image || size < 4 || memcmp(image, "NRM", 4) != 0) return false;
  // The music is held silent while its tables change.
  const uint8_t saved = mix.music_volume;
  mix.music_volume = 0;
  const bool ok = read_chunks(image, size);
  mix.music_volume = saved;
  return ok;
}

bool mod_load(const uint8_t* image, uint32_t size) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  return mod_load_unlocked(image, size);
}
