#include "sound/sfx.h"

// Silent until the mixer arrives: then this sets up the voice and the mixer plays it.
void sfx_play(const uint8_t*, uint16_t, uint32_t) {}
