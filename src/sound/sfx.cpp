#include "sound/sfx.h"

#include <cstdint>
#include <mutex>

#include "archive/rhf.h"
#include "shell/process.h"
#include "sound/mixer.h"

namespace {

// Bytes from sample to the end of the archive entry holding it; every effect is one.
// False for memory the game does not know (the count stands).
bool object_room(const uint8_t* sample, uint32_t* room) {
  if (!rhf.data || !rhf.dir) return false;
  const uintptr_t s = reinterpret_cast<uintptr_t>(sample);
  const uintptr_t base = reinterpret_cast<uintptr_t>(rhf.data);
  for (int i = 0; i < rhf.count; i++) {
    const uintptr_t start = base + rhf.dir[i].offset;
    if (s >= start && s - start < rhf.dir[i].size) {
      *room = static_cast<uint32_t>(rhf.dir[i].size - (s - start));
      return true;
    }
  }
  return false;
}

}  // namespace

void sfx_play(const uint8_t* sample, uint16_t voice, uint32_t count) {
  if (proc.sound_off) return;
  if (voice >= voice_count) return;  // no such voice
  uint32_t room = 0;
  // A count larger than the object would play whatever lies after it: cut to its size.
  if (sample && object_room(sample, &room) && count > room) count = room;
  std::lock_guard<std::mutex> lock(mix_mutex);
  SndChannel& c = mix.snd_channel[voice];
  c.loop_len = 0;
  c.loop_start = 0;
  c.pos = 0;
  c.data = sample;
  c.volume = mix.sfx_volume;
  c.length = sample ? count : 0;  // a missing effect cuts the voice and plays nothing
  c.step = static_cast<uint16_t>(mix.rate ? 5644800u / mix.rate : 0);
}
