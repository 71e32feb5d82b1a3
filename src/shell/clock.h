// The tick clock: tick_count advances 100 times a second from the timer (a thread in real
// play, the idle function in headless runs) and tick_hook runs after each increment.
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
