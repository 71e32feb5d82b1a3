// The headless backend: a virtual clock, scripted input, a null audio device.
#pragma once
#include "platform/host_internal.h"

extern const HostBackend headless_backend;

// The null audio device (audio_null.cpp).
bool audio_null_open(uint32_t rate, uint32_t samples, std::string* why);
void audio_null_close();
