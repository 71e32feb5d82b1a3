// What the sound tests share: a fresh mixer and player at full volumes, with the settings,
// the sound-off flag and the stream gain put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/host_internal.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "sound/player.h"

namespace sound_test {

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_cfg_ = cfg;
    saved_sound_off_ = proc.sound_off;
    proc.sound_off = 0;
    cfg.music_volume = 64;
    cfg.sfx_volume = 64;
    mix_init(44100);
  }
  void TearDown() override {
    if (ds.buffer_size) ds_done();
    audio_set_volume(0xFFFFFFFF);
    host.options.mode = HostMode::Window;
    cfg = saved_cfg_;
    proc.sound_off = saved_sound_off_;
    // No voice or instrument may keep pointing into the test's buffers.
    mix_init(44100);
  }

  // Mixes n samples of one voice into a fresh mix_buffer and returns what it added there.
  static std::vector<int> voice_output(int voice, uint32_t n) {
    for (uint16_t& a : mix.mix_buffer) a = 1024;
    mix.cursor = 0;
    if (voice < music_voice_count)
      mix_music_channel(voice, n);
    else
      mix_sfx_channel(voice, n);
    std::vector<int> out(n);
    for (uint32_t k = 0; k < n; k++) out[k] = static_cast<int16_t>(mix.mix_buffer[k]) - 1024;
    return out;
  }

  // Starts a plain sample on a voice: step 1.0, looping as asked.
  static SndChannel& play(int voice, const uint8_t* data, uint32_t length, uint32_t loop_start = 0,
                          uint32_t loop_len = 0, uint8_t volume = 64, uint16_t step = 256) {
    SndChannel& c = mix.snd_channel[voice];
    c = SndChannel{};
    c.data = data;
    c.length = length;
    c.loop_start = loop_start;
    c.loop_len = loop_len;
    c.volume = volume;
    c.step = step;
    return c;
  }

  Settings saved_cfg_{};
  uint8_t saved_sound_off_ = 0;
};

}  // namespace sound_test
