// The 16-voice mixer: tables, the block loop with the player's ticks inside it, the two
// voice mixers and the timer's service.
#include "sound/mixer.h"

#include <cstring>

#include "platform/audio.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "sound/player.h"

MixerState mix;
DeviceState ds;
uint8_t out_block[mix_block_size];
std::mutex mix_mutex;

namespace {

struct Silence {
  Silence() { memset(out_block, 127, sizeof out_block); }
} silence;

uint8_t volume_cap(uint8_t v) {
  return v > 64 ? 64 : v;
}

// Adds n samples of voice c at volume v (0..64) at the block cursor.
void mix_voice(SndChannel& c, unsigned v, uint32_t n) {
  if (!c.data || n == 0) return;
  if (v > 64) v = 64;
  const int8_t* vt = mix.vol_table[v];
  uint16_t* acc = mix.mix_buffer + mix.cursor;
  const uint8_t* data = c.data;
  uint32_t p = c.pos;
  uint8_t f = c.frac;
  const uint8_t sf = static_cast<uint8_t>(c.step & 0xFF);
  const uint32_t sw = c.step >> 8;
  // A loop that does not lie inside the sample is no loop: the voice then stops at length.
  const bool loops = c.loop_len >= 3 && uint64_t{c.loop_start} + c.loop_len <= c.length;
  if (!loops) {
    while (n > 0 && p < c.length) {
      *acc++ += static_cast<uint16_t>(vt[data[p]]);
      const unsigned t = f + sf;
      f = static_cast<uint8_t>(t);
      p += sw + (t >> 8);
      n--;
    }
  } else {
    const uint32_t loop_end = c.loop_start + c.loop_len;
    for (; n > 0; n--) {
      if (p >= loop_end) {
        p -= c.loop_len;
        // A step longer than the loop (or an offset past it) still lands inside the loop.
        if (p >= loop_end) p = c.loop_start + (p - c.loop_start) % c.loop_len;
      }
      *acc++ += static_cast<uint16_t>(vt[data[p]]);
      const unsigned t = f + sf;
      f = static_cast<uint8_t>(t);
      p += sw + (t >> 8);
    }
  }
  c.pos = p;
  c.frac = f;
}

// n samples of every voice at the cursor, in voice order.
void mix_voices(uint32_t n) {
  for (int v = 0; v < music_voice_count; v++) mix_music_channel(v, n);
  for (int v = music_voice_count; v < voice_count; v++) mix_sfx_channel(v, n);
  mix.cursor += n;
}

// The start of a player tick: a new row when the counter runs out, else the tick updates.
void start_tick() {
  if (--player.tick_counter == 0) {
    mod_next_row();
  } else {
    for (int v = 0; v < voice_count; v++) mod_tick(v);
  }
}

}  // namespace

void mix_tables() {
  for (int v = 0; v < vol_rows; v++) {
    for (int s = 0; s < 256; s++) mix.vol_table[v][s] = static_cast<int8_t>(((s - 128) * v) >> 6);
  }
  const int gain = mix.mix_gain ? mix.mix_gain : mix_gain_default;
  const int width = 32768 / gain;
  const int low = (clip_size - width) / 2;
  for (int j = 0; j < clip_size; j++) {
    int out = j < low ? 0 : j < low + width ? (j - low) * 255 / width : 255;
    mix.clip_table[j] = static_cast<uint8_t>(out);
  }
}

void mix_init(uint16_t rate) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  mix = MixerState{};
  mix.rate = rate;
  mix.mix_gain = mix_gain_default;
  mix.voices = voice_count;
  mix.music_volume = volume_cap(cfg.music_volume);
  mix.music_level = cfg.music_volume;
  mix.sfx_volume = volume_cap(cfg.sfx_volume);
  // Built now as well as at each song's start, so nothing mixed before a song can click.
  mix_tables();
  memset(out_block, 127, sizeof out_block);
  ds_reset_positions();
  player_reset();
}

void ds_reset_positions() {
  ds.play_cursor = ds.write_block = ds.last_block = 0;
  ds.write_at = 0;
  ds.mixed_until = mix_block_size;
  ds.seen = no_position;
  ds.reach = 0;
}

void mix_music_channel(int voice, uint32_t n) {
  SndChannel& c = mix.snd_channel[voice];
  mix_voice(c, c.volume * mix.music_volume / 64, n);
}

