// The instruments of TQ_NOISE.NRM. Drums are noise and swept sines through filters;
// pitched instruments are sums of partials with envelopes, rendered at the rate their
// tuning asks for. Looped ones hold whole periods of every partial in their loop (detuned
// copies differ by whole cycles over the loop), so the loop joins without a click.
// Noise and phases come from fixed seeds: every build makes the same bytes.
#include "library.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace {

constexpr double peak = 0.85;  // every sample's largest excursion, of full scale
constexpr double two_pi = 2 * synth_pi;

// Builds the sample and the record shared by drums and pitched instruments; the record's length is
// the sample count after to_samples, and the loop bounds are stored as given, so a loop of 0 to 0
// is what drums and the decaying instruments carry.
MusicInstrument make(const char* name, const Tuning& t, Wave& w, int loop_start, int loop_end,
                     uint8_t volume) {
  MusicInstrument in;
  in.sample = to_samples(w, peak);
  in.record.name = name;
  in.record.length = static_cast<uint32_t>(in.sample.size());
  in.record.loop_start = static_cast<uint32_t>(loop_start);
  in.record.loop_end = static_cast<uint32_t>(loop_end);
  in.record.c4_rate = t.c4_rate;
  in.record.volume = volume;
  return in;
}

MusicInstrument drum(const char* name, const Tuning& t, Wave& w, uint8_t volume) {
  return make(name, t, w, 0, 0, volume);
}

// Adds what only tunable instruments carry: the octave range they are played over and the tuning's
// worst_cents, both taken as given.
MusicInstrument pitched(const char* name, const Tuning& t, Wave& w, int loop_start, int loop_end,
                        uint8_t volume, int low, int high) {
  MusicInstrument in = make(name, t, w, loop_start, loop_end, volume);
  in.pitched = true;
  in.low_octave = low;
  in.high_octave = high;
  in.worst_cents = t.worst_cents;
  return in;
}

// Six square waves at unrelated frequencies: the metal of hats and cymbals.
double metal(double t, double scale) {
  // The sum of six ±1 squares divided by 6 stays within -1..1; scale moves every frequency
  // together, so crash's 1.6 turns 317 Hz into 507.2 Hz.
  static const double freqs[] = {317, 465, 541, 676, 813, 1045};
  double s = 0;
  for (double f : freqs) s += std::sin(two_pi * f * scale * t) >= 0 ? 1 : -1;
  return s / 6;
}

// A fixed phase for partial k of copy c, spread over the circle.
double phase_of(int c, int k) {
  // A xorshift of a value mixed from c and k; for example c = 0, k = 0 gives x = 1, which becomes
  // 270369 after the three shifts, so the phase is 2π times 0.369.
  uint32_t x = uint32_t(c * 7919 + k * 104729 + 1);
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  // x % 1000 keeps the phase in 0 to 2π·0.999, in steps of a thousandth of a turn.
  return two_pi * (x % 1000) / 1000.0;
}

MusicInstrument kick() {
  Tuning t = tune_unpitched(22050);
  // 0.36 s at 22050 Hz is 7938 samples.
  int n = int(0.36 * t.rate);
  Wave w(n);
  Noise noise{0x2545F491u};
  Svf click{t.rate};
  double phase = 0;
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    // The pitch falls from 161 Hz at the hit towards 46 Hz; the phase is summed step by step so
    // the changing frequency never makes the sine jump.
    phase += two_pi * (46 + 115 * std::exp(-s / 0.03)) / t.rate;
    click.step(noise.next(), 3000, 0.7);
    // The filtered click lasts only a few milliseconds against the tone's 0.16 s decay.
    w[i] = rise(s / 0.001) *
           (std::sin(phase) * std::exp(-s / 0.16) + 0.5 * click.low * std::exp(-s / 0.004));
  }
  fade_out(w, int(0.02 * t.rate));
  return drum("kick", t, w, 60);
}

MusicInstrument snare() {
  Tuning t = tune_unpitched(22050);
  int n = int(0.3 * t.rate);
  Wave w(n);
  Noise noise{0x68E31DA4u};
  Svf hp{t.rate};
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    double body = std::sin(two_pi * 185 * s) * std::exp(-s / 0.05) +
                  0.5 * std::sin(two_pi * 330 * s) * std::exp(-s / 0.03);
    hp.step(noise.next(), 1800, 0.7);
    // A 185 Hz and a 330 Hz body under high-passed noise that outlasts it (0.09 s against 0.05 s).
    w[i] = rise(s / 0.0005) * (0.7 * body + 0.9 * hp.high * std::exp(-s / 0.09));
  }
  fade_out(w, int(0.03 * t.rate));
  return drum("snare", t, w, 52);
}

