// The periodic tick source, in two halves. The sound's half keeps real time: in real play a
// thread sleeps to absolute deadlines on the steady clock (no drift over minutes) and runs
// it, catching up tick by tick when late. The game's half is stepped by the idle function
// on the main thread, one tick per step, in both hosts, so the game sees every tick one at
// a time, at the same moments of its logic in real play and in a replay. Headless, both
// halves run from the idle function.
#pragma once
#include <cstdint>

using TickFn = void (*)();

void host_timer_start(uint32_t period_ms, TickFn sound_tick, TickFn game_tick);
void host_timer_stop();
bool host_timer_running();
// The period of the ticks while started; 10 ms otherwise (the pace of the idle steps).
uint32_t host_timer_period_ms();
// One step of the idle function: the game's tick when the timer is started, and headless
// the sound's too.
void host_timer_step();
