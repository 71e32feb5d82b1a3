// The instrument library TQ_NOISE.NRM: 18 instruments synthesized here, in fixed slots
// with the names the songs write. Songs carry no samples; they name these.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "nrm.h"

constexpr int music_library_slots = 18;

struct MusicInstrument {
  NrmInstrument record;                 // name, length, loop, c4_rate, default volume
  std::vector<uint8_t> sample;          // unsigned 8-bit mono, 128 the zero level
  bool pitched = false;                 // C4 sounds C4 (the drums just sound natural at C4)
  int low_octave = 4, high_octave = 4;  // the range a pitched one is tuned for
  double worst_cents = 0;               // its largest deviation from pitch in that range
};

// The 18 instruments in slot order, made once.
const std::vector<MusicInstrument>& music_library();
// The slot of an instrument name, -1 when there is none.
int music_instrument_slot(const std::string& name);
// The library module: tempo, speed, an 'I' chunk for every slot, and one silent pattern
// as its whole order, so it plays silence after start-up until the first song.
std::vector<uint8_t> music_library_module();