Wave hat_wave(const Tuning& t, double seconds, double decay) {
  int n = int(seconds * t.rate);
  Wave w(n);
  Noise noise{0xB5297A4Du};
  Svf band{t.rate}, hp{t.rate};
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    // Metal and noise go through a band filter at 8500 Hz, then a high-pass at 6500 Hz, so only
    // the bright part is kept.
    band.step(metal(s, 1.0) + 0.6 * noise.next(), 8500, 1.2);
    hp.step(band.band, 6500, 0.7);
    w[i] = rise(s / 0.0004) * hp.high * std::exp(-s / decay);
  }
  // The last 15% of the length fades out, whatever the length.
  fade_out(w, int(seconds * 0.15 * t.rate));
  return w;
}

MusicInstrument hat() {
  // The closed hat is rendered at 44100 Hz and lasts 0.08 s, 3528 samples; the open one uses 32000
  // Hz for 0.4 s.
  Tuning t = tune_unpitched(44100);
  Wave w = hat_wave(t, 0.08, 0.018);
  return drum("hat", t, w, 36);
}

MusicInstrument openhat() {
  Tuning t = tune_unpitched(32000);
  Wave w = hat_wave(t, 0.4, 0.15);
  return drum("openhat", t, w, 36);
}

MusicInstrument clap() {
  Tuning t = tune_unpitched(22050);
  int n = int(0.3 * t.rate);
  Wave w(n);
  Noise noise{0x1B56C4E9u};
  Svf band{t.rate};
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    double env = 0;
    // Three 9 ms bursts start at 0, 9 and 18 ms, each decaying with 3 ms; max keeps the loudest,
    // so any overlap never adds up.
    for (int k = 0; k < 3; k++) {
      double d = s - k * 0.009;
      if (d >= 0 && d < 0.009) env = std::max(env, std::exp(-d / 0.003));
    }
    // From 27 ms, after the bursts, a longer 0.11 s tail takes over.
    if (s >= 0.027) env = std::max(env, std::exp(-(s - 0.027) / 0.11));
    band.step(noise.next(), 1200, 1.4);
    w[i] = rise(s / 0.0005) * band.band * env;
  }
  fade_out(w, int(0.04 * t.rate));
  return drum("clap", t, w, 46);
}

MusicInstrument tom() {
  Tuning t = tune_unpitched(22050);
  int n = int(0.5 * t.rate);
  Wave w(n);
  Noise noise{0x7F4A7C15u};
  Svf lp{t.rate};
  double phase = 0;
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    phase += two_pi * (95 + 60 * std::exp(-s / 0.08)) / t.rate;
    lp.step(noise.next(), 2000, 0.7);
    w[i] = rise(s / 0.001) *
           (std::sin(phase) * std::exp(-s / 0.22) + 0.3 * lp.low * std::exp(-s / 0.01));
  }
  fade_out(w, int(0.05 * t.rate));
  return drum("tom", t, w, 52);
}

MusicInstrument crash() {
  Tuning t = tune_unpitched(22050);
  int n = int(1.1 * t.rate);
  Wave w(n);
  Noise noise{0x3C6EF372u};
  Svf hp{t.rate}, band{t.rate};
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    // Noise is mixed with metal scaled by 1.6, then split into a high-passed and a band-passed
    // part.
    double src = 0.8 * noise.next() + 0.6 * metal(s, 1.6);
    hp.step(src, 3000, 0.7);
    band.step(src, 6000, 0.8);
    w[i] = rise(s / 0.001) * (hp.high + 0.5 * band.band) *
           (0.6 * std::exp(-s / 0.08) + 0.4 * std::exp(-s / 0.6));
  }
  fade_out(w, int(0.3 * t.rate));
  return drum("crash", t, w, 40);
}

