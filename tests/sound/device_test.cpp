// The device side: the ring behind the play cursor, one block per service call, the master
// volume as our stream's gain, and sound_off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "platform/host_internal.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/player.h"
#include "sound/sfx.h"
#include "sound_fixture.h"
#include "support/wav_read.h"

namespace {

using namespace sound_test;

// The headless null device, capturing what it plays.
class DeviceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    host.options.mode = HostMode::Headless;
    audio_set_volume(0xFFFFFFFF);
    // One file a process: the suite runs its tests in parallel processes.
    path_ = testing::TempDir() + "tq_sound_device_" + std::to_string(getpid()) + ".wav";
    audio_null_set_capture(path_.c_str());
    ASSERT_EQ(ds_init(44100), 8192u);
  }
  void TearDown() override {
    ds_done();
    audio_null_finish();
    audio_null_set_capture("");
    std::remove(path_.c_str());
    SoundTest::TearDown();
  }
  // Moves the play cursor to `to` (forward, round the ring).
  static void play_to(uint32_t to) {
    audio_null_advance((to + ds.buffer_size - audio_play_cursor()) % ds.buffer_size);
  }
  // What the device played, as the 8-bit mix (the tests play at full gain, where each
  // 16-bit sample is the mix's byte times 256 around the middle).
  std::vector<uint8_t> captured() {
    ds_done();
    audio_null_finish();
    return test_wav::samples16_as_8bit(path_);
  }
  std::string path_;
};

TEST_F(DeviceTest, InitOpensTheRingAndDoneRaisesSoundOff) {
  EXPECT_EQ(proc.sound_off, 0);
  EXPECT_EQ(ds.buffer_size, 8192u);
  ds_done();
  EXPECT_EQ(proc.sound_off, 1);
  EXPECT_FALSE(audio_is_open());
  ds_done();  // nothing left to close
  EXPECT_EQ(proc.sound_off, 1);
}

TEST_F(DeviceTest, AFailedInitLeavesSoundOff) {
  ds_done();
  audio_null_finish();
  audio_null_set_capture("/nonexistent-folder/tq.wav");
  proc.sound_off = 0;
  EXPECT_EQ(ds_init(44100), 0u);
  EXPECT_EQ(proc.sound_off, 1);
  audio_null_set_capture("");
}

// Each service call mixes the block after the one playing, once; the last block of the
// ring is followed by block 0. A device that took more than a block between two calls gets
// as many blocks mixed ahead of it from then on (the lead), and a device found past what
// was mixed is followed from the block after the one it plays.
TEST_F(DeviceTest, ServiceKeepsTheMixAheadOfTheDevice) {
  std::vector<uint8_t> sample(1 << 20, 200);
  SndChannel& c = play(15, sample.data(), static_cast<uint32_t>(sample.size()));
  struct Step {
    uint32_t cursor, write_block, blocks;
  };
  const Step steps[] = {
      {0, 1024, 1},
      {0, 1024, 0},
      {441, 1024, 0},
      {1024, 2048, 1},
      {2047, 2048, 0},
      {3000, 3072, 1},
      {4000, 4096, 1},
      {5000, 5120, 1},
      {6000, 6144, 1},
      {7000, 7168, 1},
      {7168, 0, 1},
      {8191, 0, 0},
      {0, 1024, 1},
      // Three blocks at once: mixing goes on from the block after the one playing, and
      // keeps three ahead of it.
      {3072, 6144, 3},
      // Back to a block at a time: the lead stays while the device's reach is remembered.
      {4096, 7168, 1},
  };
  for (const Step& s : steps) {
    play_to(s.cursor);
    const uint32_t pos = c.pos;
    mix_service();
    EXPECT_EQ(ds.write_block, s.write_block) << "cursor " << s.cursor;
    EXPECT_EQ(ds.last_block, s.write_block) << "cursor " << s.cursor;
    EXPECT_EQ(c.pos - pos, s.blocks * mix_block_size) << "cursor " << s.cursor;
  }
}

// The lead is forgotten slowly once the device takes a block or less at a time again, and
// it never reaches round the ring.
TEST_F(DeviceTest, TheLeadShrinksBackAndStaysInsideTheRing) {
  play_to(0);
  mix_service();
  play_to(7000);  // nearly the whole ring at once
  mix_service();
  EXPECT_LE(ds.mixed_until, audio_play_position() + ds.buffer_size) << "inside the ring";
  EXPECT_EQ(ds.mixed_until - (7168 - 1024), 7u * mix_block_size) << "six blocks ahead";
  for (int t = 0; t < 2000; t++) {
    audio_null_advance(441);
    mix_service();
  }
  const uint64_t pos = audio_play_position();
  EXPECT_EQ(ds.mixed_until, pos - pos % mix_block_size + 2 * mix_block_size)
      << "the design's one block after the one playing";
}

