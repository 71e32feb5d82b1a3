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
#include "platform/host_internal.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/player.h"
#include "sound/sfx.h"
#include "sound_fixture.h"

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
  std::vector<uint8_t> captured() {
    ds_done();
    audio_null_finish();
    std::ifstream f(path_, std::ios::binary);
    std::vector<uint8_t> wav{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    return wav.size() >= 44 ? std::vector<uint8_t>(wav.begin() + 44, wav.end()) : wav;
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
// ring is followed by block 0.
TEST_F(DeviceTest, ServiceMixesTheBlockAfterTheOnePlayingOnce) {
  std::vector<uint8_t> sample(1 << 20, 200);
  SndChannel& c = play(15, sample.data(), static_cast<uint32_t>(sample.size()));
  struct Step {
    uint32_t cursor, write_block;
    bool mixes;
  };
  const Step steps[] = {
      {0, 1024, true},    {0, 1024, false},    {441, 1024, false},
      {1024, 2048, true}, {2047, 2048, false}, {7167, 7168, true},
      {7168, 0, true},    {8191, 0, false},    {0, 1024, true},
  };
  for (const Step& s : steps) {
    play_to(s.cursor);
    const uint32_t pos = c.pos;
    mix_service();
    EXPECT_EQ(ds.write_block, s.write_block) << "cursor " << s.cursor;
    EXPECT_EQ(ds.last_block, s.write_block) << "cursor " << s.cursor;
    EXPECT_EQ(c.pos != pos, s.mixes) << "cursor " << s.cursor;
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

TEST_F(DeviceTest, MasterVolumeIsTheGainOfOurStream) {
  struct Case {
    uint8_t master;
    uint32_t gain;
  };
  for (Case c : {Case{0, 0}, Case{8, 0x80008000}, Case{15, 0xF000F000}, Case{20, 0xF000F000}}) {
    ds_set_master_volume(c.master);
    EXPECT_EQ(audio_get_volume(), c.gain) << int(c.master);
    EXPECT_EQ(cfg.master_volume, c.master);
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
  mix_set_music_volume(20);  // the settings still change
  mix_set_sfx_volume(24);
  EXPECT_EQ(cfg.music_volume, 20);
  EXPECT_EQ(cfg.sfx_volume, 24);
}

}  // namespace
