// The instrument library TQ_NOISE.NRM: its slots, records, loops and levels, the tuning of
// every pitched instrument measured from its own samples, and the game's player taking it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "../../tools/music/library.h"
#include "../../tools/music/render.h"
#include "../../tools/music/song.h"
#include "nrm_reader.h"
#include "sound/mixer.h"
#include "sound/player.h"

namespace {

const char* const names[music_library_slots] = {
    "kick", "snare",   "hat",  "openhat", "clap",  "tom",  "crash", "bass",  "acid",
    "pad",  "strings", "lead", "pluck",   "piano", "bell", "stab",  "organ", "noise"};
const std::set<std::string> looped = {"bass", "acid", "pad", "strings", "lead", "organ"};

constexpr double c4_hz = 261.6255653005986;

double cents(double hz, double want) {
  return 1200 * std::log2(hz / want);
}

// The pitch (cycles per sample) of s[from, from + n) near `guess`: the power-weighted mean
// of the frequencies within 3% of it that carry at least a twentieth of the strongest one,
// under a Hann window. Detuned copies of a tone count around their middle.
double pitch(const std::vector<double>& s, size_t from, size_t n, double guess) {
  std::vector<double> w(n);
  for (size_t i = 0; i < n; i++)
    w[i] = (0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n)) * s[from + i];
  const int steps = 160;
  std::vector<double> f(steps + 1), p(steps + 1);
  double top = 0;
  for (int k = 0; k <= steps; k++) {
    f[k] = guess * (0.97 + 0.06 * k / steps);
    std::complex<double> sum = 0, z = 1, turn = std::polar(1.0, -2 * std::numbers::pi * f[k]);
    for (size_t i = 0; i < n; i++, z *= turn) sum += w[i] * z;
    p[k] = std::norm(sum);
    top = std::max(top, p[k]);
  }
  double num = 0, den = 0;
  for (int k = 0; k <= steps; k++) {
    if (p[k] < top / 20) continue;
    num += f[k] * p[k];
    den += p[k];
  }
  return num / den;
}

// The sample as a voice plays it at one sample a step: through the loop when it has one.
std::vector<double> unrolled(const MusicInstrument& in, size_t n) {
  std::vector<double> s;
  const NrmInstrument& r = in.record;
  bool loops = r.loop_end - r.loop_start >= 3;
  size_t p = 0;
  while (s.size() < n) {
    if (loops && p >= r.loop_end) p -= r.loop_end - r.loop_start;
    if (p >= in.sample.size()) break;
    s.push_back(in.sample[p++] - 128.0);
  }
  return s;
}

TEST(MusicLibrary, SlotsCarryTheNotationsNames) {
  const std::vector<MusicInstrument>& lib = music_library();
  ASSERT_EQ(lib.size(), size_t(music_library_slots));
  for (int i = 0; i < music_library_slots; i++) {
    EXPECT_EQ(lib[i].record.name, names[i]);
    EXPECT_EQ(music_instrument_slot(names[i]), i);
  }
  EXPECT_EQ(music_instrument_slot("kazoo"), -1);
  EXPECT_EQ(music_instrument_slot(""), -1);
}

TEST(MusicLibrary, RecordsFitTheirSamples) {
  for (const MusicInstrument& in : music_library()) {
    const NrmInstrument& r = in.record;
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.length, in.sample.size());
    EXPECT_GT(r.length, 1000u);
    EXPECT_GT(r.c4_rate, 0);
    EXPECT_GE(r.volume, 1);
    EXPECT_LE(r.volume, 64);
    if (looped.count(r.name)) {
      EXPECT_GT(r.loop_start, 0u);  // an attack first, then the loop
      EXPECT_LE(r.loop_end, r.length);
      EXPECT_GE(r.loop_end - r.loop_start, 3u);
    } else {
      EXPECT_EQ(r.loop_start, 0u);
      EXPECT_EQ(r.loop_end, 0u);
    }
  }
}

TEST(MusicLibrary, LoopsJoinWithoutAClick) {
  // A loop of whole periods: the sample before the loop start is the loop's last sample.
  for (const MusicInstrument& in : music_library()) {
    const NrmInstrument& r = in.record;
    if (r.loop_end - r.loop_start < 3) continue;
    SCOPED_TRACE(r.name);
    EXPECT_NEAR(in.sample[r.loop_end - 1], in.sample[r.loop_start - 1], 2);
    EXPECT_NEAR(in.sample[r.loop_end - 2], in.sample[r.loop_start - 2], 2);
  }
}

TEST(MusicLibrary, SamplesStartQuietEndSilentAndKeepHeadroom) {
  for (const MusicInstrument& in : music_library()) {
    SCOPED_TRACE(in.record.name);
    EXPECT_NEAR(in.sample.front(), 128, 4);
    if (!looped.count(in.record.name)) {
      EXPECT_EQ(in.sample.back(), 128);
    }
    int peak = 0;
    for (uint8_t s : in.sample) peak = std::max(peak, std::abs(s - 128));
    EXPECT_LE(peak, 112);  // room for the mixer's sums
    EXPECT_GE(peak, 80);   // and no instrument left too quiet
  }
}

