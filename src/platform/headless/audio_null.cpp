// The headless host's sound device: a null device whose position moves 441 samples per
// virtual tick, writing what it plays to a WAV file when asked to.
#include <cstdio>
#include <string>

#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "platform/headless/wav_writer.h"

namespace {

struct NullAudio {
  std::string capture_path;
  WavWriter capture;
};

NullAudio null_audio;

}  // namespace

bool audio_null_open(uint32_t rate, uint32_t, std::string*) {
  // One capture a run: a device closed and opened again goes on writing the same file.
  if (!null_audio.capture_path.empty() && !null_audio.capture.file &&
      !wav_open(&null_audio.capture, null_audio.capture_path.c_str(), rate, 16)) {
    std::fprintf(stderr, "tq: cannot write %s\n", null_audio.capture_path.c_str());
    return false;
  }
  return true;
}

void audio_null_close() {}

void audio_null_set_capture(const char* wav_path) {
  null_audio.capture_path = wav_path ? wav_path : "";
}

void audio_null_finish() {
  if (null_audio.capture_path.empty()) return;
  // A run that never opened the device still leaves the file it was asked for: silence.
  if (!null_audio.capture.file &&
      !wav_open(&null_audio.capture, null_audio.capture_path.c_str(), 44100, 16)) {
    std::fprintf(stderr, "tq: cannot write %s\n", null_audio.capture_path.c_str());
    return;
  }
  if (!wav_close(&null_audio.capture))
    std::fprintf(stderr, "tq: cannot write %s\n", null_audio.capture_path.c_str());
  null_audio.capture_path.clear();
}

void audio_null_advance(uint32_t samples) {
  if (!audio_is_open() || host_mode() != HostMode::Headless) return;
  int16_t out[1024];
  while (samples > 0) {
    uint32_t n = samples < 1024 ? samples : 1024;
    audio_consume(out, n);
    wav_write16(&null_audio.capture, out, n);
    samples -= n;
  }
}
