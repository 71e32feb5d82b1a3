// The tick clock, 100 ticks a second. tick_count is the game's: it advances by one at each
// step of the idle function (host.h), on the main thread, so the game sees every tick in
// turn. tick_hook is the sound's: it runs on the timer's thread in real time (headless, in
// the idle function right after the game's tick).
#pragma once
#include <atomic>
#include <cstdint>

using TickHook = void (*)();

extern std::atomic<uint32_t> tick_count;
extern uint32_t ticks_per_second;
extern std::atomic<TickHook> tick_hook;

// A zero resolution means 32 ms and a zero period 16 ms. Empties tick_hook.
void timer_start(uint32_t resolution_ms, uint32_t period_ms);
void timer_stop();
