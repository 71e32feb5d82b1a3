// SDL2's sound device behind the audio ring (the SDL backend's audio functions).
#pragma once
#include <cstdint>
#include <string>

#include "platform/host_internal.h"

bool sdl_audio_open(uint32_t rate, uint32_t samples, std::string* why);
void sdl_audio_close();
void sdl_audio_watch();
