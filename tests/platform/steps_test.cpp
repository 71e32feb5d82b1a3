// The idle function's steps in real play (the SDL backend on its dummy driver): one tick of
// the game's clock per step, paced by the real clock, caught up one at a time when the game
// is late, and the window's events handed to the game only at a step.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/host_internal.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/step_pace.h"
#include "shell/clock.h"
#include "support/sdl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

class Steps : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_host::open_dummy_window(1)) << "the SDL backend on the dummy driver";
    timer_start(32, 10);
    HostEvent e;
    host_idle();
    while (host_next_event(&e)) {
    }
  }
  void TearDown() override {
    timer_stop();
    test_host::close_dummy_window();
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
  // Timed from the first step, so that only whole periods lie between the steps timed: the
  // first one's wait depends on how long ago the fixture took its own step.
  host_idle();
  const auto t0 = Clock::now();
  for (int i = 0; i < 49; i++) host_idle();
  const double ms = ms_since(t0);
  EXPECT_EQ(tick_count.load(), c0 + 50);
  EXPECT_EQ(host_virtual_time(), v0 + 50);
  // The steps keep to deadlines 10 ms apart; a busy machine may wake a step late and let
  // the next ones come at once, but never before their deadlines.
  EXPECT_GT(ms, 470.0) << "forty-nine steps of 10 ms came too soon";
  EXPECT_LT(ms, 700.0) << "forty-nine steps of 10 ms came too late";
}

TEST(StepPace, LateStepsComeAtOnceALongStopIsNotMadeUpAndASettledWaitTakesItsStepsTogether) {
  using std::chrono::milliseconds;
  const Clock::time_point t{std::chrono::seconds(1000)};
  const Clock::duration period = milliseconds(10);
  const struct {
    const char* what;
    Clock::duration late;  // how long after the step was due the call finds it
    bool together;
    uint32_t steps;
    Clock::duration next;  // when the next step is due, from the one just due
  } cases[] = {
      {"on time", milliseconds(0), false, 1, milliseconds(10)},
      {"a little late: the next one still on the old schedule", milliseconds(4), false, 1,
       milliseconds(10)},
      {"60 ms late: one step, the next due at once", milliseconds(60), false, 1, milliseconds(10)},
      {"100 ms late: still caught up step by step", milliseconds(100), false, 1, milliseconds(10)},
      {"a second late: from now on, the lost time not made up", milliseconds(1000), false, 1,
       milliseconds(1000)},
      {"a settled wait, on time", milliseconds(0), true, 1, milliseconds(10)},
      {"a settled wait slept 250 ms: its 26 steps together", milliseconds(250), true, 26,
       milliseconds(260)},
      {"a settled wait stopped for a minute: a hundred steps, then from now on",
       milliseconds(60000), true, 100, milliseconds(60000)},
  };
  for (const auto& c : cases) {
    const StepPace pace = step_pace(t + c.late, t, period, c.together);
    EXPECT_EQ(pace.steps, c.steps) << c.what;
    EXPECT_EQ(pace.due - t, c.next) << c.what;
  }
  // A step found 60 ms late: the six steps it fell behind by come at once after it (each
  // one tick), then the pace.
  Clock::time_point due = t;
  Clock::time_point now = t + milliseconds(60);
  int at_once = 0;
  for (int i = 0; i < 40; i++) {
    if (now < due)
      now = due;  // the call sleeps until the step is due
    else if (i > 0)
      at_once++;
    due = step_pace(now, due, period, false).due;
  }
  EXPECT_EQ(at_once, 6);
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
