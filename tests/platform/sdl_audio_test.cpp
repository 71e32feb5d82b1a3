// The real audio path: SDL's callback thread reads the ring while the game writes blocks
// ahead of it. Run with SDL's dummy driver, which plays in real time without a sound card.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/host_internal.h"
#include "support/files.h"

TEST(SdlAudio, TheCallbackConsumesTheRingWhileBlocksAreWrittenAhead) {
  host.options.mode = HostMode::Window;
  test_files::set_env("SDL_AUDIODRIVER", "dummy");
  ASSERT_TRUE(audio_open(44100)) << SDL_GetError();
  const uint32_t size = audio_buffer_size();
  ASSERT_EQ(size % audio_block_size, 0u);
  std::vector<uint8_t> block(audio_block_size, 200);
  uint64_t written = audio_block_size;  // the first block is the device's own silence
  const uint64_t start = audio_play_position();
  const uint64_t mixed0 = audio_stats().mixed;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
    // Stay the block after the one playing ahead of the device, as the mixer does.
    const uint64_t pos = audio_play_position();
    if (written < pos - pos % audio_block_size + audio_block_size)
      written = pos - pos % audio_block_size + audio_block_size;
    while (written < pos - pos % audio_block_size + 2 * audio_block_size) {
      audio_write_block(written, block.data());
      written += audio_block_size;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const uint64_t moved = audio_play_position() - start;
  EXPECT_EQ(audio_play_cursor(), audio_play_position() % size);
  EXPECT_GT(audio_stats().mixed, mixed0);
  audio_set_volume(0x40004000);
  audio_close();
  EXPECT_FALSE(audio_is_open());
  // Half a second at 44,100 Hz, give or take the dummy driver's own pacing.
  EXPECT_GT(moved, 44100u / 8);
  EXPECT_LT(moved, 44100u * 2) << "the dummy driver plays in real time";
  test_files::unset_env("SDL_AUDIODRIVER");
}
