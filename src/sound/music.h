// Songs by name: the module player's face to the screens and the play loop.
#pragma once

// Starts the song NAME (its module NAME.NRM in the archive) from the beginning, replacing
// whatever plays.
void music_play(const char* name);
