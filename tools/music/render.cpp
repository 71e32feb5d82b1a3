/*
 * Renders music offline by driving the game's mixer and module player directly. The mixer is set
 * up, the library module is loaded and started, and then the song is loaded and started on top of
 * it, in the same order the game uses. Blocks are then mixed one by one and appended until the
 * requested length is reached. The player's order position is read under the mixer's mutex after
 * each block, and the first time it goes backwards is recorded as the loop time. All player and
 * mixer state is global, so only one render can run at a time.
 */
#include "render.h"

#include <mutex>

#include "archive/rhf.h"
#include "sound/mixer.h"
#include "sound/player.h"

namespace {

bool load(const uint8_t* image, uint32_t size, const std::string& name, std::string* error) {
  if (!mod_load(image, size)) {
    *error = name + " is refused by the module player";
    return false;
  }
  return true;
}

// Loads the library and the song and mixes; `song` names the song in messages.
bool render(const uint8_t* library, uint32_t library_size, const uint8_t* song, uint32_t song_size,
            const std::string& name, double seconds, uint8_t music_volume, MusicRender* out,
            std::string* error) {
  mix_init(44100);
  mix_set_music_volume(music_volume);
  // A failed load stops the render before anything is mixed, and `out` is left untouched.
  if (!load(library, library_size, "TQ_NOISE.NRM", error)) return false;
  mod_start();
  if (!load(song, song_size, name, error)) return false;
  // mod_start mixes the first block of the song at once; every further block is mixed
  // when the device would ask for it.
  mod_start();
  // The sample count is truncated: 1.5 seconds gives 66150 samples.
  uint32_t total = static_cast<uint32_t>(seconds * 44100);
  out->samples.clear();
  out->loop_seconds = -1;
  uint16_t last_pos = 0;
  uint8_t block[mix_block_size];
  while (out->samples.size() < total) {
    // The first block was already mixed by `mod_start`, so it is only copied out on the first
    // pass.
    if (!out->samples.empty()) mix_block();
    mix_copy_out_block(block);
    uint16_t pos;
    {
      // The player is shared with the mixer, so its position is read under the lock.
      std::lock_guard<std::mutex> lock(mix_mutex);
      pos = player.order_pos;
    }
    // The time is measured up to the start of the block that follows the wrap. It is set once, at
    // the first decrease.
    if (pos < last_pos && out->loop_seconds < 0) out->loop_seconds = out->samples.size() / 44100.0;
    last_pos = pos;
    out->samples.insert(out->samples.end(), block, block + mix_block_size);
  }
  // Trims off the part of the last block that runs past `seconds`.
  out->samples.resize(total);
  return true;
}

}  // namespace

bool music_render_modules(const std::vector<uint8_t>& library, const std::vector<uint8_t>& song,
                          double seconds, uint8_t music_volume, MusicRender* out,
                          std::string* error) {
  return render(library.data(), static_cast<uint32_t>(library.size()), song.data(),
                static_cast<uint32_t>(song.size()), "the song", seconds, music_volume, out, error);
}

bool music_render(const std::string& rhf_path, const std::string& name, double seconds,
                  uint8_t music_volume, MusicRender* out, std::string* error) {
  rhf_reset();
  // The file is closed on both paths. The entries are looked up after `rhf_close`, using what
  // `rhf_load` brought in.
  if (rhf_open(rhf_path.c_str()) == 0 || rhf_load() != 0) {
    rhf_close();
    *error = rhf_path + ": not a readable archive";
    return false;
  }
  rhf_close();
  const RhfEntry* lib = rhf_entry("TQ_NOISE.NRM");
  const RhfEntry* song = rhf_entry((name + ".NRM").c_str());
  if (!lib || !song) {
    *error = rhf_path + ": " + (lib ? name + ".NRM" : std::string("TQ_NOISE.NRM")) +
             " is not in the archive";
    return false;
  }
  return render(rhf_find(lib->name), lib->size, rhf_find(song->name), song->size, name + ".NRM",
                seconds, music_volume, out, error);
}