// Rain on glass: a tick of bright noise and a few small drops ringing high.
MusicInstrument rain() {
  Tuning t = tune_unpitched(22050);
  int n = int(0.25 * t.rate);
  Wave w(n);
  Noise noise{0x510E527Fu};
  Svf hp{t.rate};
  struct Drop {
    double at, hz, gain;
  };
  const Drop drops[] = {
      {0.0, 3100, 1.0}, {0.035, 4300, 0.6}, {0.08, 2600, 0.4}, {0.13, 3700, 0.25}};
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    hp.step(noise.next(), 2500, 0.7);
    double v = 0.8 * hp.high * rise(s / 0.0005) * std::exp(-s / 0.012);
    for (const Drop& d : drops) {
      double x = s - d.at;
      // Each drop starts at its own time and rings at its own pitch; before its start it adds
      // nothing.
      if (x >= 0)
        v += d.gain * rise(x / 0.0005) * std::sin(two_pi * d.hz * x) * std::exp(-x / 0.015);
    }
    w[i] = v;
  }
  fade_out(w, int(0.03 * t.rate));
  // The record is named "noise", so music_instrument_slot finds this instrument by that name.
  return drum("noise", t, w, 36);
}

// --- pitched, looped ----------------------------------------------------------------------

MusicInstrument bass() {
  Tuning t = tune_pitched(1, 3, 56000, 65535);
  LoopPlan p = plan_loop(t, 0.12, 0.03);
  Wave w(p.attack + p.loop);
  for (int i = 0; i < int(w.size()); i++) {
    // left runs from 1 at the first sample to 0 at the end of the attack and stays 0 through the
    // loop, so every term that depends on it is silent inside the loop.
    double left = i < p.attack ? 1 - double(i) / p.attack : 0;  // the attack still to go
    double v = 0;
    for (int h = 1; h <= 14; h++) {
      // Harmonics above the first get an extra 0.9/h^0.9 times left cubed, bright at the attack;
      // in the loop only the 1/h^1.8 spectrum remains.
      double amp = 1 / std::pow(h, 1.8) + (h > 1 ? 0.9 / std::pow(h, 0.9) * left * left * left : 0);
      v += amp * partial(i, h * p.cps, 0);
    }
    // The level falls from 1 to 0.75 over the attack and holds there through the loop.
    w[i] = v * rise(i / (0.004 * t.rate)) * (0.75 + 0.25 * left * left);
  }
  return pitched("bass", t, w, p.attack, p.attack + p.loop, 56, 1, 3);
}

MusicInstrument acid() {
  Tuning t = tune_pitched(1, 3, 56000, 65535);
  LoopPlan p = plan_loop(t, 0.3, 0.03);
  Wave w(p.attack + p.loop);
  for (int i = 0; i < int(w.size()); i++) {
    double left = i < p.attack ? 1 - double(i) / p.attack : 0;
    // The cut-off starts at 14.5 harmonics and falls to 2.5 at the end of the attack, where it
    // stays for the loop.
    double fc = 2.5 + 12 * left * left;  // the cut-off in harmonics, sweeping down
    double v = 0;
    for (int h = 1; h <= 40; h++)
      v += (h % 2 ? 1.0 : -1.0) / h * lowpass_gain(h, fc, 4.0) * partial(i, h * p.cps, 0);
    w[i] = v * rise(i / (0.002 * t.rate));
  }
  return pitched("acid", t, w, p.attack, p.attack + p.loop, 48, 1, 3);
}

MusicInstrument pad() {
  Tuning t = tune_pitched(2, 5, 34000, 40000);
  LoopPlan p = plan_loop(t, 0.25, 0.75);
  Wave w(p.attack + p.loop);
  for (int i = 0; i < int(w.size()); i++) {
    // breath makes one whole turn per p.loop samples, so its value at the loop's start and end is
    // the same.
    double breath = two_pi * double(i) / p.loop;  // one slow breath per loop
    double v = 0;
    for (int c = -1; c <= 1; c++) {
      for (int h = 1; h <= 10; h++) {
        double amp = 1 / std::pow(h, 1.4) * (h > 5 ? std::exp(-(h - 5) * 0.5) : 1);
        if (h >= 3) amp *= 1 + 0.4 * std::sin(breath + 1.0);
        // Copy c of harmonic h runs h·cycles + c whole turns over the loop's length, so the three
        // copies beat without breaking the loop's join.
        v += amp * partial(i, double(h * p.cycles + c) / p.loop, phase_of(c + 1, h));
      }
    }
    w[i] = v * rise(double(i) / p.attack) * (1 + 0.15 * std::sin(breath));
  }
  return pitched("pad", t, w, p.attack, p.attack + p.loop, 40, 2, 5);
}

