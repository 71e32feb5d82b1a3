/*
 * Checks the game clock's timer. In Window mode, timer_start runs a sound-tick thread that calls
 * tick_hook about 100 times a second, while tick_count moves only when the idle function takes a
 * step. A zero period means 16 ms, and headless idle adds one tick per call, but only between
 * timer_start and timer_stop. The tests share the global host.options.mode and reset it to Window
 * when done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/headless/headless.h"
#include "platform/host_internal.h"
#include "shell/clock.h"

namespace {

// Incremented on the timer's thread and read here, so it is atomic.
std::atomic<uint32_t> hook_calls{0};

void counting_hook() {
  hook_calls++;
}

}  // namespace

TEST(Clock, TheSoundsTicksKeepOneHundredASecondOnTheirThreadAndTheGamesWaitForItsSteps) {
  host.options.mode = HostMode::Window;
  hook_calls.store(0);
  timer_start(32, 10);
  EXPECT_EQ(ticks_per_second, 100u);
  tick_hook.store(counting_hook);
  // TQ_CLOCK_SECONDS lengthens the run for a measurement (scripts/measure.sh uses 10).
  const char* seconds = std::getenv("TQ_CLOCK_SECONDS");
  // atoi gives 0 for a value that is not a number, so the sleep is then empty.
  int ms = seconds ? std::atoi(seconds) * 1000 : 2000;
  auto t0 = std::chrono::steady_clock::now();
  uint32_t c0 = tick_count.load();
  uint32_t h0 = hook_calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  uint32_t h1 = hook_calls.load();
  auto elapsed = std::chrono::steady_clock::now() - t0;
  EXPECT_EQ(tick_count.load(), c0) << "the game's clock moves only with the idle function's steps";
  timer_stop();
  tick_hook.store(nullptr);
  // Ticks expected at 100 a second; for example, 2.0 s gives 200.
  double expected = std::chrono::duration<double>(elapsed).count() * 100.0;
  std::printf("sound ticks in %.3f s: %u (expected %.1f)\n",
              std::chrono::duration<double>(elapsed).count(), h1 - h0, expected);
  // Ticks run to absolute deadlines: the count follows the clock within a tick or two.
  EXPECT_NEAR(static_cast<double>(h1 - h0), expected, 2.5);
  uint32_t stopped = hook_calls.load();
  // 50 ms would be five ticks at 10 ms if the thread were still running.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(hook_calls.load(), stopped) << "the timer still ticks after timer_stop";
}

TEST(Clock, ZeroPeriodMeansSixteenMilliseconds) {
  host.options.mode = HostMode::Headless;
  timer_start(0, 0);
  // 1000 / 16 = 62.5, truncated to 62.
  EXPECT_EQ(ticks_per_second, 62u);
  timer_stop();
  timer_start(32, 10);
  EXPECT_EQ(ticks_per_second, 100u);
  timer_stop();
  host.options.mode = HostMode::Window;
}

TEST(Clock, HeadlessIdleRunsOneTickPerCallOnlyWhileStarted) {
  host.options.mode = HostMode::Headless;
  headless.script.actions.clear();
  // The Close action is due far beyond the 251 calls made here, so the script never ends the run
  // early.
  headless.script.actions.push_back({1000000, {HostEventKind::Close, 0}, {}});
  headless.script_next = 0;
  uint32_t c0 = tick_count.load();
  host_idle();
  EXPECT_EQ(tick_count.load(), c0) << "ticks before timer_start";
  timer_start(32, 10);
  for (int i = 0; i < 250; i++) host_idle();
  EXPECT_EQ(tick_count.load(), c0 + 250);
  timer_stop();
  host_idle();
  EXPECT_EQ(tick_count.load(), c0 + 250);
  host.options.mode = HostMode::Window;
}
