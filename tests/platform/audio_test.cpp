#include "platform/audio.h"
#include <unistd.h>
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host_internal.h"

namespace {

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The null device of headless runs, opened with a capture file and closed again after.
class NullAudio : public testing::Test {
 protected:
  void SetUp() override {
    host.options.mode = HostMode::Headless;
    audio_set_volume(0xFFFFFFFF);
    path_ = testing::TempDir() + "tq_audio_test_" + std::to_string(getpid()) + ".wav";
    audio_null_set_capture(path_.c_str());
    ASSERT_TRUE(audio_open(44100));
  }
  void TearDown() override {
    audio_close();
    audio_null_finish();
    audio_null_set_capture("");
    audio_set_volume(0xFFFFFFFF);
    std::remove(path_.c_str());
    host.options.mode = HostMode::Window;
  }
  static uint8_t pattern(uint64_t i) { return static_cast<uint8_t>((i * 7 + i / 1024) & 0xFF); }
  // Writes the blocks from play position `from` up to `to` with pattern(position).
  static void write_blocks(uint64_t from, uint64_t to) {
    std::vector<uint8_t> block(audio_block_size);
    for (uint64_t at = from; at < to; at += audio_block_size) {
      for (uint32_t i = 0; i < audio_block_size; i++) block[i] = pattern(at + i);
      audio_write_block(at, block.data());
    }
  }
  // The capture as the 8-bit mix it was made of (at full gain each 16-bit sample is the
  // mix's byte times 256 around the middle).
  std::vector<uint8_t> captured_mix() {
    audio_close();
    audio_null_finish();
    std::vector<uint8_t> wav = read_file(path_);
    EXPECT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le32(wav, 24), 44100u);
    EXPECT_EQ(le32(wav, 28), 88200u) << "bytes a second";
    EXPECT_EQ(wav[34], 16) << "bits a sample";
    EXPECT_EQ(le32(wav, 40), wav.size() - 44);
    std::vector<uint8_t> mix;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
      const int16_t s = static_cast<int16_t>(wav[i] | wav[i + 1] << 8);
      EXPECT_EQ(s % 256, 0) << "sample " << mix.size();
      mix.push_back(static_cast<uint8_t>(s / 256 + 128));
    }
    return mix;
  }
  std::string path_;
};

}  // namespace

// The mixer keeping a block ahead as it goes round the ring several times: the capture is
// the start's silent block, then everything written, in order.
TEST_F(NullAudio, PositionRingAndCaptureCarryTheSignal) {
  ASSERT_EQ(audio_buffer_size() % audio_block_size, 0u);
  EXPECT_EQ(audio_play_position(), 0u);
  // The figures are the run's: an earlier test of the same process may have counted some.
  const uint64_t stale_before = audio_stats().stale;
  const uint32_t ticks = 60;  // 26,460 samples: three times round the ring
  uint64_t written = audio_block_size;
  for (uint32_t t = 1; t <= ticks; t++) {
    const uint64_t pos = audio_play_position();
    if (written < pos - pos % audio_block_size + 2 * audio_block_size) {
      write_blocks(written, written + audio_block_size);
      written += audio_block_size;
    }
    audio_null_advance(441);
    EXPECT_EQ(audio_play_position(), 441u * t);
    EXPECT_EQ(audio_play_cursor(), (441 * t) % audio_buffer_size());
  }
  const std::vector<uint8_t> mix = captured_mix();
  ASSERT_EQ(mix.size(), 441u * ticks);
  for (uint32_t i = 0; i < mix.size(); i++)
    ASSERT_EQ(mix[i], i < audio_block_size ? 128 : pattern(i)) << "sample " << i;
  EXPECT_EQ(audio_stats().stale, stale_before) << "no block played a round old";
}

