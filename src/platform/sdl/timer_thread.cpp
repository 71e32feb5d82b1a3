#include "platform/sdl/timer_thread.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct TimerThread {
  // Whatever ends the process (an exit from inside a library, say) finds the thread
  // stopped, never still joinable, which would abort it.
  ~TimerThread() { timer_thread_stop(); }
  std::thread thread;
  std::atomic<bool> stop_flag{false};
  uint32_t period_ms = 10;
  void (*tick)() = nullptr;
};

TimerThread timer_thread;

// Sleeps to absolute deadlines: start + n * period. A late wake-up runs the missed ticks
// back to back, so over minutes the count stays exact. A plain absolute sleep is the
// cheapest wait there is; stopping waits at most one period for it.
void run() {
  const Clock::duration period = std::chrono::milliseconds(timer_thread.period_ms);
  Clock::time_point deadline = Clock::now() + period;
  while (!timer_thread.stop_flag.load(std::memory_order_acquire)) {
    std::this_thread::sleep_until(deadline);
    if (timer_thread.stop_flag.load(std::memory_order_acquire)) return;
    while (Clock::now() >= deadline) {
      timer_thread.tick();
      deadline += period;
    }
  }
}

}  // namespace

void timer_thread_start(uint32_t period_ms, void (*tick)()) {
  timer_thread_stop();
  timer_thread.period_ms = period_ms;
  timer_thread.tick = tick;
  timer_thread.stop_flag.store(false);
  timer_thread.thread = std::thread(run);
}

void timer_thread_stop() {
  if (!timer_thread.thread.joinable()) return;
  timer_thread.stop_flag.store(true, std::memory_order_release);
  timer_thread.thread.join();
}
