// The level author's tools: the compiled form written from the scene table. The checks a
// scene must pass before it goes into the game are the game's own (world/level_check.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/level_check.h"

// The scenes of the level state (the help scene excluded) in the compiled form of
// LEVELS.DAT, ending with the end code. Reading it back with level_parse_compiled gives the
// same scene table.
std::vector<uint8_t> level_compile();
