#include "platform/audio.h"
#include <unistd.h>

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
    host.options.mode = HostMode::Sdl;
  }
  // Fills the whole ring with a known signal: byte i of the ring holds pattern(i).
  static uint8_t pattern(uint32_t i) { return static_cast<uint8_t>((i * 7 + i / 1024) & 0xFF); }
  void fill_ring() {
    std::vector<uint8_t> block(audio_block_size);
    for (uint32_t b = 0; b < audio_buffer_size() / audio_block_size; b++) {
      for (uint32_t i = 0; i < audio_block_size; i++) block[i] = pattern(b * audio_block_size + i);
      audio_write_block(b * audio_block_size, block.data());
    }
  }
  std::string path_;
};

}  // namespace

TEST_F(NullAudio, RingCursorAndCaptureCarryTheSignal) {
  ASSERT_EQ(audio_buffer_size() % audio_block_size, 0u);
  EXPECT_EQ(audio_play_cursor(), 0u);
  fill_ring();
  const uint32_t ticks = 40;  // 17,640 samples: more than twice round the ring
  for (uint32_t t = 1; t <= ticks; t++) {
    audio_null_advance(441);
    EXPECT_EQ(audio_play_cursor(), (441 * t) % audio_buffer_size());
  }
  audio_close();
  audio_null_finish();

  std::vector<uint8_t> wav = read_file(path_);
  ASSERT_EQ(wav.size(), 44 + 441 * ticks);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(le32(wav, 4), 36 + 441 * ticks);
  EXPECT_EQ(le32(wav, 24), 44100u);
  EXPECT_EQ(le32(wav, 40), 441 * ticks);
  for (uint32_t i = 0; i < 441 * ticks; i++)
    ASSERT_EQ(wav[44 + i], pattern(i % audio_buffer_size())) << "sample " << i;
}

TEST_F(NullAudio, BlocksWrapAtTheRingsEndAndTheGainScalesAroundTheMiddle) {
  std::vector<uint8_t> block(audio_block_size, 228);  // 100 above the middle
  const uint32_t last = audio_buffer_size() - 512;    // half the block wraps to offset 0
  audio_write_block(last, block.data());
  audio_set_volume(0x80008000);  // half, as wave volume 8 of 16
  EXPECT_EQ(audio_get_volume(), 0x80008000u);
  audio_null_advance(512);
  audio_close();
  audio_null_finish();
  std::vector<uint8_t> wav = read_file(path_);
  ASSERT_EQ(wav.size(), 44u + 512);
  for (int i = 0; i < 512; i++) ASSERT_EQ(wav[44 + i], 128 + 50) << i;  // offsets 0..511
}
