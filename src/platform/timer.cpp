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
  std::atomic<Clock::rep> next_deadline{0};  // steady clock ticks of the next tick
  uint32_t period_ms = 10;
  TickFn tick = nullptr;
};

TimerState timer;

// Sleeps to absolute deadlines: start + n * period. A late wake-up runs the missed ticks
// back to back, so over minutes the count stays exact. A plain absolute sleep is the
// cheapest wait there is; stopping waits at most one period for it.
void timer_thread() {
  const Clock::duration period = std::chrono::milliseconds(timer.period_ms);
  Clock::time_point deadline = Clock::now() + period;
  while (!timer.stop_flag.load(std::memory_order_acquire)) {
    timer.next_deadline.store(deadline.time_since_epoch().count(), std::memory_order_relaxed);
    std::this_thread::sleep_until(deadline);
    if (timer.stop_flag.load(std::memory_order_acquire)) return;
    while (Clock::now() >= deadline) {
      timer.tick();
      deadline += period;
    }
  }
}

}  // namespace

void host_timer_start(uint32_t period_ms, TickFn tick) {
  host_timer_stop();
  timer.period_ms = period_ms ? period_ms : 16;
  timer.tick = tick;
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

int host_timer_ms_to_next() {
  if (!timer.running.load() || host_mode() != HostMode::Sdl) return 10;
  Clock::time_point next{Clock::duration{timer.next_deadline.load(std::memory_order_relaxed)}};
  auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  if (left < 1) return 1;
  if (left > static_cast<long>(timer.period_ms)) return static_cast<int>(timer.period_ms);
  return static_cast<int>(left);
}

void host_timer_virtual_tick() {
  if (timer.running.load() && host_mode() == HostMode::Headless) timer.tick();
}
