// The five sound effects: raw unsigned 8-bit mono at 22050 samples a second, 128 the zero
// level, no header of any kind (the ".WAV" ones too). Each is exactly as long as the byte
// count the game plays it with, fades in from silence and ends in a stretch of silence, so
// neither end clicks. Peaks stay well inside 0..255: the mixer adds voices and clips hard.
// Noise comes from fixed seeds, so every build makes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../music/synth.h"
#include "art.h"

namespace {

constexpr double rate = 22050;
constexpr double pi = synth_pi;
constexpr int silent_tail = 220;  // the last 10 ms of every effect are the zero level

// From a to b as t goes 0..1, evenly in pitch.
double sweep(double a, double b, double t) {
  return a * std::pow(b / a, t);
}

// The charge: a tone and a band of noise sweeping up four octaves, swelling as they go.
Wave whoosh(int n) {
  Wave w(n);
  Noise noise{0x9E3779B9u};
  Svf band{rate};
  double phase = 0;
  for (int i = 0; i < n; i++) {
    double t = double(i) / n;
    double f = sweep(110, 1760, t);
    phase += 2 * pi * f / rate;
    double tone = 0.55 * std::sin(phase) + 0.2 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    band.step(noise.next(), f * 2.5, 2.0);
    double swell = 0.35 + 0.65 * t;
    w[i] = swell * (tone + 0.9 * band.band);
  }
  return w;
}

// The clock: two high partials and a grain of noise, gone within 30 ms.
Wave tick(int n) {
  Wave w(n);
  Noise noise{0x1234567u};
  for (int i = 0; i < n; i++) {
    double t = i / rate;
    w[i] = 0.7 * std::exp(-t / 0.004) * std::sin(2 * pi * 2400 * t) +
           0.4 * std::exp(-t / 0.002) * std::sin(2 * pi * 4100 * t) +
           0.5 * std::exp(-t / 0.0008) * noise.next();
  }
  return w;
}

// One bell strike: a few partials, the higher ones dying sooner, none above 10 kHz.
void bell(Wave& w, double start, double f, double gain) {
  struct Partial {
    double ratio, amp, decay;
  };
  const Partial partials[] = {
      {1.0, 1.0, 0.30},   {2.0, 0.55, 0.18},  {3.0, 0.35, 0.12},
      {4.16, 0.25, 0.07}, {5.43, 0.15, 0.05},
  };
  for (int i = int(start * rate); i < int(w.size()); i++) {
    double t = i / rate - start;
    for (const Partial& p : partials) {
      if (f * p.ratio > 10000) continue;
      w[i] += gain * p.amp * std::exp(-t / p.decay) * std::sin(2 * pi * f * p.ratio * t);
    }
  }
}

// The exit: two bright strikes a fifth apart.
Wave chime(int n) {
  Wave w(n, 0.0);
  bell(w, 0.0, 1318.5, 1.0);   // E6
  bell(w, 0.07, 1975.5, 0.8);  // B6
  return w;
}

// A square-ish note (odd harmonics up to the seventh) with a short attack, dying away over
// `release` seconds at its end.
void note(Wave& w, double start, double length, double release, double f) {
  int first = int(start * rate), last = std::min(int((start + length) * rate), int(w.size()));
  for (int i = first; i < last; i++) {
    double t = i / rate - start;
    double env =
        rise(t / 0.003) * rise((length - t) / release) * (0.65 + 0.35 * std::exp(-t / 0.04));
    double s = 0;
    for (int h = 1; h <= 7; h += 2) s += std::sin(2 * pi * f * h * t) / h;
    w[i] += env * s;
  }
}

// The extra life: C, E, G and a held high C.
Wave jingle(int n) {
  Wave w(n, 0.0);
  const double notes[] = {523.25, 659.25, 783.99};
  for (int i = 0; i < 3; i++) note(w, 0.09 * i, 0.085, 0.012, notes[i]);
  note(w, 0.27, 0.20, 0.1, 1046.5);
  return w;
}

// The death: noise held at a falling rate (ever coarser grit) over a falling buzz.
Wave crunch(int n) {
  Wave w(n);
  Noise noise{0xC0FFEEu};
  Svf low_pass{rate};
  double held = 0, hold = 1, phase = 0;
  for (int i = 0; i < n; i++) {
    double t = double(i) / n;
    hold += sweep(6000, 250, t) / rate;
    if (hold >= 1) {
      hold -= 1;
      held = noise.next();
    }
    phase += sweep(320, 45, t) / rate;
    double buzz = phase - std::floor(phase) < 0.5 ? 0.5 : -0.5;
    low_pass.step(held + buzz, sweep(5000, 300, t), 0.8);
    double env = rise(i / (rate * 0.004)) * (0.35 + 0.65 * std::exp(-3.0 * t));
    w[i] = env * low_pass.low;
  }
  return w;
}

// Into bytes: driven into a soft limit by `drive` (above 1 it thickens the sound), faded in
// over the first 2 ms and out over `fade` seconds before the silent tail, and scaled so the
// loudest sample lies `peak` from the zero level.
std::vector<uint8_t> to_pcm(Wave w, int peak, double drive, double fade) {
  int n = static_cast<int>(w.size());
  double loudest = 0;
  for (double v : w) loudest = std::max(loudest, std::fabs(v));
  if (drive > 1 && loudest > 0)
    for (double& v : w) v = std::tanh(drive * v / loudest);
  int end = n - silent_tail;
  int fade_n = static_cast<int>(fade * rate);
  for (int i = 0; i < n; i++) {
    double g = rise(i / (rate * 0.002));
    if (i >= end)
      g = 0;
    else if (i >= end - fade_n)
      g *= rise(double(end - i) / fade_n);
    w[i] *= g;
  }
  double max = 0;
  for (double v : w) max = std::max(max, std::fabs(v));
  std::vector<uint8_t> out(n);
  for (int i = 0; i < n; i++)
    out[i] = static_cast<uint8_t>(std::lround(128 + (max > 0 ? w[i] / max * peak : 0)));
  return out;
}

}  // namespace

bool art_effects(DataSet& set) {
  // Each as long as the byte count the game plays it with.
  set.add("BOOST3.WAV", to_pcm(whoosh(22100), 100, 2.5, 0.12));
  set.add("TICK.PCM", to_pcm(tick(2205), 80, 1, 0.02));
  set.add("EXIT.PCM", to_pcm(chime(11025), 100, 1, 0.06));
  set.add("XTRALIFE.PCM", to_pcm(jingle(11025), 96, 1, 0.02));
  set.add("WDEATH2.WAV", to_pcm(crunch(11438), 100, 2, 0.06));
  return true;
}
