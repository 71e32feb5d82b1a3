/*
 * Writes and reads NRM modules in little-endian byte order and reproduces the player's integer
 * pitch arithmetic. A module is built by `nrm_begin`, then chunks that each start with a kind byte
 * and an argument byte, then `nrm_end`. Instrument records are always 36 bytes: three 32-bit
 * fields, a zero 32-bit field, the 16-bit `c4_rate`, 14 name bytes, the volume and three zero
 * bytes. The pitch helpers give the step the player takes through a sample, so `nrm_note_hz` can
 * be compared with `nrm_ideal_hz`.
 */
#include "nrm.h"

#include <cmath>

namespace {

// Periods of the twelve semitones at octave 0; `nrm_period` halves them once per octave.
const uint16_t period_table[12] = {27392, 25856, 24384, 23040, 21696, 20480,
                                   19328, 18240, 17216, 16256, 15360, 14496};

void put16(std::vector<uint8_t>& m, uint32_t v) {
  m.push_back(static_cast<uint8_t>(v));
  m.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& m, uint32_t v) {
  // Low half first, so the four bytes come out least significant first.
  put16(m, v & 0xFFFF);
  put16(m, v >> 16);
}
uint32_t get32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

std::vector<uint8_t> nrm_record(const NrmInstrument& in) {
  std::vector<uint8_t> r;
  put32(r, in.length);
  put32(r, in.loop_start);
  put32(r, in.loop_end);
  // Bytes 12..15 stay zero; `nrm_read_record` skips them.
  put32(r, 0);
  put16(r, in.c4_rate);
  // Short names are padded with zeros; longer names are cut at 14 bytes with no terminator.
  for (int i = 0; i < nrm_name_size; i++)
    r.push_back(i < int(in.name.size()) ? static_cast<uint8_t>(in.name[i]) : 0);
  r.push_back(in.volume);
  r.insert(r.end(), 3, 0);
  return r;
}

NrmInstrument nrm_read_record(const uint8_t* p) {
  NrmInstrument in;
  in.length = get32(p);
  in.loop_start = get32(p + 4);
  in.loop_end = get32(p + 8);
  in.c4_rate = static_cast<uint16_t>(p[16] | p[17] << 8);
  // The name ends at the first zero byte or after 14 bytes.
  for (int i = 0; i < nrm_name_size && p[18 + i]; i++) in.name += char(p[18 + i]);
  in.volume = p[32];
  return in;
}

void nrm_begin(std::vector<uint8_t>& m) {
  m.insert(m.end(), {'N', 'R', 'M', 0});
}

void nrm_chunk(std::vector<uint8_t>& m, char kind, uint8_t argument) {
  m.push_back(static_cast<uint8_t>(kind));
  m.push_back(argument);
}

void nrm_instrument_chunk(std::vector<uint8_t>& m, int slot, const NrmInstrument& in,
                          const std::vector<uint8_t>* sample) {
  nrm_chunk(m, sample ? 'I' : 'F', static_cast<uint8_t>(slot));
  std::vector<uint8_t> r = nrm_record(in);
  m.insert(m.end(), r.begin(), r.end());
  if (sample) m.insert(m.end(), sample->begin(), sample->end());
}

void nrm_order_chunk(std::vector<uint8_t>& m, const std::vector<uint8_t>& order) {
  nrm_chunk(m, 'O', static_cast<uint8_t>(order.size()));
  m.insert(m.end(), order.begin(), order.end());
}

void nrm_pattern_chunk(std::vector<uint8_t>& m, int number, const std::vector<uint8_t>& packed) {
  nrm_chunk(m, 'P', static_cast<uint8_t>(number));
  put16(m, static_cast<uint32_t>(packed.size()));
  m.insert(m.end(), packed.begin(), packed.end());
}

void nrm_end(std::vector<uint8_t>& m) {
  // A zero kind and argument pair marks the end.
  put16(m, 0);
}

uint16_t nrm_period(int octave, int semitone) {
  // Example: octave 4, semitone 0 gives 27392 >> 4 = 1712.
  return static_cast<uint16_t>(period_table[semitone] >> octave);
}

uint32_t nrm_freq_factor(uint16_t c4_rate) {
  // 44100 / 8 is 5512 in integer division. The product fits in 32 bits for any 16-bit rate: 65535
  // * 54784 is below 2^32. Example: c4_rate 5512 gives 54784.
  return uint32_t(c4_rate) * 54784u / (nrm_output_rate / 8);
}

uint16_t nrm_step(uint32_t freq_factor, uint16_t period) {
  return static_cast<uint16_t>(freq_factor / period);
}

double nrm_note_hz(uint16_t c4_rate, int octave, int semitone, double samples_per_cycle) {
  uint16_t step = nrm_step(nrm_freq_factor(c4_rate), nrm_period(octave, semitone));
  // The step is 8.8 fixed point, so step / 256 samples are advanced per output sample. Example:
  // factor 54784 at C4 (period 1712) gives step 32, that is 0.125 * 44100 = 5512.5 samples a
  // second.
  return step / 256.0 * nrm_output_rate / samples_per_cycle;
}

double nrm_ideal_hz(int octave, int semitone) {
  // Note index 57 is octave 4, semitone 9 (4 * 12 + 9), which yields exactly 440 Hz.
  return 440.0 * std::pow(2.0, (octave * 12 + semitone - 57) / 12.0);
}
