// A whole game on the real threads: the SDL host with its dummy video and audio drivers
// (the audio one plays in real time without a sound card), the timer thread running the
// mixer's service, SDL's audio callback reading the ring, and the main thread playing
// scenes with music and effects. A second thread stands for the player: it presses keys
// through SDL's own event queue, so they reach the game by the backend's event handling,
// and listens to the mixer under its lock. The thread sanitizer build runs this to find
// any hand-over between the three threads that the lock and the atomics do not cover.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "archive/rhf.h"
#include "platform/audio.h"
#include "platform/host_internal.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/story.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/process.h"
#include "shell/rnd.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/player.h"
#include "support/dirs.h"
#include "support/files.h"
#include "support/sdl_window.h"
#include "video/display.h"
#include "video/objects.h"
#include "video/palette_250.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/play.h"
#include "world/worm.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The player's pace: a key this often goes on from every screen that waits for one, and
// does nothing in play (Space steers nothing).
constexpr milliseconds key_interval{50};
constexpr milliseconds listen_interval{3};
// A game that has not ended by then is stuck: the player presses Esc instead, which leaves
// from any scene, and the test fails. A game that not even Esc ends aborts the run.
constexpr milliseconds give_up_after{20000};
constexpr milliseconds abort_after{45000};

// What the player saw and heard; written by its thread, read after the join.
struct Watch {
  uint32_t keys = 0;           // key presses pushed into SDL's queue
  uint32_t blocks = 0;         // new blocks mixed into the ring
  uint32_t played = 0;         // bytes the audio callback took from the ring
  uint32_t music_blocks = 0;   // audible blocks while only music voices sounded
  uint32_t effect_blocks = 0;  // audible blocks while only effect voices sounded
  bool gave_up = false;
};

// The mixer's last block and its voices as they stand, taken under its lock.
struct Hearing {
  uint32_t block;  // ring offset of the block mixed last
  bool audible;    // the block is not all silence
  bool music;      // a music voice sounds
  bool effect;     // an effect voice sounds
};

Hearing listen() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  Hearing h{ds.last_block, false, false, false};
  for (uint8_t s : out_block) h.audible |= s != 127;
  for (int v = 0; v < voice_count; v++) {
    const SndChannel& c = mix.snd_channel[v];
    const bool sounding = c.data && c.volume > 0 && (c.loop_len >= 3 || c.pos < c.length);
    (v < music_voice_count ? h.music : h.effect) |= sounding;
  }
  return h;
}

