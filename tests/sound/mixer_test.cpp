// The mixer: its tables, the two voice mixers, the block loop with the player's ticks
// inside it, and the output's saturation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sound/mixer.h"
#include "sound/player.h"
#include "sound_fixture.h"

namespace {

using namespace sound_test;

class MixerTest : public SoundTest {};

TEST_F(MixerTest, VolumeTableScalesAroundTheZeroLevel) {
  struct Case {
    int v, s, want;
  };
  // The cases fit floor((s - 128) * v / 64): at volume 1, sample 127 gives -1/64, which floors to
  // -1, not 0.
  const Case cases[] = {
      {64, 0, -128}, {64, 255, 127}, {64, 128, 0}, {32, 0, -64}, {32, 255, 63}, {1, 0, -2},
      {1, 127, -1},  {1, 129, 0},    {0, 0, 0},    {0, 255, 0},  {48, 64, -48},  // floor(-64 * 48 /
                                                                                 // 64)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mix.vol_table[c.v][c.s], c.want) << "volume " << c.v << " sample " << c.s;
  }
}

TEST_F(MixerTest, ClipTableRisesLinearlyBetweenItsEdges) {
  struct Case {
    int j, want;
  };
  // The cases fit floor((j - 512) * 255 / 1024), held within 0..255. For example, 516 gives 0.99,
  // so 0, while 517 gives 1.24, so 1.
  const Case cases[] = {{0, 0},      {511, 0},    {512, 0},    {516, 0},    {517, 1},
                        {1024, 127}, {1535, 254}, {1536, 255}, {2047, 255}, {768, 63}};
  for (const Case& c : cases) EXPECT_EQ(mix.clip_table[c.j], c.want) << "accumulator " << c.j;
  for (int j = 1; j < clip_size; j++) ASSERT_GE(mix.clip_table[j], mix.clip_table[j - 1]) << j;
}

TEST_F(MixerTest, SilenceIsAllOneHundredTwentySeven) {
  // With no voice the accumulator stays at its base of 1024, and clip_table[1024] is 127.
  mix_block();
  for (int k = 0; k < 1024; k++) ASSERT_EQ(out_block[k], 127) << k;
}

TEST_F(MixerTest, OneFullScaleVoiceSwingsBetween95And159) {
  uint8_t sample[4] = {0, 255, 0, 255};
  // At full volume, samples 0 and 255 add -128 and 127 to the base of 1024. That gives
  // accumulators of 896 and 1151, which the clip table maps to 95 and 159.
  play(0, sample, 4, 0, 4);
  mix_block();
  EXPECT_EQ(*std::min_element(out_block, out_block + 1024), 95);
  EXPECT_EQ(*std::max_element(out_block, out_block + 1024), 159);
}

// Five voices reach the clip points; all sixteen at full scale leave the table's range on
// both sides, and the output saturates at its ends instead of reading past the table.
TEST_F(MixerTest, LoudVoicesSaturateAtTheClipTablesEnds) {
  uint8_t low = 0, high = 255;
  for (int voices : {5, 16}) {
    for (const uint8_t* s : {&low, &high}) {
      // A step of 0 keeps each voice on its single byte for the whole block. Five voices of 0 give
      // 1024 - 640 = 384, below the 512 edge, and five of 255 give 1659, past 1536. Sixteen voices
      // give -1024 and 3056, outside the table.
      for (int v = 0; v < voice_count; v++) play(v, s, 1, 0, 0, 64, 0);
      for (int v = voices; v < voice_count; v++) mix.snd_channel[v].data = nullptr;
      mix_block();
      const int want = *s ? 255 : 0;
      for (int k = 0; k < 1024; k++)
        ASSERT_EQ(out_block[k], want) << voices << " voices of " << int(*s) << ", sample " << k;
    }
  }
}

TEST_F(MixerTest, MusicVolumeZeroSilencesTheMusicVoicesButNotTheEffects) {
  uint8_t sample[1] = {255};
  for (int v = 0; v < voice_count; v++) play(v, sample, 1, 0, 0, 64, 0);
  const uint8_t setting = cfg.music_volume;
  mix_set_music_volume(0);
  for (int v = 0; v < voice_count; v++) {
    // voice_output gives one voice's contribution per sample. A byte of 255 at full volume
    // contributes 127, so the effect voices keep it while the music voices drop to 0.
    const std::vector<int> out = voice_output(v, 8);
    EXPECT_EQ(out[0], v < music_voice_count ? 0 : 127) << "voice " << v;
  }
  mix_set_music_volume(32);
  EXPECT_EQ(voice_output(0, 1)[0], 63) << "volume 64 * 32 / 64 uses row 32";
  EXPECT_EQ(cfg.music_volume, setting) << "the mixer's volume is not the setting";
}

TEST_F(MixerTest, VolumeSettersKeepTheMixersCopyWithinRange) {
  const uint8_t setting = cfg.music_volume, sfx_setting = cfg.sfx_volume;
  mix_set_music_volume(200);
  mix_set_sfx_volume(65);
  EXPECT_EQ(mix.music_volume, 64);
  EXPECT_EQ(mix.sfx_volume, 64);
  EXPECT_EQ(cfg.music_volume, setting) << "the setting is not the mixer's";
  EXPECT_EQ(cfg.sfx_volume, sfx_setting);
  uint8_t sample[1] = {255};
  play(0, sample, 1, 0, 0, 64, 0);
  EXPECT_EQ(voice_output(0, 1)[0], 127);
}

TEST_F(MixerTest, NonLoopingVoiceStopsAtItsLengthAndStaysPut) {
  uint8_t sample[6] = {130, 131, 132, 133, 134, 135};
  SndChannel& c = play(0, sample, 6);
  const std::vector<int> out = voice_output(0, 10);
  EXPECT_EQ(out, (std::vector<int>{2, 3, 4, 5, 6, 7, 0, 0, 0, 0}));
  EXPECT_EQ(c.pos, 6u);
  voice_output(0, 10);
  EXPECT_EQ(c.pos, 6u) << "a voice at its end adds nothing and does not move";
}

TEST_F(MixerTest, HalfStepPlaysEachByteTwiceAndKeepsTheFraction) {
  uint8_t sample[3] = {140, 150, 160};
  // The last argument is the step in 256ths of a byte, so 128 advances half a byte per sample.
  // Five samples move 640/256 = 2.5 bytes, which leaves pos 2 and frac 128.
  SndChannel& c = play(0, sample, 3, 0, 0, 64, 128);
  EXPECT_EQ(voice_output(0, 5), (std::vector<int>{12, 12, 22, 22, 32}));
  EXPECT_EQ(c.pos, 2u);
  EXPECT_EQ(c.frac, 128);
}

TEST_F(MixerTest, LoopLengthsBelowThreeDoNotLoop) {
  uint8_t sample[4] = {140, 141, 142, 143};
  for (uint32_t loop_len : {0u, 1u, 2u, 3u}) {
    // With loop start 1 and a loop of 3, the voice goes back from byte 3 to byte 1 and plays 13,
    // 14, 15 again. Lengths 0 to 2 play the four bytes once and stop.
    play(0, sample, 4, 1, loop_len);
    const std::vector<int> out = voice_output(0, 8);
    const std::vector<int> want = loop_len < 3 ? std::vector<int>{12, 13, 14, 15, 0, 0, 0, 0}
                                               : std::vector<int>{12, 13, 14, 15, 13, 14, 15, 13};
    EXPECT_EQ(out, want) << "loop length " << loop_len;
  }
}

TEST_F(MixerTest, LoopingVoiceNeverPlaysPastTheLoopEnd) {
  // Bytes after the loop end (and after the sample) carry a marker that must never sound.
  uint8_t sample[8] = {140, 141, 142, 143, 144, 255, 255, 255};
  // A loop from byte 2 of length 3 ends at byte 5, so after 140 to 144 the voice repeats 142 to
  // 144. A 255 byte would show as 127.
  play(0, sample, 8, 2, 3);
  EXPECT_EQ(voice_output(0, 9), (std::vector<int>{12, 13, 14, 15, 16, 14, 15, 16, 14}));
}

// Voices set up wrong never read outside their sample: a loop reaching past the length does
// not loop, and a step or offset far past a short loop still lands inside it.
TEST_F(MixerTest, MixersStayInsideTheSample) {
  uint8_t memory[16];
  std::fill(memory, memory + 16, 255);  // guard bytes around the 8-byte sample
  uint8_t* sample = memory + 4;
  for (int i = 0; i < 8; i++) sample[i] = static_cast<uint8_t>(130 + i);
  auto inside = [](const std::vector<int>& out) {
    for (int v : out)
      if (v == 127) return false;
    return true;
  };
  play(0, sample, 8, 6, 10);  // loop end 16, past the length: no loop
  std::vector<int> out = voice_output(0, 12);
  EXPECT_TRUE(inside(out));
  EXPECT_EQ(out[8], 0) << "stops at its length";
  // Eleven bytes a step overshoot the loop of bytes 4 to 6 on every sample. The first output is
  // byte 0, which is why the check starts at k = 1.
  SndChannel& c = play(0, sample, 8, 4, 3, 64, 11 * 256);  // 11 samples a step, loop of 3
  out = voice_output(0, 50);
  EXPECT_TRUE(inside(out));
  for (size_t k = 1; k < out.size(); k++) ASSERT_GE(out[k], 4) << "inside the loop, " << k;
  c.pos = 5000;  // a sample offset far beyond the loop
  out = voice_output(0, 20);
  EXPECT_TRUE(inside(out));
  for (int v : out) ASSERT_GE(v, 4) << "inside the loop";
  play(0, nullptr, 100, 0, 50);
  EXPECT_EQ(voice_output(0, 16), std::vector<int>(16, 0)) << "no data: silent";
}

// The player's ticks inside the blocks: with a row never due, tick_counter counts ticks.
class TickTest : public MixerTest {
 protected:
  void SetUp() override {
    MixerTest::SetUp();
    // Speed and counter at 255 keep any row from coming due, so each tick only lowers
    // tick_counter.
    player.speed = 255;
    player.tick_counter = 255;
  }
  int ticks() const { return 255 - player.tick_counter; }
};

TEST_F(TickTest, ATickLongerThanTheBlockRestGoesOnInTheNextBlock) {
  player.samples_per_tick = 882;
  // The block starts ticks at 0 and 882, and 142 samples of the second tick fit, leaving 740. The
  // next block uses those 740, starts a third tick and leaves 882 - 284 = 598.
  mix_block();
  EXPECT_EQ(ticks(), 2);
  EXPECT_EQ(mix.tick_rest, 882u - 142u);
  mix_block();
  EXPECT_EQ(ticks(), 3);
  EXPECT_EQ(mix.tick_rest, 882u - 284u);
}

TEST_F(TickTest, TicksFillingBlocksExactlyLeaveNoRest) {
  struct Case {
    uint16_t samples_per_tick;
    int ticks_per_block;
  };
  for (Case c : {Case{1024, 1}, Case{512, 2}, Case{256, 4}}) {
    player.tick_counter = 255;
    mix.tick_rest = 0;
    player.samples_per_tick = c.samples_per_tick;
    for (int block = 1; block <= 3; block++) {
      // A tick ending exactly at the block's end leaves a rest of 0, and the next tick starts at
      // the beginning of the next block.
      mix_block();
      EXPECT_EQ(mix.tick_rest, 0u) << c.samples_per_tick;
      EXPECT_EQ(ticks(), block * c.ticks_per_block) << c.samples_per_tick;
    }
  }
}

TEST_F(TickTest, ARestThatFillsTheBlockStillStartsTheNextTickInIt) {
  player.samples_per_tick = 2048;
  mix_block();
  EXPECT_EQ(ticks(), 1);
  EXPECT_EQ(mix.tick_rest, 1024u);
  // The 1024-sample rest ends exactly at this block's end. Unlike a rest of 0, the next tick
  // starts within this call, so its whole 2048 samples become the rest.
  mix_block();
  EXPECT_EQ(ticks(), 2) << "the tick after the rest starts now; its samples fall later";
  EXPECT_EQ(mix.tick_rest, 2048u);
  player.samples_per_tick = 3000;
  mix_block();
  EXPECT_EQ(ticks(), 2) << "a rest longer than the block fills it without a new tick";
  EXPECT_EQ(mix.tick_rest, 1024u);
}

TEST_F(TickTest, AVoiceRunsOnSeamlesslyAcrossBlocksAndTicks) {
  std::vector<uint8_t> sample(4000);
  for (size_t i = 0; i < sample.size(); i++) sample[i] = static_cast<uint8_t>(i * 37);
  play(3, sample.data(), 4000);
  player.samples_per_tick = 700;
  std::vector<uint8_t> heard;
  for (int b = 0; b < 3; b++) {
    mix_block();
    // Ticks every 700 samples fall inside blocks, yet output byte k must still come from sample
    // byte k. So no byte is skipped or repeated at a tick or block boundary.
    heard.insert(heard.end(), out_block, out_block + 1024);
  }
  for (size_t k = 0; k < heard.size(); k++) {
    const int acc = 1024 + mix.vol_table[64][sample[k]];
    ASSERT_EQ(heard[k], mix.clip_table[acc]) << "output sample " << k;
  }
}

TEST_F(TickTest, ARowIsReadWhenTheCounterRunsOut) {
  player.speed = 3;
  player.tick_counter = 3;
  player.samples_per_tick = 512;
  // Two 512-sample ticks per block take the counter from 3 to 1. In the second block it reaches 0,
  // reloads to 3 as the first row is read, and the fourth tick brings it to 2.
  mix_block();
  EXPECT_EQ(player.row_index, 0) << "two ticks: no row yet";
  mix_block();
  EXPECT_EQ(player.row_index, 1) << "the third tick read the first row";
  EXPECT_EQ(player.tick_counter, 2) << "reloaded with the speed, then one more tick";
}

}  // namespace
