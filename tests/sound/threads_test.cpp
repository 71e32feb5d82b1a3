// The two threads and the audio callback together: the real timer thread runs the mixer's
// service while the main thread starts songs and effects and turns every volume, and SDL's
// callback (the dummy driver, which plays in real time without a sound card) reads the
// ring. The thread sanitizer build runs this to find any hand-over outside the lock.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "module_writer.h"
#include "platform/audio.h"
#include "platform/host_internal.h"
#include "shell/clock.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/sfx.h"
#include "sound_archive.h"
#include "sound_fixture.h"
#include "support/files.h"

namespace {

using namespace sound_test;

std::atomic<uint32_t> services{0};

void counting_service() {
  mix_service();
  services.fetch_add(1, std::memory_order_relaxed);
}

class ThreadsTest : public SoundTest {
 protected:
  void TearDown() override {
    tick_hook.store(nullptr);
    timer_stop();
    SoundTest::TearDown();
    rhf_reset();
    test_files::unset_env("SDL_AUDIODRIVER");
  }
};

TEST_F(ThreadsTest, TheTimerMixesWhileTheMainThreadChangesTheSound) {
  PatternWriter rows;
  for (int r = 0; r < 64; r++)
    rows.at(r, {.voice = r % 14, .note = 0x30 + r % 12, .inst = 1, .command = 4, .param = 0x21});
  InstrumentRecord r;
  r.length = 2000;
  r.loop_start = 1000;
  r.loop_end = 2000;
  std::vector<uint8_t> sample(2000);
  for (int i = 0; i < 2000; i++) sample[i] = static_cast<uint8_t>(i * 3);
  ModuleWriter song;
  song.instrument(0, r, sample).order({0}).pattern(0, rows.bytes()).speed(1).end();
  ASSERT_TRUE(load_archive({{"SONG.NRM", song.b}, {"TICK.PCM", std::vector<uint8_t>(2205, 90)}}));
  const uint8_t* tick = rhf_find("TICK.PCM");

  host.options.mode = HostMode::Window;
  test_files::set_env("SDL_AUDIODRIVER", "dummy");
  audio_set_callback_samples(512);
  ASSERT_NE(ds_init(44100), 0u) << SDL_GetError();
  music_play("SONG");
  timer_start(32, 10);
  services.store(0);
  tick_hook.store(counting_service);

  const uint32_t cursor0 = audio_play_cursor();
  uint32_t cursor_moves = 0;
  bool heard = false;
  uint8_t block[mix_block_size];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (int i = 0; std::chrono::steady_clock::now() < end; i++) {
    switch (i % 6) {
      case 0: music_play(i % 60 == 0 ? "NOPE" : "SONG"); break;
      case 1: sfx_play(tick, static_cast<uint16_t>(14 + i % 2), 4000); break;
      case 2: mix_set_music_volume(static_cast<uint8_t>(i % 65)); break;
      case 3: mix_set_sfx_volume(static_cast<uint8_t>(64 - i % 65)); break;
      case 4: ds_set_master_volume(static_cast<uint8_t>(i % 16)); break;
      case 5:
        mix_copy_out_block(block);
        for (uint8_t s : block) heard |= s != 127;
        cursor_moves += audio_play_cursor() != cursor0;
        break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  tick_hook.store(nullptr);
  timer_stop();
  EXPECT_GT(services.load(), 50u) << "the timer ran the service";
  EXPECT_GT(cursor_moves, 0u) << "the callback played the ring";
  EXPECT_TRUE(heard);
}

}  // namespace
