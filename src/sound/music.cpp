#include "sound/music.h"

// The module player arrives with the sound subsystem; until then the game is silent and
// asking for a song changes nothing.
void music_play(const char*) {}
