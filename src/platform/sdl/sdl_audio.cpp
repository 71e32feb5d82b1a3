// SDL2's sound device: its callback reads the audio ring and moves the play position on. A
// device that goes away (unplugged, the sound server restarted) is reopened when one is
// there again; until then the position stands still and the game goes on silently.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>

namespace {

// A device gone away is looked for again this often.
constexpr uint32_t reopen_interval_ms = 1000;

struct SdlAudio {
  SDL_AudioDeviceID device = 0;  // 0 while closed or gone away
  bool lost = false;             // gone away: looked for again at next_try_ms
  uint32_t next_try_ms = 0;
  uint32_t rate = 44100;
  uint32_t samples = 512;
};

SdlAudio sdl_audio;

// The audio callback only reads the ring and moves the position on.
void sdl_callback(void*, Uint8* stream, int len) {
  audio_consume(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / sizeof(int16_t));
}

// Opens the SDL device (the subsystem too) and starts it. False with SDL's reason.
bool device_open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = static_cast<int>(sdl_audio.rate);
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(sdl_audio.samples);
  want.callback = sdl_callback;
  // Whatever the device's own format is, SDL converts ours to it.
  sdl_audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (sdl_audio.device == 0) {
    *why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(sdl_audio.device, 0);
  return true;
}

void device_close() {
  if (sdl_audio.device == 0) return;
  SDL_CloseAudioDevice(sdl_audio.device);
  sdl_audio.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

bool sdl_audio_open(uint32_t rate, uint32_t samples, std::string* why) {
  sdl_audio.rate = rate;
  sdl_audio.samples = samples;
  sdl_audio.lost = false;
  return device_open(why);
}

void sdl_audio_close() {
  device_close();
  sdl_audio.lost = false;
}

void sdl_audio_watch() {
  if (!sdl_audio.lost) {
    if (SDL_GetAudioDeviceStatus(sdl_audio.device) != SDL_AUDIO_STOPPED) return;
    // Gone away: the position stands still (the mixer waits for it) until a device is
    // there again.
    std::fprintf(stderr, "tq: the audio device went away; the game goes on without sound\n");
    device_close();
    sdl_audio.lost = true;
    sdl_audio.next_try_ms = SDL_GetTicks() + reopen_interval_ms;
    return;
  }
  if (static_cast<int32_t>(SDL_GetTicks() - sdl_audio.next_try_ms) < 0) return;
  std::string why;
  if (!device_open(&why)) {
    sdl_audio.next_try_ms = SDL_GetTicks() + reopen_interval_ms;
    return;
  }
  sdl_audio.lost = false;
  audio_note_reopened();
  std::fprintf(stderr, "tq: the audio device is back\n");
}