TEST(MusicLibrary, TheModuleIsCompactAndPlaysSilence) {
  std::vector<uint8_t> m = music_library_module();
  EXPECT_LT(m.size(), 400u * 1024);
  nrm_test::Module mod = nrm_test::read_module(m);
  ASSERT_TRUE(mod.ok);
  EXPECT_EQ(mod.kinds, "BS" + std::string(music_library_slots, 'I') + "OP");
  EXPECT_EQ(mod.order, std::vector<uint8_t>{0});
  EXPECT_EQ(mod.patterns[0], std::vector<uint8_t>(nrm_rows, 0));
  const std::vector<MusicInstrument>& lib = music_library();
  for (int i = 0; i < music_library_slots; i++) {
    EXPECT_EQ(mod.records[i].name, names[i]);  // the name rides in the record's spare bytes
    EXPECT_EQ(mod.samples[i], lib[i].sample);
  }
}

TEST(MusicLibrary, TheGamesPlayerTakesTheLibraryAndStaysSilent) {
  std::vector<uint8_t> m = music_library_module();
  mix_init(44100);
  mix_set_music_volume(64);
  ASSERT_TRUE(mod_load(m.data(), static_cast<uint32_t>(m.size())));
  const std::vector<MusicInstrument>& lib = music_library();
  for (int i = 0; i < music_library_slots; i++) {
    EXPECT_EQ(player.instruments[i].length, lib[i].record.length) << names[i];
    EXPECT_EQ(player.instruments[i].c4_rate, lib[i].record.c4_rate) << names[i];
    ASSERT_NE(player.instruments[i].data, nullptr) << names[i];
    EXPECT_TRUE(std::equal(lib[i].sample.begin(), lib[i].sample.end(), player.instruments[i].data))
        << names[i];
  }
  mod_start();
  for (int block = 0; block < 40; block++) {
    uint8_t out[mix_block_size];
    mix_copy_out_block(out);
    for (uint8_t s : out) ASSERT_EQ(s, 127) << "block " << block;
    mix_block();
  }
}

TEST(MusicLibrary, PitchedInstrumentsPlayC4AtC4AndTheirRangeInTune) {
  for (const MusicInstrument& in : music_library()) {
    if (!in.pitched) continue;
    SCOPED_TRACE(in.record.name);
    // What one sample a step is worth in hertz when the player plays C4.
    double rate =
        nrm_step(nrm_freq_factor(in.record.c4_rate), nrm_period(4, 0)) / 256.0 * nrm_output_rate;
    // Looped tones beat slowly: two seconds of them; decaying ones for as long as they ring.
    bool loops = looped.count(in.record.name) > 0;
    std::vector<double> s = unrolled(in, size_t((loops ? 2.0 : 0.4) * rate));
    ASSERT_GT(s.size(), size_t(0.2 * rate));
    double cps = pitch(s, 0, s.size(), c4_hz / rate);
    EXPECT_NEAR(cents(cps * rate, c4_hz), 0, 4);
    for (int octave = in.low_octave; octave <= in.high_octave; octave++) {
      for (int semitone = 0; semitone < 12; semitone++) {
        double hz = nrm_note_hz(in.record.c4_rate, octave, semitone, 1 / cps);
        EXPECT_NEAR(cents(hz, nrm_ideal_hz(octave, semitone)), 0, 15)
            << "octave " << octave << " semitone " << semitone;
      }
    }
  }
}

TEST(MusicLibrary, ThroughTheGamesPlayerA4SoundsA4) {
  std::vector<uint8_t> library = music_library_module();
  for (const MusicInstrument& in : music_library()) {
    if (!in.pitched) continue;
    const std::string& name = in.record.name;
    SCOPED_TRACE(name);
    std::string text = "song T\ntempo 125\nspeed 6\nuse " + name + "\ntrack t " + name +
                       "\n  A4 [ . ]*63\npattern p\n  0 t\norder p\n";
    std::vector<uint8_t> song;
    std::string error;
    ASSERT_TRUE(song_compile(text, "t.txt", &song, &error)) << error;
    MusicRender r;
    bool loops = looped.count(name) > 0;
    ASSERT_TRUE(music_render_modules(library, song, loops ? 2.2 : 0.5, 64, &r, &error)) << error;
    // The note starts on the sixth tick (0.12 s).
    std::vector<double> out(r.samples.begin(), r.samples.end());
    for (double& v : out) v -= 127;
    size_t from = size_t(0.14 * 44100), n = size_t((loops ? 2.0 : 0.3) * 44100);
    double hz = pitch(out, from, n, 440.0 / 44100) * 44100;
    EXPECT_NEAR(cents(hz, 440.0), 0, 15);
  }
}

}  // namespace
