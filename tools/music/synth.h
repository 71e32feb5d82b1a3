// The synthesizer's small parts: noise, a filter, envelopes, the tuning of a sample to the
// player's pitch arithmetic, loops of whole periods, and the final 8-bit sample.
#pragma once
#include <cstdint>
#include <vector>

using Wave = std::vector<double>;

constexpr double synth_pi = 3.14159265358979323846;
constexpr double synth_c4_hz = 261.6255653005986;  // C4, equal temperament from A4 = 440

// A small deterministic noise source (xorshift), values in -1..1.
struct Noise {
  uint32_t state;
  double next();
};

// A state-variable filter at a fixed sample rate (trapezoidal form: stable at any cut-off).
struct Svf {
  double rate;
  double ic1 = 0, ic2 = 0;
  double low = 0, band = 0, high = 0;  // the outputs of the last step
  void step(double in, double cutoff, double q);
};

// 0 -> 1 over a raised cosine as x goes 0..1.
double rise(double x);
// Magnitude of a resonant two-pole low-pass at frequency f for cut-off fc and quality q.
double lowpass_gain(double f, double fc, double q);

// How a pitched sample meets the player: its c4_rate, the length of one period of its
// fundamental in samples, and the rate it is rendered at (cycle * C4), so that C4 sounds
// C4 and the notes of the range it is tuned for stay as close to pitch as the player's
// 8.8 steps allow.
struct Tuning {
  uint16_t c4_rate;
  double cycle;        // samples per period of the fundamental
  double rate;         // samples a second at C4
  double worst_cents;  // the largest deviation of any note of the range
};
// Picks the c4_rate in [c4_min, c4_max] whose notes of octaves low..high stray least from
// equal temperament, with C4 itself kept within two cents.
Tuning tune_pitched(int low_octave, int high_octave, int c4_min, int c4_max);
// A sample played at its own c4_rate: rendered at the rate the player steps through it.
Tuning tune_unpitched(uint16_t c4_rate);

// A looped tone: `attack` samples before the loop, then `loop` samples holding exactly
// `cycles` periods of the fundamental, so the loop joins without a click.
struct LoopPlan {
  int attack;
  int loop;
  int cycles;
  double cps;  // fundamental cycles per sample: cycles / loop
};
LoopPlan plan_loop(const Tuning& t, double attack_seconds, double loop_seconds);

// Sample i of a sine of `cps` cycles per sample starting at `phase`.
double partial(int i, double cps, double phase);

// Scales the wave so its largest excursion is `peak` (0..1 of full scale) and makes 8-bit
// unsigned samples of it, 128 the zero level.
std::vector<uint8_t> to_samples(const Wave& w, double peak);
// Lets the last `n` samples of a wave die away to silence.
void fade_out(Wave& w, int n);
