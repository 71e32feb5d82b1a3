#include "platform/audio.h"

#include <SDL.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/wav_writer.h"

namespace {

// About 186 ms at 44,100 Hz: room for the mixer to stay a few blocks ahead of the device.
constexpr uint32_t ring_size = 8 * audio_block_size;
constexpr uint64_t no_block = UINT64_MAX;
// A device gone away is looked for again this often.
constexpr uint32_t reopen_interval_ms = 1000;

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
  uint32_t rate = 44100;
  bool open = false;
  // SDL2: the device, and whether it went away (then `device` is 0 and it is looked for).
  SDL_AudioDeviceID device = 0;
  bool lost = false;
  uint32_t next_try_ms = 0;
  std::string capture_path;
  WavWriter capture;
};

AudioState audio;

// Plays n samples from the ring at the position into out, then moves the position on.
void consume(int16_t* out, uint32_t n) {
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

// The audio callback only reads the ring and moves the position on.
void sdl_callback(void*, Uint8* stream, int len) {
  consume(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / sizeof(int16_t));
}

// Opens the SDL device (the subsystem too) and starts it. False with SDL's reason.
bool sdl_device_open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = static_cast<int>(audio.rate);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(audio.callback_samples);
  want.callback = sdl_callback;
  // Whatever the device's own format is, SDL converts ours to it.
  audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio.device == 0) {
    *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(audio.device, 0);
  return true;
}

void sdl_device_close() {
  if (audio.device == 0) return;
  SDL_CloseAudioDevice(audio.device);
  audio.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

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
  audio.rate = rate;
  audio.lost = false;
  if (host_mode() == HostMode::Headless) {
    // One capture a run: a device closed and opened again goes on writing the same file.
    if (!audio.capture_path.empty() && !audio.capture.file &&
        !wav_open(&audio.capture, audio.capture_path.c_str(), rate, 16)) {
      std::fprintf(stderr, "tq: cannot write %s\n", audio.capture_path.c_str());
      return false;
    }
    audio.open = true;
    return true;
  }
  std::string why;
  if (!sdl_device_open(&why)) {
    std::fprintf(stderr, "tq: cannot open the audio device: %s\n", why.c_str());
    return false;
  }
  audio.open = true;
  return true;
}

void audio_close() {
  if (!audio.open) return;
  sdl_device_close();
  audio.lost = false;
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
  if (!audio.open || host_mode() != HostMode::Sdl) return;
  if (!audio.lost) {
    if (SDL_GetAudioDeviceStatus(audio.device) != SDL_AUDIO_STOPPED) return;
    // Gone away: the position stands still (the mixer waits for it) until a device is
    // there again.
    std::fprintf(stderr, "tq: the audio device went away; the game goes on without sound\n");
    sdl_device_close();
    audio.lost = true;
    audio.next_try_ms = SDL_GetTicks() + reopen_interval_ms;
    return;
  }
  if (static_cast<int32_t>(SDL_GetTicks() - audio.next_try_ms) < 0) return;
  std::string why;
  if (!sdl_device_open(&why)) {
    audio.next_try_ms = SDL_GetTicks() + reopen_interval_ms;
    return;
  }
  audio.lost = false;
  audio.reopened.fetch_add(1, std::memory_order_relaxed);
  std::fprintf(stderr, "tq: the audio device is back\n");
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

void audio_null_set_capture(const char* wav_path) {
  audio.capture_path = wav_path ? wav_path : "";
}

void audio_null_finish() {
  if (audio.capture_path.empty()) return;
  // A run that never opened the device still leaves the file it was asked for: silence.
  if (!audio.capture.file && !wav_open(&audio.capture, audio.capture_path.c_str(), 44100, 16)) {
    std::fprintf(stderr, "tq: cannot write %s\n", audio.capture_path.c_str());
    return;
  }
  if (!wav_close(&audio.capture))
    std::fprintf(stderr, "tq: cannot write %s\n", audio.capture_path.c_str());
  audio.capture_path.clear();
}

void audio_null_advance(uint32_t samples) {
  if (!audio.open || host_mode() != HostMode::Headless) return;
  int16_t out[1024];
  while (samples > 0) {
    uint32_t n = samples < 1024 ? samples : 1024;
    consume(out, n);
    wav_write16(&audio.capture, out, n);
    samples -= n;
  }
}