MusicInstrument strings() {
  Tuning t = tune_pitched(2, 5, 50000, 62000);
  LoopPlan p = plan_loop(t, 0.2, 0.4);
  Wave w(p.attack + p.loop);
  for (int i = 0; i < int(w.size()); i++) {
    double a = rise(double(i) / p.attack);
    double v = 0;
    for (int c = -1; c <= 1; c++) {
      for (int h = 1; h <= 24; h++) {
        // The harmonics fall as 1/h and roll off past the 7th; for example h = 14 has 1/14 divided
        // by 5.
        double amp = 1.0 / h / (1 + (h / 7.0) * (h / 7.0));
        if (h >= 4) amp *= a;  // the bow brightens the tone as it bites
        v += amp * partial(i, double(h * p.cycles + c) / p.loop, phase_of(c + 5, h));
      }
    }
    w[i] = v * a;
  }
  return pitched("strings", t, w, p.attack, p.attack + p.loop, 44, 2, 5);
}

MusicInstrument lead() {
  Tuning t = tune_pitched(3, 6, 26000, 32767);
  LoopPlan p = plan_loop(t, 0.02, 0.8);
  Wave w(p.attack + p.loop);
  for (int i = 0; i < int(w.size()); i++) {
    double v = 0;
    for (int c = -1; c <= 1; c += 2)  // two saws a cycle apart either side of the pitch
      for (int h = 1; h <= 30; h++)
        v += (1.0 / h) * partial(i, double(h * p.cycles + c) / p.loop, c * 0.7 * h);
    w[i] = v * rise(double(i) / p.attack);
  }
  return pitched("lead", t, w, p.attack, p.attack + p.loop, 44, 3, 6);
}

MusicInstrument organ() {
  Tuning t = tune_pitched(2, 6, 26000, 32767);
  LoopPlan p = plan_loop(t, 0.015, 0.03);
  Wave w(p.attack + p.loop);
  struct Bar {
    int h;
    double amp;
  };
  // Harmonics 1, 2, 3, 4, 6 and 8 at fixed levels; the tone itself never changes, only its first
  // few milliseconds rise.
  const Bar bars[] = {{1, 1.0}, {2, 0.8}, {3, 0.6}, {4, 0.5}, {6, 0.3}, {8, 0.3}};
  Noise noise{0x9B05688Cu};
  for (int i = 0; i < int(w.size()); i++) {
    double v = 0;
    for (const Bar& b : bars) v += b.amp * partial(i, b.h * p.cps, 0);
    double click =
        i < p.attack ? 0.25 * noise.next() * rise(i / (0.001 * t.rate)) * (1 - double(i) / p.attack)
                     : 0;
    w[i] = v * rise(i / (0.003 * t.rate)) + click;
  }
  return pitched("organ", t, w, p.attack, p.attack + p.loop, 40, 2, 6);
}

// --- pitched, decaying ----------------------------------------------------------------------

MusicInstrument pluck() {
  Tuning t = tune_pitched(2, 6, 26000, 32767);
  int n = int(0.7 * t.rate);
  Wave w(n);
  double cps = 1 / t.cycle;
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    double v = 0;
    for (int h = 1; h <= 30; h++) {
      // |sin(π·h·0.18)| shapes the spectrum: h = 1 keeps 0.536, h = 5 keeps 0.309 before the 1/h.
      double amp = std::fabs(std::sin(synth_pi * h * 0.18)) / h;
      // Higher harmonics die faster: the time constant is 0.35 s for h = 1 and about 0.036 s for h
      // = 30.
      v += amp * std::exp(-s * (1 + 0.3 * (h - 1)) / 0.35) * partial(i, h * cps, 0);
    }
    w[i] = v * rise(s / 0.001);
  }
  fade_out(w, int(0.04 * t.rate));
  return pitched("pluck", t, w, 0, 0, 48, 2, 6);
}

MusicInstrument piano() {
  Tuning t = tune_pitched(2, 6, 38000, 44000);
  int n = int(1.0 * t.rate);
  Wave w(n);
  double cps = 1 / t.cycle;
  const double stiffness = 0.0002;  // the strings' inharmonicity
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    double v = 0;
    for (int string = -1; string <= 1; string += 2) {
      for (int h = 1; h <= 20; h++) {
        // Stiffness makes upper harmonics sharp, 20 about 3.9% above 20 times the fundamental; the
        // two strings are ±0.04% apart.
        double f = h * cps * std::sqrt(1 + stiffness * h * h) * (1 + string * 0.0004);
        double amp = 1 / std::pow(h, 1.2) * (h <= 2 ? 1 : std::exp(-(h - 2) * 0.12));
        double env =
            0.6 * std::exp(-s * (1 + 0.15 * h) / 0.25) + 0.4 * std::exp(-s * (1 + 0.1 * h) / 1.5);
        v += amp * env * partial(i, f, phase_of(string + 9, h));
      }
    }
    w[i] = v * rise(s / 0.002);
  }
  fade_out(w, int(0.1 * t.rate));
  return pitched("piano", t, w, 0, 0, 52, 2, 6);
}

