/*
 * Implements the synth's helpers: xorshift noise, a trapezoidal state-variable filter, a
 * raised-cosine envelope, and a low-pass gain formula. tune_pitched searches for the c4_rate whose
 * notes best fit the player's fixed-point steps, and tune_unpitched measures a fixed c4_rate the
 * same way. plan_loop then turns a Tuning into attack and loop lengths that hold whole periods,
 * and to_samples turns the rendered Wave into 8-bit samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "nrm.h"

// A state of zero would stay zero; otherwise state / 2147483647.5 spans 0..2, which the
// subtraction moves to -1..1.
double Noise::next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state / 2147483647.5 - 1.0;
}

void Svf::step(double in, double cutoff, double q) {
  // The cut-off is clamped to 0.45 of the rate, below Nyquist, so the tan stays finite.
  double g = std::tan(synth_pi * std::min(cutoff, rate * 0.45) / rate);
  double k = 1.0 / q;
  double a1 = 1.0 / (1.0 + g * (g + k));
  double v3 = in - ic2;
  double v1 = a1 * ic1 + g * a1 * v3;
  double v2 = ic2 + g * v1;
  ic1 = 2 * v1 - ic1;
  ic2 = 2 * v2 - ic2;
  low = v2;
  band = v1;
  high = in - k * v1 - v2;
}

double rise(double x) {
  return x <= 0 ? 0 : x >= 1 ? 1 : 0.5 - 0.5 * std::cos(synth_pi * x);
}

double lowpass_gain(double f, double fc, double q) {
  double r = f / fc;
  return 1.0 / std::sqrt((1 - r * r) * (1 - r * r) + (r / q) * (r / q));
}

Tuning tune_pitched(int low_octave, int high_octave, int c4_min, int c4_max) {
  Tuning best{0, 0, 0, 1e9};
  // Tries every rate in the range. The centre of the spread of note deviations is clamped to
  // within two cents of C4's deviation. worst is the largest deviation left after that shift. The
  // strict comparison keeps the lowest rate when two rates tie.
  for (int c4 = c4_min; c4 <= c4_max; c4++) {
    uint32_t ff = nrm_freq_factor(static_cast<uint16_t>(c4));
    // The pitch of every note in cents against equal temperament, for a sample of one
    // sample a period; the real period moves them all by the same amount.
    auto cents = [&](int octave, int semitone) {
      double hz = nrm_step(ff, nrm_period(octave, semitone)) / 256.0 * nrm_output_rate;
      return 1200 * std::log2(hz / nrm_ideal_hz(octave, semitone));
    };
    double lo = 1e9, hi = -1e9;
    for (int o = low_octave; o <= high_octave; o++) {
      for (int s = 0; s < 12; s++) {
        double a = cents(o, s);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
      }
    }
    double at_c4 = cents(4, 0);
    double shift = std::clamp((lo + hi) / 2, at_c4 - 2, at_c4 + 2);
    double worst = std::max(hi - shift, shift - lo);
    if (worst < best.worst_cents - 1e-9) {
      best.c4_rate = static_cast<uint16_t>(c4);
      best.cycle = std::exp2(shift / 1200);
      best.worst_cents = worst;
    }
  }
  best.rate = best.cycle * synth_c4_hz;
  return best;
}

Tuning tune_unpitched(uint16_t c4_rate) {
  double rate = nrm_step(nrm_freq_factor(c4_rate), nrm_period(4, 0)) / 256.0 * nrm_output_rate;
  return {c4_rate, rate / synth_c4_hz, rate, 0};
}

LoopPlan plan_loop(const Tuning& t, double attack_seconds, double loop_seconds) {
  LoopPlan p;
  // Rounds to whole periods, at least one. For example, 0.1 s gives 26 cycles; with a cycle of 1.5
  // the loop is 39 samples and cps is 26/39.
  p.cycles = std::max(1, int(std::lround(loop_seconds * synth_c4_hz)));
  p.loop = int(std::lround(p.cycles * t.cycle));
  p.cps = double(p.cycles) / p.loop;
  p.attack = int(std::lround(attack_seconds * t.rate));
  return p;
}

double partial(int i, double cps, double phase) {
  return std::sin(2 * synth_pi * cps * i + phase);
}

std::vector<uint8_t> to_samples(const Wave& w, double peak) {
  // Starting at 1e-12 keeps a silent wave from dividing by zero.
  double top = 1e-12;
  for (double v : w) top = std::max(top, std::fabs(v));
  double scale = peak * 127 / top;
  std::vector<uint8_t> s(w.size());
  for (size_t i = 0; i < w.size(); i++) {
    long v = 128 + std::lround(w[i] * scale);
    // The clamp keeps samples in 1..255, symmetric about 128, so 0 never appears.
    s[i] = static_cast<uint8_t>(std::clamp(v, 1L, 255L));
  }
  return s;
}

void fade_out(Wave& w, int n) {
  int size = int(w.size());
  n = std::min(n, size);
  // The gain falls along 1 - rise((i + 1) / n), so the last sample becomes exactly 0.
  for (int i = 0; i < n; i++) w[size - n + i] *= 1 - rise(double(i + 1) / n);
}
