#include "platform/audio.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/wav_writer.h"

namespace {

// About 186 ms at 44,100 Hz: room for the mixer to stay a few blocks ahead of the cursor.
constexpr uint32_t ring_size = 8 * audio_block_size;

struct AudioState {
  // Bytes the callback may read while a late mixer still writes them (a block it fell a
  // whole block behind on): relaxed atomics make that a glitch in the sound, never a race.
  std::atomic<uint8_t> ring[ring_size];
  std::atomic<uint32_t> play_cursor{0};
  // Bumped after each block written, so the reader sees the block's bytes complete.
  std::atomic<uint32_t> writes{0};
  std::atomic<uint32_t> volume{0xFFFFFFFF};
  uint32_t callback_samples = 512;
  bool open = false;
  SDL_AudioDeviceID device = 0;
  std::string capture_path;
  WavWriter capture;
};

AudioState audio;

inline uint8_t apply_gain(uint8_t s, uint32_t gain) {
  int v = static_cast<int>(s) - 128;
  return static_cast<uint8_t>(128 + v * static_cast<int>(gain) / 0xFFFF);
}

// Plays n samples from the ring at the cursor into out, then moves the cursor on.
void consume(uint8_t* out, uint32_t n) {
  audio.writes.load(std::memory_order_acquire);
  uint32_t gain = audio.volume.load(std::memory_order_relaxed) & 0xFFFF;
  uint32_t pos = audio.play_cursor.load(std::memory_order_relaxed);
  for (uint32_t i = 0; i < n; i++) {
    out[i] = apply_gain(audio.ring[pos].load(std::memory_order_relaxed), gain);
    pos = (pos + 1) % ring_size;
  }
  audio.play_cursor.store(pos, std::memory_order_release);
}

// The audio callback only reads the ring and advances the play cursor.
void sdl_callback(void*, Uint8* stream, int len) {
  consume(stream, static_cast<uint32_t>(len));
}

}  // namespace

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
  audio.play_cursor.store(0);
  if (host_mode() == HostMode::Headless) {
    // One capture a run: a device closed and opened again goes on writing the same file.
    if (!audio.capture_path.empty() && !audio.capture.file &&
        !wav_open(&audio.capture, audio.capture_path.c_str(), rate)) {
      std::fprintf(stderr, "tq: cannot write %s\n", audio.capture_path.c_str());
      return false;
    }
    audio.open = true;
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "tq: no audio: %s\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = static_cast<int>(rate);
  want.format = AUDIO_U8;
  want.channels = 1;
  want.samples = static_cast<Uint16>(audio.callback_samples);
  want.callback = sdl_callback;
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio.device == 0) {
    std::fprintf(stderr, "tq: cannot open the audio device: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  audio.open = true;
  SDL_PauseAudioDevice(audio.device, 0);
  return true;
}

void audio_close() {
  if (!audio.open) return;
  if (audio.device) {
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio.open = false;
}

bool audio_is_open() {
  return audio.open;
}
uint32_t audio_buffer_size() {
  return ring_size;
}
uint32_t audio_play_cursor() {
  return audio.play_cursor.load(std::memory_order_acquire);
}

void audio_write_block(uint32_t offset, const uint8_t* block) {
  for (uint32_t i = 0; i < audio_block_size; i++)
    audio.ring[(offset + i) % ring_size].store(block[i], std::memory_order_relaxed);
  audio.writes.fetch_add(1, std::memory_order_release);
}

void audio_set_volume(uint32_t volume) {
  audio.volume.store(volume, std::memory_order_relaxed);
}
uint32_t audio_get_volume() {
  return audio.volume.load(std::memory_order_relaxed);
}

void audio_null_set_capture(const char* wav_path) {
  audio.capture_path = wav_path ? wav_path : "";
}

void audio_null_finish() {
  if (audio.capture_path.empty()) return;
  // A run that never opened the device still leaves the file it was asked for: silence.
  if (!audio.capture.file && !wav_open(&audio.capture, audio.capture_path.c_str(), 44100)) {
    std::fprintf(stderr, "tq: cannot write %s\n", audio.capture_path.c_str());
    return;
  }
  if (!wav_close(&audio.capture))
    std::fprintf(stderr, "tq: cannot write %s\n", audio.capture_path.c_str());
  audio.capture_path.clear();
}

void audio_null_advance(uint32_t samples) {
  if (!audio.open || audio.device) return;
  uint8_t out[1024];
  while (samples > 0) {
    uint32_t n = samples < sizeof out ? samples : sizeof out;
    consume(out, n);
    wav_write(&audio.capture, out, n);
    samples -= n;
  }
}
