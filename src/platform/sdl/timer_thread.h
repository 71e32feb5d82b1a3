// The sound's half of the timer on the desktop: a thread that runs the tick to absolute
// deadlines on the steady clock.
#pragma once
#include <cstdint>

void timer_thread_start(uint32_t period_ms, void (*tick)());
void timer_thread_stop();
