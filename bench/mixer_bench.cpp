// What a block of sound costs: 14 busy looping music voices and both effect voices mixed
// into one block of 1024 samples (23.2 ms of sound at 44,100 Hz), with the player's ticks
// and vibrato running on every voice. rt_factor is the seconds of sound made per second of
// processor time: the timer has 10 ms for what the device plays in 23.2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "shell/process.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "sound/player.h"
#include "sound/sfx.h"

namespace {

void BM_MixBlockSixteenVoices(benchmark::State& state) {
  cfg.music_volume = 48;
  cfg.sfx_volume = 64;
  proc.sound_off = 0;
  mix_init(44100);
  player.speed = 255;  // no rows: the voices stay as set up here
  player.tick_counter = 255;
  static std::vector<uint8_t> samples[voice_count];
  uint32_t seed = 12345;
  for (auto& s : samples) {
    s.resize(22100);
    for (uint8_t& b : s) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<uint8_t>(seed >> 24);
    }
  }
  for (int v = 0; v < music_voice_count; v++) {
    SndChannel& c = mix.snd_channel[v];
    c.data = samples[v].data();
    c.length = 20000;
    c.loop_start = 4000;
    c.loop_len = 16000;
    c.volume = 64;
    c.freq_factor = 83120;
    c.period = static_cast<uint16_t>(428 + 60 * v);
    c.step = static_cast<uint16_t>(c.freq_factor / c.period);
    c.slide_scale = 271;
    c.fx_flags = fx_vibrato;
    c.vib_speed = 6;
    c.vib_depth = 8;
  }
  for (int v = music_voice_count; v < voice_count; v++)
    sfx_play(samples[v].data(), static_cast<uint16_t>(v), 22100);
  for (auto _ : state) {
    mix_block();
    benchmark::DoNotOptimize(out_block[0]);
    for (int v = music_voice_count; v < voice_count; v++) {
      if (mix.snd_channel[v].pos >= mix.snd_channel[v].length)
        sfx_play(samples[v].data(), static_cast<uint16_t>(v), 22100);
    }
  }
  const double block_seconds = static_cast<double>(mix_block_size) / 44100.0;
  state.counters["rt_factor"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * block_seconds, benchmark::Counter::kIsRate);
  mix_init(44100);  // no voice keeps pointing at this benchmark's samples
}
BENCHMARK(BM_MixBlockSixteenVoices);

}  // namespace
