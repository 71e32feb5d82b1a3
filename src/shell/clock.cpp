#include "shell/clock.h"

#include "platform/timer.h"

std::atomic<uint32_t> tick_count{0};
uint32_t ticks_per_second = 100;
std::atomic<TickHook> tick_hook{nullptr};

namespace {

// The game's tick: the count the game reads, stepped on the main thread.
void game_tick() {
  tick_count.fetch_add(1, std::memory_order_release);
}

// The sound's tick, on the timer's thread: no more than one call; the hook's work is its own.
void sound_tick() {
  if (TickHook hook = tick_hook.load(std::memory_order_acquire)) hook();
}

}  // namespace

void timer_start(uint32_t resolution_ms, uint32_t period_ms) {
  if (resolution_ms == 0) resolution_ms = 32;  // the host's timer needs no resolution request
  if (period_ms == 0) period_ms = 16;
  ticks_per_second = 1000 / period_ms;
  tick_hook.store(nullptr);
  host_timer_start(period_ms, sound_tick, game_tick);
}

void timer_stop() {
  host_timer_stop();
}
