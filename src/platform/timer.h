// The periodic tick source. Real play: a thread that sleeps to absolute deadlines on the
// steady clock, so no drift builds up over minutes, and catches up tick by tick when late.
// Headless: host_idle runs one tick per call while the timer is started.
#pragma once
#include <cstdint>

using TickFn = void (*)();

void host_timer_start(uint32_t period_ms, TickFn tick);
void host_timer_stop();
bool host_timer_running();
// Milliseconds until the next tick is due (rounded up, at least 1); 10 when stopped.
int host_timer_ms_to_next();
// Headless: run one tick now if the timer is started (called by the idle function).
void host_timer_virtual_tick();
