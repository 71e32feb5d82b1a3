// Indexed PNG files: palette indices kept exactly, so tests compare indices, not colours.
#pragma once
#include <cstdint>

// Writes a w x h picture of palette indices with a palette of `colors` RGB triples
// (8 bits per component). Returns false with a message on stderr when it fails.
bool png_write_indexed(const char* path, int w, int h, const uint8_t* pixels, int pitch,
                       const uint8_t* rgb, int colors);
