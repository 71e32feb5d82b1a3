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

TEST(SdlAudio, TheCallbackConsumesTheRingWhileBlocksAreWrittenAhead) {
  host.options.mode = HostMode::Sdl;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(audio_open(44100)) << SDL_GetError();
  const uint32_t size = audio_buffer_size();
  ASSERT_EQ(size % audio_block_size, 0u);
  std::vector<uint8_t> block(audio_block_size, 200);
  uint32_t written = 0;  // ring offset of the next block to write
  uint32_t moved = 0, last = audio_play_cursor();
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
    // Stay two blocks ahead of the cursor, as the mixer will.
    uint32_t cursor = audio_play_cursor();
    moved += (cursor + size - last) % size;
    last = cursor;
    while ((written + size - cursor) % size < 2 * audio_block_size) {
      audio_write_block(written, block.data());
      written = (written + audio_block_size) % size;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  audio_set_volume(0x40004000);
  audio_close();
  EXPECT_FALSE(audio_is_open());
  // Half a second at 44,100 Hz, give or take the dummy driver's own pacing.
  EXPECT_GT(moved, 44100u / 8);
  unsetenv("SDL_AUDIODRIVER");
}
