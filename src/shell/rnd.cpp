/*
 * One shared state; rnd scales its high 16 bits into 0..n-1 by multiply and shift.
 */
#include "shell/rnd.h"

#include <ctime>

uint32_t rnd_seed = 1;

uint32_t rnd(uint32_t n) {
  rnd_seed = rnd_seed * 1103515245u + 12345u;
  return ((rnd_seed >> 16) * n) >> 16;
}

void rnd_seed_from_time() {
  rnd_seed = static_cast<uint32_t>(std::time(nullptr));
}