// A block is written for a play position: its ring offset wraps at the ring's end, and one
// the ring cannot hold yet (a round ahead of what is still to be played) is dropped.
TEST_F(NullAudio, BlocksWrapAtTheRingsEndAndOnlyWhatTheRingHoldsIsWritten) {
  const uint64_t ring = audio_buffer_size();
  write_blocks(audio_block_size, ring);  // the whole ring after the silent first block
  const uint64_t before = audio_stats().mixed;
  write_blocks(ring, ring + audio_block_size);  // would overwrite what is still to play
  EXPECT_EQ(audio_stats().mixed, before) << "dropped";
  audio_null_advance(audio_block_size + 512);
  write_blocks(ring, ring + audio_block_size);  // the first block is played: it fits now
  EXPECT_EQ(audio_stats().mixed, before + 1);
  audio_null_advance(static_cast<uint32_t>(ring));
  const std::vector<uint8_t> mix = captured_mix();
  ASSERT_EQ(mix.size(), ring + audio_block_size + 512);
  for (uint64_t i = audio_block_size; i < mix.size(); i++)
    ASSERT_EQ(mix[i], i < ring + audio_block_size ? pattern(i) : 128) << "sample " << i;
}

// A device that gets past the mix finds the ring's blocks still holding the round before:
// it plays silence there instead, and counts each such block once. Blocks never written
// hold the silence a device starts with, as before the mixer runs: nothing to count.
TEST_F(NullAudio, WhatTheDevicePlaysBeforeItIsWrittenIsSilentAndCounted) {
  const uint64_t ring = audio_buffer_size();
  const uint64_t stale0 = audio_stats().stale, played0 = audio_stats().played;
  audio_null_advance(5000);
  EXPECT_EQ(audio_stats().stale, stale0) << "the device's own silence";
  write_blocks(5120, ring + 4096);  // blocks 5 to 7, then the next round's 0 to 3
  audio_null_advance(static_cast<uint32_t>(ring + 4096 - 5000));
  EXPECT_EQ(audio_stats().stale, stale0) << "all written";
  // Blocks 4 to 6 of the second round: 4 was never written, 5 and 6 hold the first round's.
  audio_null_advance(3000);
  EXPECT_EQ(audio_stats().stale, stale0 + 2);
  write_blocks(ring + 7168, ring + 8192);  // the device is in block 6: block 7 in time
  audio_null_advance(1096);
  EXPECT_EQ(audio_stats().stale, stale0 + 2);
  const uint64_t played = audio_stats().played;
  const std::vector<uint8_t> mix = captured_mix();
  ASSERT_EQ(mix.size(), ring + 8192);
  EXPECT_NEAR(static_cast<double>(played - played0), 2.0 * ring / audio_block_size, 1.0)
      << "the run's figures count in blocks";
  for (uint64_t i = 0; i < mix.size(); i++) {
    const bool written = (i >= 5120 && i < ring + 4096) || i >= ring + 7168;
    ASSERT_EQ(mix[i], written ? pattern(i) : 128) << "sample " << i;
  }
}

// The master volume is applied to the 16-bit samples the device plays: every volume from 1
// to 15 (gain volume * 4096 of 65535) keeps all 256 levels of the 8-bit mix apart, in order,
// and centred on zero.
TEST(AudioGain, EveryMasterVolumeKeepsEveryLevelOfTheMix) {
  for (uint32_t master = 1; master <= 15; master++) {
    const uint32_t gain = master * 4096;
    EXPECT_EQ(audio_sample_at_gain(128, gain), 0) << master;
    for (int s = 1; s < 256; s++) {
      const int16_t lo = audio_sample_at_gain(static_cast<uint8_t>(s - 1), gain);
      const int16_t hi = audio_sample_at_gain(static_cast<uint8_t>(s), gain);
      ASSERT_LT(lo, hi) << "master " << master << ", level " << s;
    }
  }
  EXPECT_EQ(audio_sample_at_gain(0, 0xFFFF), -32768);
  EXPECT_EQ(audio_sample_at_gain(255, 0xFFFF), 127 * 256);
  EXPECT_EQ(audio_sample_at_gain(255, 0), 0);
  EXPECT_EQ(audio_sample_at_gain(228, 0x8000), 100 * 256 * 0x8000 / 0xFFFF) << "half";
}
