// The module player: NRM modules (sampled instruments, 64-row patterns, an order list and
// a few row commands) read in place from their memory image. It has no clock of its own:
// the mixer starts each player tick, counted in output samples.
//
// NRM image: "NRM\0", then chunks (kind byte, argument byte) up to the end word 0, 0:
//   'B' tempo, 'S' speed, 'I' slot + 36-byte instrument record + its sample data,
//   'F' slot + 36-byte record (the slot keeps its sample data), 'O' count + order bytes,
//   'P' number + u16 byte count L + L bytes of packed pattern, 0 with an argument: filler.
// Packed pattern: 64 rows, each a run of entries ended by a 0 byte. An entry is a byte
// `what` (bits 0-4 voice, bit 5 note + instrument follow, bit 6 volume, bit 7 command +
// parameter).
#pragma once
#include <cstdint>

constexpr int instrument_count = 64;
constexpr int order_list_size = 128;
constexpr int pattern_count = 128;
constexpr int pattern_rows = 64;
constexpr uint32_t instrument_record_size = 36;
// The periods the player keeps to. The smallest is that of the note table's highest note,
// B of octave 8 (14496 >> 8): a slide up or a vibrato on any note stays on its pitch or
// above it. (Mended: the floor of 344 lay below notes of octave 6 and up, and a slide or
// vibrato there dropped the pitch by an octave and more.) The largest is C of octave 0.
constexpr uint16_t period_min = 14496 >> 8;
constexpr uint16_t period_max = 27392;

// fx_flags bits: what the row's command goes on doing on the later ticks of the row.
constexpr uint8_t fx_vol_slide = 1;
constexpr uint8_t fx_porta_down = 2;
constexpr uint8_t fx_porta_up = 4;
constexpr uint8_t fx_vibrato = 8;
constexpr uint8_t fx_tone_porta = 32;

struct Instrument {
  uint32_t length;  // sample bytes
  uint32_t loop_start;
  uint32_t loop_end;    // loop end - loop start below 3: no loop
  const uint8_t* data;  // the sample data in the module image, nullptr: none yet
  uint32_t data_size;   // bytes there really are at data (an 'F' chunk can claim more)
  uint16_t c4_rate;     // samples per second at note C of octave 4
  uint8_t volume;       // default volume 0..64
};

struct Pattern {
  const uint8_t* data;  // nullptr: no such pattern (it plays as empty rows)
  uint16_t size;
};

struct PlayerState {
  Instrument instruments[instrument_count];  // kept between modules
  uint32_t freq_factor[instrument_count];
  uint8_t order_list[order_list_size];  // 0..127 patterns, 0xFE / 0xFF end
  Pattern pattern_table[pattern_count];
  uint8_t tempo;
  uint8_t speed;  // ticks per row
  uint8_t tick_counter;
  uint16_t samples_per_tick;
  uint8_t row_index;
  uint16_t order_pos;
  const uint8_t* pattern_cursor;  // nullptr: nothing to read
  const uint8_t* pattern_end;
};

extern PlayerState player;
extern const uint16_t period_table[12];  // octave 0, C to B
extern const uint8_t sine_table[32];

// Everything to its start: no instruments, empty order list, tempo 132, speed 6 (mix_init).
void player_reset();

// Takes a module image of size bytes: true when it was read up to its end word. The order
// list and the patterns are reset first; a rejected module leaves what was read before
// the fault. Instruments and the tempo and speed not named by the module carry over.
bool mod_load(const uint8_t* image, uint32_t size);
// Starts playback from order position 0: clears all 16 voices and mixes the block queued
// next with the new song at once.
void mod_start();
// Both for a caller that already holds mix_mutex.
bool mod_load_unlocked(const uint8_t* image, uint32_t size);
void mod_start_unlocked();
// No song: the music voices fall silent and the order list is empty until the next song
// starts. Effects play on. The caller holds mix_mutex.
void mod_silence_unlocked();

// Called by the mixer (under mix_mutex) at the start of each player tick.
void mod_next_row();
void mod_row();
void mod_tick(int voice);