// However the device takes the ring, at once or a little at a time, with the service every
// 441 samples: it never plays a block the mixer has not written, and it hears the mix.
TEST_F(DeviceTest, ADeviceTakingSeveralBlocksAtOnceNeverPlaysStaleSound) {
  std::vector<uint8_t> sample(1 << 20, 255);
  play(15, sample.data(), static_cast<uint32_t>(sample.size()));
  for (uint32_t burst : {64u, 441u, 1024u, 2048u, 4096u}) {
    // The device takes `burst` samples whenever it has played its share of real time.
    uint64_t owed = 0;
    auto run_ticks = [&] {
      for (int t = 0; t < 300; t++) {
        owed += 441;
        while (owed >= burst) {
          audio_null_advance(burst);
          owed -= burst;
        }
        mix_service();
      }
    };
    const uint64_t stale0 = audio_stats().stale;
    run_ticks();
    // The first burst larger than the design's block of lead finds the mix behind once.
    EXPECT_LE(audio_stats().stale - stale0, burst > 1024 ? burst / 1024 : 0) << burst;
    const uint64_t stale1 = audio_stats().stale;
    run_ticks();
    EXPECT_EQ(audio_stats().stale, stale1) << "after the first bursts, at " << burst;
  }
}

// A block written at write_block is heard when the cursor gets there: with the service
// run every 441 samples, everything after the first block (the ring's own silence) is the
// mixed signal.
TEST_F(DeviceTest, TheMixIsHeardOneBlockBehindTheCursor) {
  std::vector<uint8_t> sample(1 << 20, 255);
  play(15, sample.data(), static_cast<uint32_t>(sample.size()));
  const uint32_t ticks = 60;  // three times round the ring
  for (uint32_t t = 0; t < ticks; t++) {
    audio_null_advance(441);
    mix_service();
  }
  const std::vector<uint8_t> out = captured();
  ASSERT_EQ(out.size(), 441u * ticks);
  for (uint32_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], i < 1024 ? 128 : 159) << i;
}

TEST_F(DeviceTest, SongStartReplacesTheBlockQueuedAfterTheOnePlaying) {
  play_to(3000);
  mix_service();
  EXPECT_EQ(ds.last_block, 3072u);
  std::vector<uint8_t> sample(1 << 16, 255);
  play_to(3050);
  mod_start();
  EXPECT_EQ(ds.write_block, 3072u);
  play(15, sample.data(), static_cast<uint32_t>(sample.size()));
  mix_service();
  EXPECT_EQ(mix.snd_channel[15].pos, 0u) << "that block counts as mixed";
  play_to(3071);
  mix_service();
  EXPECT_EQ(mix.snd_channel[15].pos, 0u);
  play_to(4096);
  mod_start();  // the cursor moved on since the last service: the block after it now
  EXPECT_EQ(ds.write_block, 5120u);
  EXPECT_EQ(ds.last_block, 5120u);
}

// With several blocks queued (a device that takes them three at a time), a new song
// replaces them all, from the block after the one playing: none of the old song is left to
// play, and the device finds as many blocks ahead as before.
TEST_F(DeviceTest, SongStartMixesEveryQueuedBlockAgain) {
  play_to(0);
  mix_service();
  play_to(3072);
  mix_service();
  ASSERT_EQ(ds.mixed_until, 7168u) << "three blocks after the one playing";
  const uint64_t mixed = audio_stats().mixed;
  play_to(3100);
  mod_start();
  EXPECT_EQ(audio_stats().mixed - mixed, 3u);
  EXPECT_EQ(ds.mixed_until, 7168u);
  EXPECT_EQ(ds.write_block, 6144u);
}

// The device's volume is its own: setting it leaves the player's setting, and so what a
// save at QUIT writes, as the player left it.
TEST_F(DeviceTest, MasterVolumeIsTheGainOfOurStreamAndLeavesTheSetting) {
  struct Case {
    uint8_t master;
    uint32_t gain;
  };
  cfg.master_volume = 5;
  for (Case c : {Case{0, 0}, Case{8, 0x80008000}, Case{15, 0xF000F000}, Case{20, 0xF000F000}}) {
    ds_set_master_volume(c.master);
    EXPECT_EQ(audio_get_volume(), c.gain) << int(c.master);
    EXPECT_EQ(cfg.master_volume, 5) << "the setting after the device was set to " << int(c.master);
    uint8_t file[cfg_file_size];
    cfg_pack(file);
    EXPECT_EQ(file[418], 5) << "the volume saved after the device was set to " << int(c.master);
  }
}

TEST_F(DeviceTest, SoundOffMakesEveryEntryPointANoOp) {
  std::vector<uint8_t> sample(4096, 255);
  play(0, sample.data(), 4096);
  mix_service();
  const uint32_t pos = mix.snd_channel[0].pos;
  proc.sound_off = 1;
  play_to(2048);
  mix_service();
  EXPECT_EQ(mix.snd_channel[0].pos, pos) << "nothing mixed";
  EXPECT_EQ(ds.last_block, 1024u);
  sfx_play(sample.data(), 15, 100);
  EXPECT_EQ(mix.snd_channel[15].data, nullptr);
  player.order_list[0] = 9;
  music_play("TQ_THEME");
  EXPECT_EQ(player.order_list[0], 9);
  EXPECT_EQ(mix.snd_channel[0].pos, pos);
  mix_set_music_volume(20);  // the mixer's volumes still change
  mix_set_sfx_volume(24);
  EXPECT_EQ(mix.music_volume, 20);
  EXPECT_EQ(mix.sfx_volume, 24);
}

}  // namespace
