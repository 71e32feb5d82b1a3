// The five sound effects as the workshop makes them: raw 8-bit samples at 22050 per second.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr int rate = 22050;

struct Effect {
  const char* name;
  int played;  // the byte count the game plays it with
};
// Played lengths at 22050 samples per second: 2205 is 0.1 s, 11025 is 0.5 s and 22100 is just over
// 1 s.
constexpr Effect effects[] = {
    {"BOOST3.WAV", 22100},   {"TICK.PCM", 2205},     {"EXIT.PCM", 11025},
    {"XTRALIFE.PCM", 11025}, {"WDEATH2.WAV", 11438},
};

class EffectsTest : public testing::Test {
 protected:
  // The effects are made once for the whole suite and shared through the static entries_.
  static void SetUpTestSuite() {
    DataSet set;
    ASSERT_TRUE(art_effects(set)) << set.error;
    entries_ = set.entries;
  }

  // A missing name records a failure and returns an empty vector, so callers see size 0 instead of
  // crashing.
  static const std::vector<uint8_t>& sound(const char* name) {
    static const std::vector<uint8_t> none;
    for (const DataEntry& e : entries_)
      if (e.name == name) return e.data;
    ADD_FAILURE() << name << " is not made";
    return none;
  }

  // Zero crossings per second in samples [from, to) (times in seconds).
  static double crossings(const std::vector<uint8_t>& s, double from, double to) {
    int a = int(from * rate), b = std::min(int(to * rate), int(s.size()));
    int n = 0;
    for (int i = a + 1; i < b; i++) n += (s[i] >= 128) != (s[i - 1] >= 128);
    return n / (double(b - a) / rate);
  }

  // Root mean square distance from the zero level over [from, to) seconds.
  static double loudness(const std::vector<uint8_t>& s, double from, double to) {
    int a = int(from * rate), b = std::min(int(to * rate), int(s.size()));
    double sum = 0;
    for (int i = a; i < b; i++) sum += (s[i] - 128.0) * (s[i] - 128.0);
    return std::sqrt(sum / (b - a));
  }

  static std::vector<DataEntry> entries_;
};

std::vector<DataEntry> EffectsTest::entries_;

TEST_F(EffectsTest, EachIsRawDataAtLeastAsLongAsItIsPlayed) {
  for (const Effect& e : effects) {
    const std::vector<uint8_t>& s = sound(e.name);
    EXPECT_GE(int(s.size()), e.played) << e.name;
    // Nothing is parsed at the start: a RIFF header would be played as noise.
    EXPECT_FALSE(s.size() >= 4 && memcmp(s.data(), "RIFF", 4) == 0) << e.name;
  }
  int count = 0;
  for (const DataEntry& d : entries_)
    for (const Effect& e : effects) count += d.name == e.name;
  EXPECT_EQ(count, 5) << "each effect made exactly once";
}

TEST_F(EffectsTest, StartsAndEndsInSilenceWithoutAClick) {
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.name);
    const std::vector<uint8_t>& s = sound(e.name);
    ASSERT_GE(int(s.size()), e.played);
    EXPECT_EQ(s[0], 128);
    // The played stretch ends in at least 5 ms of the zero level...
    int quiet_from = e.played;
    while (quiet_from > 0 && s[quiet_from - 1] == 128) quiet_from--;
    // rate / 200 = 110 samples, which is 5 ms.
    EXPECT_LE(quiet_from, e.played - rate / 200);
    for (size_t i = e.played; i < s.size(); i++) EXPECT_EQ(s[i], 128) << "sample " << i;
    // ...reached by fading, not by a cut: the 2 ms before it are already near the zero level.
    int peak = 0;
    // rate / 500 = 44 samples, about 2 ms.
    for (int i = std::max(0, quiet_from - rate / 500); i < quiet_from; i++)
      peak = std::max(peak, std::abs(s[i] - 128));
    EXPECT_LE(peak, 10);
    // Likewise the start rises from the zero level.
    for (int i = 0; i < rate / 2000; i++) EXPECT_LE(std::abs(s[i] - 128), 24) << "sample " << i;
  }
}