MusicInstrument bell() {
  Tuning t = tune_pitched(4, 7, 26000, 32767);
  int n = int(0.8 * t.rate);
  Wave w(n);
  double cps = 1 / t.cycle;
  struct Partial {
    double ratio, amp, decay;
  };
  // Ratios 4.2, 5.4 and 6.8 are not whole numbers, which makes the tone a bell's; each partial has
  // its own decay.
  const Partial partials[] = {{1, 1.0, 1.0},    {2, 0.6, 0.6},    {3, 0.35, 0.4},
                              {4.2, 0.3, 0.25}, {5.4, 0.2, 0.15}, {6.8, 0.12, 0.1}};
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    double v = 0;
    for (const Partial& p : partials)
      v += p.amp * std::exp(-s / p.decay) * partial(i, p.ratio * cps, 0);
    w[i] = v * rise(s / 0.002);
  }
  fade_out(w, int(0.08 * t.rate));
  return pitched("bell", t, w, 0, 0, 44, 4, 7);
}

// A C minor chord (C, Eb, G, C above) of slightly detuned saws, bright at the hit.
MusicInstrument stab() {
  Tuning t = tune_pitched(3, 5, 26000, 32767);
  int n = int(0.45 * t.rate);
  Wave w(n);
  double cps = 1 / t.cycle;
  // Ratios 1, 2^(3/12) ≈ 1.189, 2^(7/12) ≈ 1.498 and 2.
  const double notes[] = {1.0, std::exp2(3 / 12.0), std::exp2(7 / 12.0), 2.0};
  for (int i = 0; i < n; i++) {
    double s = i / t.rate;
    // The cut-off falls from 15 harmonics at the hit towards 3 with a 0.06 s time constant.
    double bright = 3 + 12 * std::exp(-s / 0.06);  // cut-off in harmonics
    double v = 0;
    for (double r : notes)
      for (int c = -1; c <= 1; c += 2)
        for (int h = 1; h <= 12; h++)
          v += lowpass_gain(h, bright, 0.8) / h * partial(i, h * r * cps * (1 + c * 0.002), 0);
    w[i] = v * rise(s / 0.003) * std::exp(-s / 0.15);
  }
  fade_out(w, int(0.05 * t.rate));
  return pitched("stab", t, w, 0, 0, 44, 3, 5);
}

std::vector<MusicInstrument> make_library() {
  // The order here is the slot order: the index of each instrument is its slot in
  // music_instrument_slot and its number in the module's instrument chunks.
  return {kick(), snare(),   hat(),  openhat(), clap(),  tom(),  crash(), bass(),  acid(),
          pad(),  strings(), lead(), pluck(),   piano(), bell(), stab(),  organ(), rain()};
}

}  // namespace

const std::vector<MusicInstrument>& music_library() {
  // Built once on the first call and kept for the program's life; every later call returns the
  // same vector.
  static const std::vector<MusicInstrument> library = make_library();
  return library;
}

// A linear search over the record names; the first match wins and a name not in the library gives
// -1.
int music_instrument_slot(const std::string& name) {
  const std::vector<MusicInstrument>& lib = music_library();
  for (int i = 0; i < int(lib.size()); i++)
    if (lib[i].record.name == name) return i;
  return -1;
}

std::vector<uint8_t> music_library_module() {
  std::vector<uint8_t> m;
  // nrm_begin comes first and nrm_end last; the chunks are written between them in this order.
  nrm_begin(m);
  nrm_chunk(m, 'B', 125);
  nrm_chunk(m, 'S', 6);
  const std::vector<MusicInstrument>& lib = music_library();
  for (int i = 0; i < int(lib.size()); i++)
    nrm_instrument_chunk(m, i, lib[i].record, &lib[i].sample);
  nrm_order_chunk(m, {0});
  // The order list holds only pattern 0, and that pattern is nrm_rows zero bytes.
  nrm_pattern_chunk(m, 0, std::vector<uint8_t>(nrm_rows, 0));
  nrm_end(m);
  return m;
}
