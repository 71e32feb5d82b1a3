// The NRM module as the workshop writes it: magic, chunks, the 36-byte instrument record,
// packed patterns, and the player's pitch arithmetic the instruments are tuned against.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int nrm_record_size = 36;
constexpr int nrm_rows = 64;            // rows in every pattern
constexpr int nrm_max_patterns = 128;   // pattern numbers 0..127
constexpr int nrm_max_order = 127;      // order entries; one more would leave no end mark
constexpr int nrm_music_voices = 14;    // voices 0..13 play music
constexpr int nrm_name_size = 14;       // record bytes 18..31 carry the instrument's name
constexpr uint8_t nrm_note_cut = 0xFE;  // note byte: the voice falls silent
constexpr int nrm_output_rate = 44100;

// The 'what' byte of a pattern entry.
constexpr uint8_t nrm_has_note = 0x20;     // note and instrument bytes follow
constexpr uint8_t nrm_has_volume = 0x40;   // a volume byte follows
constexpr uint8_t nrm_has_command = 0x80;  // command and parameter bytes follow

// One instrument record: sample length, loop, tuning, default volume, and a name for tools.
struct NrmInstrument {
  uint32_t length = 0;
  uint32_t loop_start = 0;
  uint32_t loop_end = 0;  // loop_end - loop_start below 3: the sample does not loop
  uint16_t c4_rate = 0;   // samples a second when played at C4
  uint8_t volume = 64;    // 0..64
  std::string name;       // up to 14 characters
};

// The 36 bytes of a record (the sample data reference left zero).
std::vector<uint8_t> nrm_record(const NrmInstrument& in);
// Reads a record back (name included); `p` points at 36 bytes.
NrmInstrument nrm_read_record(const uint8_t* p);

// A module under construction: append chunks in order, then `nrm_end`.
void nrm_begin(std::vector<uint8_t>& m);
void nrm_chunk(std::vector<uint8_t>& m, char kind, uint8_t argument);
void nrm_instrument_chunk(std::vector<uint8_t>& m, int slot, const NrmInstrument& in,
                          const std::vector<uint8_t>* sample);  // 'I' with data, 'F' without
void nrm_order_chunk(std::vector<uint8_t>& m, const std::vector<uint8_t>& order);
void nrm_pattern_chunk(std::vector<uint8_t>& m, int number, const std::vector<uint8_t>& packed);
void nrm_end(std::vector<uint8_t>& m);

// The player's arithmetic. Period of a note (octave 0..8, semitone 0..11).
uint16_t nrm_period(int octave, int semitone);
// The rate factor a voice gets from an instrument: c4_rate * 54784 / (44100 / 8).
uint32_t nrm_freq_factor(uint16_t c4_rate);
// The 8.8 fixed-point step through the sample for a period.
uint16_t nrm_step(uint32_t freq_factor, uint16_t period);
// The frequency in hertz that a note sounds at, for a sample whose fundamental takes
// `samples_per_cycle` samples.
double nrm_note_hz(uint16_t c4_rate, int octave, int semitone, double samples_per_cycle);
// Equal-tempered frequency of a note, A4 = 440 Hz.
double nrm_ideal_hz(int octave, int semitone);