void mix_sfx_channel(int voice, uint32_t n) {
  SndChannel& c = mix.snd_channel[voice];
  mix_voice(c, c.volume, n);
}

void mix_block_unlocked() {
  for (uint32_t k = 0; k < mix_block_size; k++) mix.mix_buffer[k] = 1024;
  mix.cursor = 0;
  uint32_t remaining = mix_block_size;
  bool full = false;
  // The tick that began in the block before goes on first.
  if (mix.tick_rest != 0) {
    const uint32_t n = mix.tick_rest < remaining ? mix.tick_rest : remaining;
    mix.tick_rest -= n;
    mix_voices(n);
    if (mix.tick_rest != 0) full = true;
    remaining -= n;
  }
  // At least one tick starts after the rest, even when the rest filled the block exactly:
  // then all of that tick's samples fall into the next block.
  if (!full) {
    do {
      // A zero tick length (a rate too low for the tempo) would never fill the block.
      const uint32_t spt = player.samples_per_tick ? player.samples_per_tick : 1;
      const uint32_t n = spt < remaining ? spt : remaining;
      mix.tick_rest = spt - n;
      remaining -= n;
      start_tick();
      mix_voices(n);
    } while (remaining > 0);
  }
  for (uint32_t k = 0; k < mix_block_size; k++) {
    // Many loud voices can push the accumulator past either end: it saturates there.
    const int16_t a = static_cast<int16_t>(mix.mix_buffer[k]);
    out_block[k] = mix.clip_table[a < 0 ? 0 : a >= clip_size ? clip_size - 1 : a];
  }
  if (ds.buffer_size != 0 && audio_is_open()) audio_write_block(ds.write_at, out_block);
}

void mix_block() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  mix_block_unlocked();
}

// Mended: the design mixed only the block after the one being played, one a tick, trusting
// the device to take at most a block at a time, evenly. A sound server with a large period
// (or SDL's conversion in between) takes several back to back, and then played the ring's
// round-old sound. The mixer now keeps as many blocks ahead as the device has lately taken
// between two calls (never fewer than the one block of the design, never more than the
// ring holds), and a device that got past the mix anyway is followed from where it is.
// With a device that takes a block or less between calls, this is the design's block for
// block: the block after the one playing, mixed once.
void mix_service() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  if (proc.sound_off || ds.buffer_size == 0 || !audio_is_open()) return;
  const uint64_t pos = audio_play_position();
  ds.play_cursor = static_cast<uint32_t>(pos % ds.buffer_size);
  // The first call (the mixer was not serviced before) has nothing to measure.
  const uint64_t moved = ds.seen == no_position || pos < ds.seen ? 0 : pos - ds.seen;
  ds.seen = pos;
  const uint32_t kept = ds.reach - ds.reach / 256;  // halves in about 1.8 s of calls
  ds.reach = moved > kept ? static_cast<uint32_t>(moved > UINT32_MAX ? UINT32_MAX : moved) : kept;
  const uint32_t blocks = ds.buffer_size / mix_block_size;
  uint64_t lead = (uint64_t{ds.reach} + mix_block_size - 1) / mix_block_size;
  if (lead < 1) lead = 1;
  if (lead + 2 > blocks) lead = blocks > 2 ? blocks - 2 : 1;
  const uint64_t playing = pos - pos % mix_block_size;
  if (ds.mixed_until < playing + mix_block_size) ds.mixed_until = playing + mix_block_size;
  const uint64_t want = playing + (lead + 1) * mix_block_size;
  while (ds.mixed_until < want) mix_next_block_unlocked();
}

void mix_next_block_unlocked() {
  ds.write_at = ds.mixed_until;
  ds.write_block = static_cast<uint32_t>(ds.write_at % ds.buffer_size);
  ds.last_block = ds.write_block;
  mix_block_unlocked();
  ds.mixed_until += mix_block_size;
}

void mix_set_music_volume(uint8_t volume) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  mix.music_volume = volume_cap(volume);
  mix.music_level = volume;
}

void mix_set_sfx_volume(uint8_t volume) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  mix.sfx_volume = volume_cap(volume);
}

void mix_copy_out_block(uint8_t dst[mix_block_size]) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  memcpy(dst, out_block, mix_block_size);
}
