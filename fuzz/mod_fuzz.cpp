// Any bytes as an NRM module: loaded, started and played for a few seconds of sound. The
// player and the mixers must never read outside the module (it is copied into a buffer of
// exactly its size, so the sanitizer sees any read past it) nor outside their own tables,
// and every run ends after its fixed number of blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "shell/process.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "sound/player.h"

namespace {

constexpr int blocks = 130;  // about three seconds at 44,100 Hz

void fail(const char* what, int where) {
  fprintf(stderr, "mod_fuzz: %s %d\n", what, where);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  cfg.music_volume = 64;
  cfg.sfx_volume = 64;
  proc.sound_off = 0;
  // A fresh mixer each run: no instrument may point into an earlier run's image.
  mix_init(44100);
  std::vector<uint8_t> image(data, data + size);
  mod_load(image.data(), static_cast<uint32_t>(image.size()));
  mod_start();
  for (int b = 0; b < blocks; b++) {
    mix_block();
    if (player.pattern_cursor && player.pattern_cursor > player.pattern_end)
      fail("the pattern cursor ran past its pattern in block", b);
    for (int v = 0; v < voice_count; v++) {
      if (mix.snd_channel[v].volume > 64) fail("a volume above 64 on voice", v);
    }
  }
  return 0;
}
