// The sound device: the host's audio ring stands for the primary buffer, and the master
// volume is the gain of our own stream. The device keeps that volume itself: the setting
// in tq.cfg is the player's, written only by the sound setup, so a volume set for one run
// is never saved.
#include <mutex>

#include "platform/audio.h"
#include "shell/process.h"
#include "sound/mixer.h"

uint32_t ds_init(uint16_t rate) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  proc.sound_off = 1;  // raised for the duration: stays so when the device cannot be had
  if (!audio_open(rate)) return 0;
  ds.buffer_size = audio_buffer_size();
  if (ds.buffer_size == 0) return 0;
  ds_reset_positions();
  proc.sound_off--;
  return ds.buffer_size;
}

void ds_done() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  proc.sound_off = 1;
  audio_close();
  ds.buffer_size = 0;
}

void ds_set_master_volume(uint8_t master) {
  const uint32_t side = (master > 15 ? 15u : master) * 4096u;
  audio_set_volume(side | side << 16);
}
