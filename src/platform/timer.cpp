/*
 * Keeps the tick period and both tick functions for the whole program. It starts the sound's ticks
 * on the current backend and runs the game's tick once per idle step, adding the sound's tick in
 * headless runs.
 */
#include "platform/timer.h"

#include <atomic>

#include "platform/host_internal.h"

namespace {

struct TimerState {
  std::atomic<bool> running{false};
  uint32_t period_ms = 10;
  TickFn sound_tick = nullptr;
  TickFn game_tick = nullptr;
  const HostBackend* backend = nullptr;  // whose sound timer runs
};

TimerState timer;

}  // namespace

void host_timer_start(uint32_t period_ms, TickFn sound_tick, TickFn game_tick) {
  host_timer_stop();
  // A period of 0 becomes 16 ms.
  timer.period_ms = period_ms ? period_ms : 16;
  timer.sound_tick = sound_tick;
  timer.game_tick = game_tick;
  timer.running.store(true);
  // The sound's ticks in real time: the backend's (headless runs them from the steps).
  timer.backend = host_backend();
  timer.backend->sound_timer_start(timer.period_ms, sound_tick);
}

void host_timer_stop() {
  if (!timer.running.load()) return;
  timer.backend->sound_timer_stop();
  timer.running.store(false);
}

bool host_timer_running() {
  return timer.running.load();
}

uint32_t host_timer_period_ms() {
  // Stopped, the idle steps pace at 10 ms.
  return timer.running.load() ? timer.period_ms : 10;
}

void host_timer_step() {
  if (!timer.running.load()) return;
  timer.game_tick();
  // Headless, the sound's tick follows the game's in the same step.
  if (host_mode() == HostMode::Headless) timer.sound_tick();
}
