// The sound effects: a sampled effect started on one of the two effect voices.
#pragma once
#include <cstdint>

constexpr uint16_t sfx_voice_tick = 14;  // the countdown tick
constexpr uint16_t sfx_voice_main = 15;  // charges, exits, extra lives, deaths

// Plays count bytes of sample on voice (14 or 15), cutting what that voice played before.
void sfx_play(const uint8_t* sample, uint16_t voice, uint32_t count);
