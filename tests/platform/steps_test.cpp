// The idle function's steps in real play (the SDL backend on its dummy driver): one tick of
// the game's clock per step, paced by the real clock, caught up one at a time when the game
// is late, and the window's events handed to the game only at a step.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/host_internal.h"
#include "shell/clock.h"

namespace {

using Clock = std::chrono::steady_clock;

class Steps : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    HostOptions options;
    options.mode = HostMode::Sdl;
    options.window_mode = WindowMode::Window;
    options.scale = 1;
    ASSERT_TRUE(host_init(options));
    timer_start(32, 10);
    HostEvent e;
    host_idle();
    while (host_next_event(&e)) {
    }
  }
  void TearDown() override {
    timer_stop();
    sdl_done();
    host.initialised = false;
    host.pending.clear();
    host.due.clear();
    unsetenv("SDL_VIDEODRIVER");
  }
};

// The next key event due, passing over what the dummy window says of itself.
bool next_key(HostEvent* e) {
  while (host_next_event(e))
    if (e->kind == HostEventKind::KeyDown || e->kind == HostEventKind::KeyUp) return true;
  return false;
}

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

TEST_F(Steps, EachStepIsOneTickPacedByTheRealClock) {
  const uint32_t c0 = tick_count.load();
  const uint32_t v0 = host_virtual_time();
  const auto t0 = Clock::now();
  for (int i = 0; i < 50; i++) host_idle();
  const double ms = ms_since(t0);
  EXPECT_EQ(tick_count.load(), c0 + 50);
  EXPECT_EQ(host_virtual_time(), v0 + 50);
  EXPECT_GT(ms, 480.0) << "fifty steps of 10 ms came too soon";
  EXPECT_LT(ms, 700.0) << "fifty steps of 10 ms came too late";
}

TEST_F(Steps, ALateGameCatchesUpTickByTickButNotAfterALongStop) {
  host_idle();
  // 60 ms late: the next six steps come at once, each one tick.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const uint32_t c0 = tick_count.load();
  auto t0 = Clock::now();
  for (int i = 0; i < 5; i++) host_idle();
  EXPECT_LT(ms_since(t0), 5.0) << "steps the game is behind on come without a sleep";
  EXPECT_EQ(tick_count.load(), c0 + 5);
  // Stopped for a second: the game goes on from now instead of racing through the second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  t0 = Clock::now();
  for (int i = 0; i < 30; i++) host_idle();
  EXPECT_GT(ms_since(t0), 150.0) << "thirty steps after a long stop all came at once";
}

TEST_F(Steps, TheWindowsEventsBecomeTheGamesOnlyAtAStep) {
  HostEvent e;
  // As the backend translates a key between two steps.
  host.pending.push_back({HostEventKind::KeyDown, 0x1C});
  EXPECT_FALSE(next_key(&e)) << "an event handed out between two steps";
  host_idle();
  ASSERT_TRUE(next_key(&e));
  EXPECT_EQ(e.kind, HostEventKind::KeyDown);
  EXPECT_EQ(e.code, 0x1C);
  EXPECT_FALSE(next_key(&e));
  // Pushed at a step (a robot player's way): due at once, after what is already due.
  host.pending.push_back({HostEventKind::KeyDown, 0x01});
  host_idle();
  host_push_event({HostEventKind::KeyUp, 0x01});
  ASSERT_TRUE(next_key(&e));
  EXPECT_EQ(e.kind, HostEventKind::KeyDown);
  ASSERT_TRUE(next_key(&e));
  EXPECT_EQ(e.kind, HostEventKind::KeyUp);
}

TEST_F(Steps, ASettledWaitForAKeySleepsThroughItsStepsAndTakesThemTogether) {
  // The first waits for an event look at the picture (and take what the new window says of
  // itself); then there is nothing to look at, and a wait sleeps until an event comes or a
  // quarter of a second has passed.
  HostEvent e;
  for (int i = 0; i < 5; i++) {
    host_idle(IdleWake::Event);
    while (host_next_event(&e)) {
    }
  }
  for (int i = 0; i < 3; i++) host_idle(IdleWake::Event);
  const uint32_t c0 = tick_count.load();
  const uint32_t v0 = host_virtual_time();
  const auto t0 = Clock::now();
  host_idle(IdleWake::Event);
  const double ms = ms_since(t0);
  const uint32_t steps = host_virtual_time() - v0;
  EXPECT_GT(ms, 200.0);
  EXPECT_GE(steps, 20u) << "the steps slept through were not taken";
  EXPECT_LE(steps, 30u);
  EXPECT_EQ(tick_count.load() - c0, steps) << "every step taken is one tick of the game";
  // A key that comes while it sleeps wakes it; the key is the game's at the step after.
  host.pending.push_back({HostEventKind::KeyDown, 0x39});
  host_idle(IdleWake::Event);
  ASSERT_TRUE(next_key(&e));
  EXPECT_EQ(e.code, 0x39);
  // A wait for the clock is one step a call, whatever came before.
  const uint32_t v1 = host_virtual_time();
  host_idle(IdleWake::Tick);
  EXPECT_EQ(host_virtual_time(), v1 + 1);
}

}  // namespace
