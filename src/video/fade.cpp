// The white-out fade between screens.
#include <cstring>

#include "platform/host.h"
#include "shell/clock.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "video/display.h"

namespace {

// Waits until tick_count moves on; every pass idles, so the wait never spins.
void wait_tick() {
  const uint32_t start = tick_count.load(std::memory_order_acquire);
  do host_idle(IdleWake::Tick);
  while (tick_count.load(std::memory_order_acquire) == start);
}

}  // namespace

void v_fade(uint8_t music_step) {
  uint8_t work[768];
  memset(work, 0, 384);  // colours 0..127 go black at once
  // The music sinks in the mixer alone: the setting stays the player's, so a close in the
  // middle of a fade saves the volume chosen, not the one the fade had reached.
  const uint8_t volume = cfg.music_volume;
  uint8_t level = volume;
  for (int n = 63; n >= 1; n--) {
    // Through the mixer, which reads its own copy on the timer thread; a step larger than
    // what is left ends at 0 instead of wrapping round to loud.
    if (level != 0) {
      level = static_cast<uint8_t>(level > music_step ? level - music_step : 0);
      mix_set_music_volume(level);
    }
    memset(work + 384, n, 384);  // colours 128..255: one grey of level n
    v_set_palette(work);
    wait_tick();
  }
  v_clear();
  v_set_palette(video.v_palette);
  mix_set_music_volume(volume);
}
