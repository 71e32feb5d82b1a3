#include "platform/timer.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/host.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TimerState {
  // Whatever ends the process (an exit from inside a library, say) finds the thread
  // stopped, never still joinable, which would abort it.
  ~TimerState() {
    if (!thread.joinable()) return;
    stop_flag.store(true, std::memory_order_release);
    thread.join();
  }
  std::thread thread;
  std::atomic<bool> stop_flag{false};
  std::atomic<bool> running{false};
  uint32_t period_ms = 10;
  TickFn sound_tick = nullptr;
  TickFn game_tick = nullptr;
};

TimerState timer;

// Sleeps to absolute deadlines: start + n * period. A late wake-up runs the missed ticks
// back to back, so over minutes the count stays exact. A plain absolute sleep is the
// cheapest wait there is; stopping waits at most one period for it.
void timer_thread() {
  const Clock::duration period = std::chrono::milliseconds(timer.period_ms);
  Clock::time_point deadline = Clock::now() + period;
  while (!timer.stop_flag.load(std::memory_order_acquire)) {
    std::this_thread::sleep_until(deadline);
    if (timer.stop_flag.load(std::memory_order_acquire)) return;
    while (Clock::now() >= deadline) {
      timer.sound_tick();
      deadline += period;
    }
  }
}

}  // namespace

void host_timer_start(uint32_t period_ms, TickFn sound_tick, TickFn game_tick) {
  host_timer_stop();
  timer.period_ms = period_ms ? period_ms : 16;
  timer.sound_tick = sound_tick;
  timer.game_tick = game_tick;
  timer.stop_flag.store(false);
  timer.running.store(true);
  if (host_mode() == HostMode::Sdl) timer.thread = std::thread(timer_thread);
}

void host_timer_stop() {
  if (!timer.running.load()) return;
  if (timer.thread.joinable()) {
    timer.stop_flag.store(true, std::memory_order_release);
    timer.thread.join();
  }
  timer.running.store(false);
}

bool host_timer_running() {
  return timer.running.load();
}

uint32_t host_timer_period_ms() {
  return timer.running.load() ? timer.period_ms : 10;
}

void host_timer_step() {
  if (!timer.running.load()) return;
  timer.game_tick();
  if (host_mode() == HostMode::Headless) timer.sound_tick();
}
