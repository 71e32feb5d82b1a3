// The game's effects as a player hears them: a scripted game on a headless host with the
// sound started as the game starts it, the music turned down to nothing, and what the null
// device plays captured to a WAV file. Each event of the game (a charge taken, the exit, an
// extra life, the countdown's tick, a death) must be heard as its own effect, starting
// within a few blocks of the tick at which the game made it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "play_fixture.h"
#include "sound/mixer.h"
#include "sound/player.h"
#include "support/wav_read.h"

namespace {

using play_test::brief_key;
using play_test::PlayTest;
using play_test::probe;
using play_test::probe_ticks;
using play_test::start_key;

// The effect table's order.
enum Effect { boost, tick, exit_chime, extra_life, death, effect_count };
const char* const effect_names[effect_count] = {"BOOST3", "TICK", "EXIT", "XTRALIFE", "WDEATH2"};

struct Event {
  Effect effect;
  uint32_t tick;  // the probe's tick at which the game's state showed it
};

// How closely the capture from `at` follows an effect's sample played at the effect step
// (each sample byte lasts two output samples): the correlation over n output samples.
double likeness(const std::vector<uint8_t>& capture, size_t at, const SfxEntry& effect, size_t n) {
  n = std::min({n, static_cast<size_t>(effect.size) * 2, capture.size() - at});
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (size_t k = 0; k < n; k++) {
    const double x = capture[at + k];
    const double y = effect.data[k / 2];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  const double vx = sxx - sx * sx / n, vy = syy - sy * sy / n;
  if (n == 0 || vx <= 0 || vy <= 0) return 0;
  return (sxy - sx * sy / n) / std::sqrt(vx * vy);
}

class PlaySound : public PlayTest {
 protected:
  void TearDown() override {
    if (ds.buffer_size) ds_done();
    audio_null_finish();
    if (!wav_.empty()) unlink(wav_.c_str());
    mix_init(44100);
    PlayTest::TearDown();
  }
  // The sound as start-up starts it, the device's output captured.
  void start_sound() {
    char pattern[] = "/tmp/tq_play_sound_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    wav_ = pattern;
    audio_null_set_capture(wav_.c_str());
    cfg.music_volume = 0;  // only the effects are heard
    mix_init(44100);
    ASSERT_NE(ds_init(44100), 0u);
    const RhfEntry* library = rhf_entry("TQ_NOISE.NRM");
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(mod_load(rhf_find("TQ_NOISE.NRM"), library->size));
    mod_start();
    opened_at_ = tick_count;
  }
  std::vector<uint8_t> capture() {
    ds_done();
    audio_null_finish();
    return test_wav::samples16_as_8bit(wav_);
  }

  std::string wav_;
  uint32_t opened_at_ = 0;
};

TEST_F(PlaySound, EveryEventIsHeardAsItsEffectWithinAFewBlocks) {
  // Scene one: the ring, where the worm takes its charge and then the exit; the long time
  // left makes the exit's bonus pass the extra-life mark. Scene two: a floor whose far
  // edge the slowest worm reaches after eight seconds, with eleven seconds on the clock,
  // so the last ten seconds tick until the worm dies at the edge.
  start(std::string(brief_key) + start_key + "wait 150\nkey Space\n" + start_key +
        "wait 1200\nkey Esc\n");
  Scene* ring = PlayTest::ring(1, 1);
  ring->time = 6000;
  Scene* floor = make_scene({plane(plane_xy, 0, 0, 0, 40, 30)});
  floor->time = 11;
  cfg.move_delay = 20;
  rnd_seed = 5;  // a seed that keeps the floor's charges out of the worm's way
  start_sound();

  std::vector<Event> events;
  const Scene* scene = nullptr;
  uint16_t charges = 0, lives = 0, time_left = 0;
  uint32_t score = 0;
  bool charge_on_floor = false;
  probe = [&] {
    mix_service();
    const uint32_t now = tick_count;
    if (scene && level.current_scene != scene && scene == ring) events.push_back({exit_chime, now});
    if (level.current_scene == ring && charges == 1 && game.charges_left == 0)
      events.push_back({boost, now});
    if (lives && game.lives > lives) events.push_back({extra_life, now});
    if (lives && game.lives < lives) events.push_back({death, now});
    if (level.current_scene == floor && game.time_left != time_left && game.time_left < 11)
      events.push_back({tick, now});
    // A charge taken on the floor: one fewer to take, or its eight points beside a step's.
    if (level.current_scene == floor && scene == floor &&
        (game.charges_left < charges || game.score >= score + 8))
      charge_on_floor = true;
    scene = level.current_scene;
    charges = game.charges_left;
    lives = game.lives;
    time_left = game.time_left;
    score = game.score;
  };
  EXPECT_EQ(play(), PlayOutcome::Left);
  probe = nullptr;
  ASSERT_FALSE(charge_on_floor) << "this seed put a charge in the worm's way on the floor";

  // What happened, in order: the charge, the exit, the extra life at the first step of
  // the floor, a tick a second from ten down, and the death at the edge.
  std::vector<Effect> order;
  for (const Event& e : events) order.push_back(e.effect);
  ASSERT_GE(order.size(), 6u);
  EXPECT_EQ(std::vector<Effect>(order.begin(), order.begin() + 3),
            (std::vector<Effect>{boost, exit_chime, extra_life}));
  EXPECT_EQ(order.back(), death);
  const size_t ticks = std::count(order.begin(), order.end(), tick);
  EXPECT_GE(ticks, 5u) << "the countdown ticks before the worm reaches the edge";

  const std::vector<uint8_t> audio = capture();
  ASSERT_GT(audio.size(), (tick_count - opened_at_ - 10) * 441u) << "the capture is short";

  // Where each effect starts: the best match among the output samples from the tick before
  // the event to 60 ms after it, compared over the time until the next event.
  constexpr size_t per_tick = 441, latest = 2646;
  for (size_t i = 0; i < events.size(); i++) {
    const Event& e = events[i];
    SCOPED_TRACE(std::string(effect_names[e.effect]) + " at tick " + std::to_string(e.tick));
    const size_t event_at = (e.tick - opened_at_) * per_tick;
    const size_t next_at =
        i + 1 < events.size() ? (events[i + 1].tick - opened_at_) * per_tick : audio.size();
    const size_t span = std::min<size_t>(4000, next_at - event_at);
    double best = -1;
    size_t best_at = 0;
    for (size_t at = event_at - per_tick; at <= event_at + latest && at < audio.size(); at++) {
      const double l = likeness(audio, at, obj.sfx_table[e.effect], span);
      if (l > best) best = l, best_at = at;
    }
    EXPECT_GT(best, 0.95) << "the effect is not heard there";
    // The output at the effect's start must not look more like any other effect.
    for (int other = 0; other < effect_count; other++) {
      if (other == e.effect) continue;
      EXPECT_LT(likeness(audio, best_at, obj.sfx_table[other], span), best)
          << "sounds more like " << effect_names[other];
    }
    const double delay_ms = (static_cast<double>(best_at) - event_at) * 1000.0 / 44100;
    EXPECT_GE(delay_ms, -10.0) << "heard before the game made it";
    EXPECT_LE(delay_ms, 60.0);
    std::printf("%-8s tick %5u  heard %+5.1f ms  likeness %.3f\n", effect_names[e.effect], e.tick,
                delay_ms, best);
  }
}

}  // namespace