TEST_F(EffectsTest, PeaksLeaveHeadroomForTheMixerYetAreClearlyHeard) {
  for (const Effect& e : effects) {
    const std::vector<uint8_t>& s = sound(e.name);
    ASSERT_FALSE(s.empty());
    auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    // Samples must stay 16 steps away from either end of the 0–255 range.
    EXPECT_GE(*lo, 16) << e.name;
    EXPECT_LE(*hi, 240) << e.name;
    EXPECT_GE(*hi - *lo, 100) << e.name << " is too quiet";
  }
}

// A second run must give identical bytes, compared entry by entry in the same order.
TEST_F(EffectsTest, EveryBuildMakesTheSameBytes) {
  DataSet again;
  ASSERT_TRUE(art_effects(again));
  ASSERT_EQ(again.entries.size(), entries_.size());
  for (size_t i = 0; i < entries_.size(); i++)
    EXPECT_TRUE(again.entries[i].data == entries_[i].data) << entries_[i].name;
}

TEST_F(EffectsTest, ChargeWhooshRisesInPitchAndSwells) {
  const std::vector<uint8_t>& s = sound("BOOST3.WAV");
  double last_pitch = 0, last_loud = 0;
  // There are four 0.2 s windows, and each must have at least 30 % more crossings than the one
  // before. The first window is compared against 0.
  for (double t = 0; t < 0.8; t += 0.2) {
    double pitch = crossings(s, t, t + 0.2), loud = loudness(s, t, t + 0.2);
    EXPECT_GT(pitch, last_pitch * 1.3) << "at " << t << " s";
    EXPECT_GT(loud, last_loud) << "at " << t << " s";
    last_pitch = pitch;
    last_loud = loud;
  }
}

TEST_F(EffectsTest, DeathCrunchFallsInPitchAndFades) {
  const std::vector<uint8_t>& s = sound("WDEATH2.WAV");
  // Starting at 1e9 makes the first window pass both checks, so each later window is compared with
  // its predecessor.
  double last_pitch = 1e9, last_loud = 1e9;
  for (double t = 0; t < 0.4; t += 0.1) {
    double pitch = crossings(s, t, t + 0.1), loud = loudness(s, t, t + 0.1);
    EXPECT_LT(pitch, last_pitch) << "at " << t << " s";
    EXPECT_LT(loud, last_loud) << "at " << t << " s";
    last_pitch = pitch;
    last_loud = loud;
  }
}

TEST_F(EffectsTest, ExtraLifeJingleClimbs) {
  const std::vector<uint8_t>& s = sound("XTRALIFE.PCM");
  double last = 0;
  for (double t = 0; t < 0.4; t += 0.1) {
    double pitch = crossings(s, t, t + 0.1);
    EXPECT_GT(pitch, last * 1.1) << "at " << t << " s";
    last = pitch;
  }
}

TEST_F(EffectsTest, TickIsOverWithinFiftyMilliseconds) {
  const std::vector<uint8_t>& s = sound("TICK.PCM");
  EXPECT_GT(loudness(s, 0, 0.01), 5.0);
  // rate / 20 = 1102 samples, which is 50 ms.
  for (size_t i = rate / 20; i < s.size(); i++) ASSERT_EQ(s[i], 128) << "sample " << i;
}

TEST_F(EffectsTest, ExitChimeIsBrightAndDecays) {
  const std::vector<uint8_t>& s = sound("EXIT.PCM");
  // More than 2000 crossings per second corresponds to a tone above about 1000 Hz.
  EXPECT_GT(crossings(s, 0, 0.3), 2000.0);
  // The 0.05–0.15 s window must be more than twice as loud as the 0.35–0.45 s window.
  EXPECT_GT(loudness(s, 0.05, 0.15), 2 * loudness(s, 0.35, 0.45));
}

}  // namespace
