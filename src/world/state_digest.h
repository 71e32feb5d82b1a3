// A digest of the game's state: the game, the worm, the world's cells, the objects of the
// scene in play, the random numbers, the game's clock and the settings with the hall of
// fame. Two runs that agree on it play on alike. The sound is left out: its timing is the
// machine's. Pointers go in as the index of what they point at, never as addresses.
#pragma once
#include <cstdint>

uint64_t state_digest();
