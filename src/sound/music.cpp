#include "sound/music.h"

#include <cstdio>
#include <mutex>

#include "archive/rhf.h"
#include "shell/process.h"
#include "sound/mixer.h"
#include "sound/player.h"

void music_play(const char* name) {
  if (proc.sound_off) return;
  char entry_name[rhf_name_size + 8] = {};
  const RhfEntry* entry = nullptr;
  const uint8_t* image = nullptr;
  if (name) {
    snprintf(entry_name, sizeof entry_name, "%s.NRM", name);
    entry = rhf_entry(entry_name);
    image = rhf_find(entry_name);
  }
  std::lock_guard<std::mutex> lock(mix_mutex);
  // A song that is missing or broken leaves the music silent until the next one.
  if (!image || !entry || !mod_load_unlocked(image, entry->size)) {
    mod_silence_unlocked();
    return;
  }
  mod_start_unlocked();
}