// A press and a release, as the window would receive them.
void press(SDL_Scancode scan, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scan;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void player_thread(Watch* w, const std::atomic<bool>* game_over) {
  const Clock::time_point start = Clock::now();
  Clock::time_point next_key = start + key_interval;
  uint32_t cursor = audio_play_cursor();
  uint32_t block = listen().block;
  const uint32_t ring = audio_buffer_size();
  while (!game_over->load(std::memory_order_acquire)) {
    const Clock::time_point now = Clock::now();
    if (now - start > abort_after) {
      std::fprintf(stderr, "game_threads_test: the game ignores Esc too; giving up the run\n");
      std::abort();
    }
    if (now >= next_key) {
      w->gave_up = now - start > give_up_after;
      if (w->gave_up)
        press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
      else
        press(SDL_SCANCODE_SPACE, SDLK_SPACE);
      w->keys++;
      next_key = now + key_interval;
    }
    const uint32_t c = audio_play_cursor();
    w->played += (c + ring - cursor) % ring;
    cursor = c;
    const Hearing h = listen();
    if (h.block != block) {
      block = h.block;
      w->blocks++;
      if (h.audible && h.music && !h.effect) w->music_blocks++;
      if (h.audible && h.effect && !h.music) w->effect_blocks++;
    }
    std::this_thread::sleep_for(listen_interval);
  }
}

// One keyword of the level script, as the readers hand it over.
void keyword(uint8_t code, LevelArgs args = {}) {
  const char* refused = level_keyword(code, args);
  ASSERT_EQ(refused, nullptr) << level_keyword_name(code) << ": " << refused;
}

class GameThreads : public testing::Test {
 protected:
  void SetUp() override {
    // Before SDL starts any thread of its own.
    test_files::set_env("SDL_AUDIODRIVER", "dummy");
    level_reset();
    key_state = KeyState{};
    proc = ProcessState{};
    cfg_set_defaults();
    game = GameState{};
    worm = WormState{};
    panel = PanelState{};
    rnd_seed = 1;
    host.pending.clear();
    host.due.clear();

    ASSERT_TRUE(test_host::open_dummy_window(1)) << SDL_GetError();
    ASSERT_TRUE(rhf_open(test_dirs::build("tq.rhf").c_str()));
    ASSERT_EQ(rhf_load(), 0u);
    rhf_close();
    ASSERT_TRUE(obj_patch());
    ASSERT_NO_FATAL_FAILURE(start_sound());
    timer_start(32, 10);
    ASSERT_TRUE(v_find_palette());
    ASSERT_NE(v_init(), 0u);
    ASSERT_TRUE(v_alloc_buffers());
    v_clear();
    set_play_colour();
    v_set_palette(video.v_palette);
    proc.gfx_active = 1;
    // From here on the mixer runs with the tick, as from the game's first screen.
    tick_hook.store(mix_service);
  }

  void TearDown() override {
    tick_hook.store(nullptr);
    timer_stop();
    if (ds.buffer_size) ds_done();
    audio_set_volume(0xFFFFFFFF);
    v_done();
    test_host::close_dummy_window();
    host.options = HostOptions{};
    activate_handler = nullptr;
    level_reset();
    proc = ProcessState{};
    cfg_set_defaults();
    key_state = KeyState{};
    mix_init(44100);  // no voice may go on pointing at a song of this test
    test_files::unset_env("SDL_AUDIODRIVER");
  }

  // The sound as the game starts it: the mixer, the device, the instrument library, the
  // master volume.
  static void start_sound() {
    mix_init(44100);
    ASSERT_NE(ds_init(44100), 0u) << SDL_GetError();
    const RhfEntry* library = rhf_entry("TQ_NOISE.NRM");
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(mod_load(rhf_find("TQ_NOISE.NRM"), library->size));
    mod_start();
    ds_set_master_volume(cfg.master_volume);
  }

  // A strip of five cells whose ends are joined by animated teleports: a ring of three
  // cells the worm runs round by itself, so its charge, the exit and the next scene come
  // without a turn. An oscilloscope strip shows the mixer's last block meanwhile.
  static Scene* ring_scene() {
    keyword(code_scene);
    keyword(code_name, {.text = "RING"});
    keyword(code_music, {.text = "TQ_RAVE"});
    keyword(code_charges, {.n = {1}});
    keyword(code_growth, {.n = {1}});
    keyword(code_plane, {.n = {plane_xy, 0, 0, 0, 5, 1}});
    keyword(code_teleport, {.n = {4, 0, 1}, .id = 'a', .target = 'b'});
    keyword(code_teleport, {.n = {0, 0, 1}, .id = 'b'});
    keyword(code_start, {.n = {1, 0, dir_right}});
    keyword(code_vis, {.n = {16, 440}});
    return level.current_scene;
  }
  // Two cells and a wall: the worm dies at its first step, every time. Its song is none
  // the archive holds, so the music is silent and only the effects sound.
  static Scene* dead_end_scene() {
    keyword(code_scene);
    keyword(code_name, {.text = "WALL"});
    keyword(code_music, {.text = "TQ_NONE"});
    keyword(code_plane, {.n = {plane_xy, 0, 0, 0, 2, 1}});
    keyword(code_vis, {.n = {16, 440}});
    return level.current_scene;
  }
};

TEST_F(GameThreads, AGameWithMusicAndEffectsRunsOnTheTimerAndTheAudioCallback) {
  ASSERT_EQ(rhf_entry("TQ_NONE.NRM"), nullptr) << "the dead end's song must be missing";
  ASSERT_NO_FATAL_FAILURE(ring_scene());
  Scene* wall = nullptr;
  ASSERT_NO_FATAL_FAILURE(wall = dead_end_scene());
  ASSERT_NE(help_scene_append(), nullptr);
  ASSERT_TRUE(game_prepare());
  cfg.move_delay = 2;
  music_play("TQ_THEME");  // the menu's song, replaced by each scene's

  const uint32_t ticks0 = tick_count.load();
  Watch watch;
  std::atomic<bool> over{false};
  std::thread player(player_thread, &watch, &over);
  const PlayOutcome outcome = play_game();
  // And on to the end of a lost game, as the main loop goes.
  if (outcome == PlayOutcome::GameOver) {
    set_menu_colour();
    v_fade(1);
    music_play("TQ_DEATH");
    game_over_screen();
  }
  over.store(true, std::memory_order_release);
  player.join();
  const uint32_t ticks = tick_count.load() - ticks0;

  ASSERT_FALSE(watch.gave_up) << "the game did not end in " << give_up_after.count() << " ms";
  EXPECT_EQ(outcome, PlayOutcome::GameOver);
  EXPECT_EQ(level.current_scene, wall) << "the ring's exit led to the dead end";
  EXPECT_EQ(game.lives, 0);
  EXPECT_GT(game.score, 0u) << "the ring was played for points";

  // Three fades alone take 189 ticks; the timer kept count meanwhile.
  EXPECT_GT(ticks, 150u);
  // About 43 blocks a second play; a busy machine may lose some of them to late ticks.
  EXPECT_GT(watch.blocks, 30u) << "the timer's service mixed into the ring";
  EXPECT_GT(watch.played, 44100u / 2) << "the audio callback played the ring";
  EXPECT_GE(watch.music_blocks, 2u) << "the songs were heard";
  EXPECT_GE(watch.effect_blocks, 2u) << "the deaths' effects were heard without music";
  std::printf(
      "game_threads: %u ticks, %u keys, %u blocks (%u music, %u effects), %u bytes played\n", ticks,
      watch.keys, watch.blocks, watch.music_blocks, watch.effect_blocks, watch.played);
}

}  // namespace
