// The game's random numbers: a linear congruential generator.
#pragma once
#include <cstdint>

extern uint32_t rnd_seed;

// 0 .. n-1 for n from 0 to 65,535 (0 for n = 0 and n = 1).
uint32_t rnd(uint32_t n);
// Seeds from the calendar time in whole seconds, truncated to 32 bits.
void rnd_seed_from_time();
