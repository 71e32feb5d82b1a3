#include "platform/audio.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/host_internal.h"

namespace {

// About 186 ms at 44,100 Hz: room for the mixer to stay a few blocks ahead of the device.
constexpr uint32_t ring_size = 8 * audio_block_size;
constexpr uint64_t no_block = UINT64_MAX;

struct AudioState {
  // Bytes the callback may read while a late mixer still writes them (a block it fell a
  // whole block behind on): relaxed atomics make that a glitch in the sound, never a race.
  std::atomic<uint8_t> ring[ring_size];
  // Samples played since the device was opened; only the device moves it.
  std::atomic<uint64_t> position{0};
  // The play position each block of the ring was written for (no_block: none), stored
  // after the block's bytes, so a reader that finds its position there sees them complete.
  // The first block holds the silence a device starts with.
  std::atomic<uint64_t> block_at[ring_size / audio_block_size];
  std::atomic<uint32_t> volume{0xFFFFFFFF};
  // The run's figures (audio_stats).
  std::atomic<uint64_t> mixed{0}, played{0}, stale{0}, reopened{0};
  uint64_t last_stale_block = no_block;  // the device's own
  uint32_t callback_samples = 512;
  bool open = false;
};

AudioState audio;

}  // namespace

// Plays n samples from the ring at the position into out, then moves the position on.
void audio_consume(int16_t* out, uint32_t n) {
  const uint32_t gain = audio.volume.load(std::memory_order_relaxed) & 0xFFFF;
  const uint64_t pos = audio.position.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < n; i++) {
    const uint64_t at = pos + i;
    const uint64_t block = at - at % audio_block_size;
    const uint64_t written =
        audio.block_at[block % ring_size / audio_block_size].load(std::memory_order_acquire);
    uint8_t s = 128;
    if (written == block) {
      s = audio.ring[at % ring_size].load(std::memory_order_relaxed);
    } else if (written != no_block && at / audio_block_size != audio.last_stale_block) {
      // What the ring holds here is a round old: silence instead, and counted. (A block
      // never written is the silence a device starts with, as before the mixer runs.)
      audio.last_stale_block = at / audio_block_size;
      audio.stale.fetch_add(1, std::memory_order_relaxed);
    }
    out[i] = audio_sample_at_gain(s, gain);
  }
  audio.position.store(pos + n, std::memory_order_release);
  audio.played.fetch_add(n, std::memory_order_relaxed);
}

int16_t audio_sample_at_gain(uint8_t sample, uint32_t gain) {
  const int32_t v = (static_cast<int32_t>(sample) - 128) * 256;
  return static_cast<int16_t>(int64_t{v} * (gain & 0xFFFF) / 0xFFFF);
}

void audio_set_callback_samples(uint32_t samples) {
  uint32_t n = 64;
  while (n < audio_block_size && n * 2 <= samples) n *= 2;
  audio.callback_samples = n;
}

uint32_t audio_callback_samples() {
  return audio.callback_samples;
}

bool audio_open(uint32_t rate) {
  if (audio.open) return true;
  for (std::atomic<uint8_t>& b : audio.ring) b.store(128, std::memory_order_relaxed);
  audio.position.store(0);
  for (std::atomic<uint64_t>& b : audio.block_at) b.store(no_block, std::memory_order_relaxed);
  audio.block_at[0].store(0);
  audio.last_stale_block = no_block;
  std::string why;
  if (!host_backend()->audio_open(rate, audio.callback_samples, &why)) {
    if (!why.empty()) std::fprintf(stderr, "tq: cannot open the audio device: %s\n", why.c_str());
    return false;
  }
  audio.open = true;
  return true;
}

void audio_close() {
  if (!audio.open) return;
  host_backend()->audio_close();
  audio.open = false;
}

bool audio_is_open() {
  return audio.open;
}
uint32_t audio_buffer_size() {
  return ring_size;
}
uint64_t audio_play_position() {
  return audio.position.load(std::memory_order_acquire);
}
uint32_t audio_play_cursor() {
  return static_cast<uint32_t>(audio_play_position() % ring_size);
}

void audio_write_block(uint64_t at, const uint8_t* block) {
  if (at % audio_block_size != 0 || at + audio_block_size > audio_play_position() + ring_size)
    return;
  for (uint32_t i = 0; i < audio_block_size; i++)
    audio.ring[(at + i) % ring_size].store(block[i], std::memory_order_relaxed);
  audio.block_at[at % ring_size / audio_block_size].store(at, std::memory_order_release);
  audio.mixed.fetch_add(1, std::memory_order_relaxed);
}

void audio_set_volume(uint32_t volume) {
  audio.volume.store(volume, std::memory_order_relaxed);
}
uint32_t audio_get_volume() {
  return audio.volume.load(std::memory_order_relaxed);
}

void audio_watch_device() {
  if (audio.open) host_backend()->audio_watch();
}

void audio_note_reopened() {
  audio.reopened.fetch_add(1, std::memory_order_relaxed);
}

AudioStats audio_stats() {
  return {audio.mixed.load(), audio.played.load() / audio_block_size, audio.stale.load(),
          audio.reopened.load()};
}

void audio_print_stats() {
  const AudioStats s = audio_stats();
  std::fprintf(stderr,
               "audio: mixed %" PRIu64 ", played %" PRIu64 ", stale %" PRIu64 ", reopened %" PRIu64
               "\n",
               s.mixed, s.played, s.stale, s.reopened);
}
