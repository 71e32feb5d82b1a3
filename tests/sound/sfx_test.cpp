// Sound effects: a sample started on voice 14 or 15 at half the output rate, cutting what
// the voice played, at the effect volume of the moment, never past its object.
#include "sound/sfx.h"

#include <gtest/gtest.h>

#include <vector>

#include "archive/rhf.h"
#include "sound/mixer.h"
#include "sound_archive.h"
#include "sound_fixture.h"

namespace {

using namespace sound_test;

class SfxTest : public SoundTest {
 protected:
  void TearDown() override {
    // The size test loads an archive into the shared object table; resetting it here, before the
    // sound teardown, keeps later tests from finding TICK.PCM or EXIT.PCM.
    rhf_reset();
    SoundTest::TearDown();
  }
  // Output samples of the next n blocks that are not silence.
  static int loud_samples(int blocks) {
    int loud = 0;
    for (int b = 0; b < blocks; b++) {
      mix_block();
      // 127 is the output level of silence, so any other byte counts as heard.
      for (uint32_t k = 0; k < mix_block_size; k++) loud += out_block[k] != 127;
    }
    return loud;
  }
};

TEST_F(SfxTest, AnEffectSetsItsVoiceAndLeavesTheOtherFields) {
  std::vector<uint8_t> sample(100, 200);
  SndChannel& c = mix.snd_channel[15];
  // Stale values on the voice: freq_factor and frac must survive the start, while pos and loop_len
  // must be cleared.
  c.freq_factor = 999;
  c.frac = 7;
  c.loop_len = 40;
  c.pos = 12;
  // The volume is set before the start, so the voice takes 48 rather than the fixture's 64.
  mix_set_sfx_volume(48);
  sfx_play(sample.data(), 15, 100);
  EXPECT_EQ(c.data, sample.data());
  EXPECT_EQ(c.length, 100u);
  EXPECT_EQ(c.pos, 0u);
  EXPECT_EQ(c.loop_len, 0u);
  EXPECT_EQ(c.loop_start, 0u);
  EXPECT_EQ(c.volume, 48);
  EXPECT_EQ(c.step, 128) << "5644800 / 44100: half a sample per output sample";
  // The effect rewrites only its sample, bounds, loop and volume; these two keep what the voice
  // held.
  EXPECT_EQ(c.freq_factor, 999u);
  EXPECT_EQ(c.frac, 7);
}

// 2205 bytes last a tenth of a second: 4410 output samples; at volume 0 it runs its full
// length in silence.
TEST_F(SfxTest, AnEffectPlaysAtHalfTheOutputRateToItsEnd) {
  std::vector<uint8_t> tick(2205, 255);
  sfx_play(tick.data(), 14, 2205);
  // Six blocks are asked for so that the whole effect and its silent tail are mixed: 2205 bytes at
  // half a byte per output sample give 4410 loud samples, and the position stops at the length.
  EXPECT_EQ(loud_samples(6), 4410);
  EXPECT_EQ(mix.snd_channel[14].pos, 2205u);
  mix_set_sfx_volume(0);
  sfx_play(tick.data(), 14, 2205);
  EXPECT_EQ(loud_samples(6), 0);
  EXPECT_EQ(mix.snd_channel[14].pos, 2205u);
}

TEST_F(SfxTest, ANewEffectCutsTheOldOneOnItsVoiceOnly) {
  // Three effects with levels 127, -127 and 32 around the midpoint 128, so their sum shows which
  // voices sound together.
  std::vector<uint8_t> boost(22100, 255), exit_fx(11025, 1), tick(2205, 160);
  sfx_play(tick.data(), 14, 2205);
  sfx_play(boost.data(), 15, 22100);
  mix_block();
  sfx_play(exit_fx.data(), 15, 11025);
  EXPECT_EQ(mix.snd_channel[15].data, exit_fx.data());
  EXPECT_EQ(mix.snd_channel[15].pos, 0u);
  // One block at half rate has moved the tick to 512 while voice 15 was replaced.
  EXPECT_EQ(mix.snd_channel[14].pos, 512u) << "the tick goes on";
  mix_block();
  // Only the exit's level (-127) and the tick's (+32) are heard together.
  const int both = mix.clip_table[1024 - 127 + 32];
  for (uint32_t k = 0; k < mix_block_size; k++) ASSERT_EQ(out_block[k], both) << k;
}

TEST_F(SfxTest, TheEffectVolumeCountsWhenTheEffectStarts) {
  std::vector<uint8_t> sample(10000, 255);
  sfx_play(sample.data(), 15, 10000);
  mix_set_sfx_volume(16);
  // Changing the effect volume does not touch a voice already playing: it keeps 64, and a 255
  // sample still mixes at +127.
  EXPECT_EQ(mix.snd_channel[15].volume, 64);
  mix_block();
  EXPECT_EQ(out_block[0], mix.clip_table[1024 + 127]);
  sfx_play(sample.data(), 15, 10000);
  EXPECT_EQ(mix.snd_channel[15].volume, 16);
  mix_block();
  // Restarted at volume 16, the same sample mixes at 127 * 16 / 64 = 31.75, kept as 31.
  EXPECT_EQ(out_block[0], mix.clip_table[1024 + 31]);
}

TEST_F(SfxTest, TheCountIsCutToTheObjectsSize) {
  // Objects of 100, 30 and 50 bytes; the 30-byte one sits between the other two.
  ASSERT_TRUE(load_archive({{"TICK.PCM", std::vector<uint8_t>(100, 255)},
                            {"A.PCM", std::vector<uint8_t>(30, 140)},
                            {"EXIT.PCM", std::vector<uint8_t>(50, 140)}}));
  const uint8_t* tick_fx = rhf_find("TICK.PCM");
  ASSERT_NE(tick_fx, nullptr);
  // A count of 2205 runs past the 100-byte object, so the length is cut to 100.
  sfx_play(tick_fx, 14, 2205);
  EXPECT_EQ(mix.snd_channel[14].length, 100u);
  sfx_play(tick_fx, 14, 60);
  EXPECT_EQ(mix.snd_channel[14].length, 60u) << "a shorter count stands";

  const uint8_t* exit_fx = rhf_find("EXIT.PCM");
  ASSERT_NE(exit_fx, nullptr);
  sfx_play(exit_fx, 15, 11025);
  EXPECT_EQ(mix.snd_channel[15].length, 50u);
  // The cut is measured from the pointer: 10 bytes into the 50-byte object leaves 40.
  sfx_play(exit_fx + 10, 15, 11025);
  EXPECT_EQ(mix.snd_channel[15].length, 40u);
}

TEST_F(SfxTest, AMissingEffectCutsTheVoiceAndPlaysNothing) {
  std::vector<uint8_t> sample(10000, 255);
  sfx_play(sample.data(), 15, 10000);
  // A null sample clears the voice's data and length, so the old effect stops at once.
  sfx_play(nullptr, 15, 11025);
  EXPECT_EQ(mix.snd_channel[15].data, nullptr);
  EXPECT_EQ(mix.snd_channel[15].length, 0u);
  EXPECT_EQ(loud_samples(2), 0);
}

TEST_F(SfxTest, VoicesPastTheLastAreIgnored) {
  std::vector<uint8_t> sample(100, 255);
  // A copy of the whole mixer, so any write to a voice by an out-of-range start shows up.
  const MixerState before = mix;
  sfx_play(sample.data(), 16, 100);
  sfx_play(sample.data(), 0xFFFF, 100);
  for (int v = 0; v < voice_count; v++)
    EXPECT_EQ(mix.snd_channel[v].data, before.snd_channel[v].data);
}

TEST_F(SfxTest, ASongStartCutsTheEffects) {
  std::vector<uint8_t> sample(10000, 255);
  sfx_play(sample.data(), 15, 10000);
  // Starting a song clears the effect voices as well as the music ones.
  mod_start();
  EXPECT_EQ(mix.snd_channel[15].data, nullptr);
}

}  // namespace
