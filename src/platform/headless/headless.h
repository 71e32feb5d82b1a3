// The headless backend: a virtual clock, scripted input, a null audio device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/script.h"
#include "platform/host_internal.h"

extern const HostBackend headless_backend;

// The headless host's own: the script it plays.
struct HeadlessState {
  Script script;           // the input, in time order
  size_t script_next = 0;  // first action not yet taken
  bool alt_held = false;   // an Alt key the script holds down (key_role)
};
extern HeadlessState headless;

// The null audio device (audio_null.cpp): its position moves as the steps go, and what it
// plays may be written to a WAV file.
bool audio_null_open(uint32_t rate, uint32_t samples, std::string* why);
void audio_null_close();
// Where the null device writes what it plays (empty: nowhere). The file is 16-bit mono, the
// samples as a device plays them.
void audio_null_set_capture(const char* wav_path);
// Completes the capture file at the end of the run (an empty one when the device was never
// opened).
void audio_null_finish();
// The null device plays n samples (called once per virtual tick).
void audio_null_advance(uint32_t samples);
