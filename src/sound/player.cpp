// The module player's clock: song start, rows, row commands and the tick updates.
#include "sound/player.h"

#include <cstring>
#include <mutex>

#include "platform/audio.h"
#include "sound/mixer.h"

PlayerState player;

const uint16_t period_table[12] = {27392, 25856, 24384, 23040, 21696, 20480,
                                   19328, 18240, 17216, 16256, 15360, 14496};

const uint8_t sine_table[32] = {0,   25,  50,  74,  98,  120, 142, 162, 180, 197, 212,
                                225, 236, 244, 250, 254, 255, 254, 250, 244, 236, 225,
                                212, 197, 180, 162, 142, 120, 98,  74,  50,  25};

namespace {

// A period of 0 (no note yet) gives no pitch rather than a division by zero.
uint16_t step_for(uint32_t freq_factor, uint16_t period) {
  return period ? static_cast<uint16_t>(freq_factor / period) : 0;
}

// rate / divisor with a divisor of at least 1 (tempos 0 to 2 would give 0).
uint16_t tick_samples(uint32_t divisor) {
  const uint32_t n = mix.rate / (divisor ? divisor : 1);
  return static_cast<uint16_t>(n ? n : 1);
}

void clear_order_list() {
  memset(player.order_list, 0xFF, sizeof player.order_list);
  for (Pattern& p : player.pattern_table) p = Pattern{};
}

// Goes to the pattern of order position pos, or where the song goes on from there.
void order_enter(uint32_t pos) {
  // Bounded: one round of the list at most, then there is nothing to play.
  for (int tries = 0; tries <= order_list_size + 1; tries++) {
    // Past the last of 128 entries (or a jump past the list) is the end of the song too.
    if (pos >= order_list_size) pos = 0;
    const uint8_t entry = player.order_list[pos];
    if (entry >= 0xFE) {
      if (pos == 0) break;  // an empty song
      pos = 0;
      continue;
    }
    // 128..253 name no pattern: stepped over.
    if (entry >= pattern_count) {
      pos++;
      continue;
    }
    const Pattern& p = player.pattern_table[entry];
    player.order_pos = static_cast<uint16_t>(pos);
    player.pattern_cursor = p.data;
    player.pattern_end = p.data ? p.data + p.size : nullptr;
    return;
  }
  player.order_pos = 0;
  player.pattern_cursor = player.pattern_end = nullptr;
}

// The next byte of the pattern; false at its end (the rest of the pattern is empty rows).
bool next_byte(uint8_t* out) {
  if (!player.pattern_cursor || player.pattern_cursor >= player.pattern_end) return false;
  *out = *player.pattern_cursor++;
  return true;
}

// The instrument of slot k on voice c, restarted from its first sample.
void take_instrument(SndChannel& c, int k) {
  const Instrument& in = player.instruments[k];
  c.volume = in.volume;
  // Lengths and loops are cut to the sample data there really is.
  const uint32_t length = in.data ? (in.length < in.data_size ? in.length : in.data_size) : 0;
  const uint32_t loop_end = in.loop_end < length ? in.loop_end : length;
  c.length = length;
  c.loop_start = in.loop_start;
  c.loop_len = loop_end > in.loop_start ? loop_end - in.loop_start : 0;
  c.pos = 0;
  c.data = in.data;
  c.freq_factor = player.freq_factor[k];
  c.slide_scale = static_cast<uint16_t>(uint32_t{in.c4_rate} * 256 / 7876);
}

void volume_slide(SndChannel& c, uint8_t p) {
  const int x = p >> 4, y = p & 15;
  if (p > 0xF0) {
    c.vol_slide = static_cast<int16_t>(-y);
    c.volume = static_cast<uint8_t>(c.volume > y ? c.volume - y : 0);
  } else if (y == 15 && x != 0) {
    c.vol_slide = static_cast<int16_t>(x);
    c.volume = static_cast<uint8_t>(c.volume + x > 63 ? 63 : c.volume + x);
  } else if (p != 0) {
    c.vol_slide = static_cast<int16_t>(x - y);
  }
  c.fx_flags |= fx_vol_slide;
}

// Applies a row command; true when it ends the row.
bool row_command(SndChannel& c, uint8_t command, uint8_t p) {
  const uint32_t amount = (uint32_t{c.slide_scale} * p) >> 6;
  switch (command) {
    case 1:
      if (p == 0) break;
      if (p < 48) {
        player.speed = p;
        player.tick_counter = p;
      } else {
        player.tempo = p;
        player.samples_per_tick = tick_samples((p * 103u) >> 8);
      }
      break;
    case 2:
      player.row_index = pattern_rows;
      player.order_pos = p;
      break;
    case 3: player.row_index = pattern_rows; return true;
    case 4: volume_slide(c, p); break;
    // Mended: the amount was kept in a signed byte, so one over 127 slid the other way.
    case 5:
      if (amount & 0xFF) c.porta_down = static_cast<uint8_t>(amount & 0xFF);
      c.fx_flags |= fx_porta_down;
      break;
    case 6:
      if (amount & 0xFF) c.porta_up = static_cast<uint8_t>(amount & 0xFF);
      c.fx_flags |= fx_porta_up;
      break;
    case 7:
    case 12:
      c.pos = c.row_pos;
      c.period = c.row_period;
      c.step = step_for(c.freq_factor, c.period);
      c.fx_flags |= fx_tone_porta;
      if (p != 0) c.porta_speed = static_cast<uint16_t>(amount);
      break;
    case 8:
      if (p >> 4) c.vib_speed = p >> 4;
      if (p & 15) c.vib_depth = p & 15;
      c.vib_pos = 0;
      c.fx_flags |= fx_vibrato;
      break;
    case 15: c.pos = uint32_t{p} * 256; break;
    default: break;
  }
  return false;
}

}  // namespace

void player_reset() {
  player = PlayerState{};
  clear_order_list();
  player.tempo = 132;
  player.speed = 6;
  // Ready to tick before the first song starts, at the tempo's own length.
  player.tick_counter = player.speed;
  player.samples_per_tick = tick_samples(player.tempo * 24u / 60);
}

void mod_silence_unlocked() {
  clear_order_list();
  player.order_pos = 0;
  player.row_index = 0;
  player.pattern_cursor = player.pattern_end = nullptr;
  for (int v = 0; v < music_voice_count; v++) mix.snd_channel[v] = SndChannel{};
}

void mod_start_unlocked() {
  player.tick_counter = player.speed;
  player.samples_per_tick = tick_samples(player.tempo * 24u / 60);
  player.row_index = 0;
  for (SndChannel& c : mix.snd_channel) c = SndChannel{};
  const uint32_t eighth = mix.rate / 8 ? mix.rate / 8 : 1;
  for (int k = 0; k < instrument_count; k++) {
    if (player.instruments[k].length != 0)
      player.freq_factor[k] = uint32_t{player.instruments[k].c4_rate} * 54784 / eighth;
  }
  mix_tables();
  order_enter(0);
  // The block queued next is the one after the block playing now: read where the device
  // is, so the new song neither lands in the block being played nor is mixed twice.
  uint64_t queued_until = 0;
  if (ds.buffer_size != 0 && audio_is_open()) {
    const uint64_t pos = audio_play_position();
    queued_until = ds.mixed_until;
    ds.write_at = pos - pos % mix_block_size + mix_block_size;
    ds.write_block = static_cast<uint32_t>(ds.write_at % ds.buffer_size);
    ds.last_block = ds.write_block;
    ds.mixed_until = ds.write_at + mix_block_size;
  }
  mix_block_unlocked();
  // A device that takes several blocks at a time has more of the old song queued after that
  // block: they are mixed again with the new one, so the device never waits on a gap.
  while (ds.mixed_until < queued_until) mix_next_block_unlocked();
}

void mod_start() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  mod_start_unlocked();
}

void mod_next_row() {
  player.tick_counter = player.speed;
  if (player.row_index >= pattern_rows) {
    player.row_index = 0;
    order_enter(player.order_pos + 1u);
  }
  mod_row();
  player.row_index++;
}

void mod_row() {
  for (SndChannel& c : mix.snd_channel) {
    c.fx_flags = 0;
    c.row_period = c.period;
    c.row_pos = c.pos;
  }
  for (;;) {
    uint8_t what = 0, note = 0, inst = 0, volume = 0, command = 0, param = 0;
    if (!next_byte(&what) || what == 0) return;
    // An entry cut short by the end of the pattern is not played.
    if ((what & 0x20) && !(next_byte(&note) && next_byte(&inst))) return;
    if ((what & 0x40) && !next_byte(&volume)) return;
    if ((what & 0x80) && !(next_byte(&command) && next_byte(&param))) return;
    const int voice = what & 31;
    if (voice >= voice_count) continue;  // voices 16..31 do not exist: the entry is skipped
    SndChannel& c = mix.snd_channel[voice];
    if (what & 0x20) {
      // Instrument bytes above 64 name no slot: ignored.
      if (inst != 0 && inst <= instrument_count) take_instrument(c, inst - 1);
      if (note == 0xFE) {
        c.volume = 0;
      } else if (note != 0 && note < 0x90 && (note & 15) < 12) {  // semitones 12..15: none
        const uint16_t p = static_cast<uint16_t>(period_table[note & 15] >> (note >> 4));
        if (c.period == 0) c.row_period = p;
        c.porta_target = p;
        c.period = p;
        c.step = step_for(c.freq_factor, p);
      }
    }
    if ((what & 0x40) && volume <= 64) c.volume = volume;  // a volume above 64 is ignored
    if ((what & 0x80) && command <= 15 && row_command(c, command, param)) return;
  }
}

void mod_tick(int voice) {
  SndChannel& c = mix.snd_channel[voice];
  const uint8_t fx = c.fx_flags;
  if (fx & fx_vol_slide) {
    const int v = c.volume + static_cast<int8_t>(c.vol_slide & 0xFF);
    c.volume = static_cast<uint8_t>(v < 0 ? 0 : v > 63 ? 63 : v);
  }
  // The slides work in full integers and stop at the ends, so a slide past the top never
  // wraps round into a rumble; a voice without a note (period 0) has nothing to slide.
  if ((fx & fx_porta_down) && c.period) {
    const int32_t p = int32_t{c.period} + c.porta_down;
    c.period = static_cast<uint16_t>(p > period_max ? period_max : p);
    c.step = step_for(c.freq_factor, c.period);
  }
  if ((fx & fx_porta_up) && c.period) {
    const int32_t p = int32_t{c.period} - c.porta_up;
    c.period = static_cast<uint16_t>(p < period_min ? period_min : p);
    c.step = step_for(c.freq_factor, c.period);
  }
  if (fx & fx_tone_porta) {
    if (c.porta_target > c.period) {
      const uint32_t p = uint32_t{c.period} + c.porta_speed;
      c.period = p > c.porta_target ? c.porta_target : static_cast<uint16_t>(p);
    } else if (c.porta_target < c.period) {
      const int32_t p = int32_t{c.period} - c.porta_speed;
      c.period = p < c.porta_target ? c.porta_target : static_cast<uint16_t>(p);
    }
    c.step = step_for(c.freq_factor, c.period);
  }
  if (fx & fx_vibrato) {
    c.vib_pos = static_cast<uint8_t>(c.vib_pos + c.vib_speed);
    int d = ((sine_table[c.vib_pos & 31] * c.vib_depth) >> 7) * (c.slide_scale >> 6);
    if (c.vib_pos > 31) {
      d = -d;
      c.vib_pos = static_cast<uint8_t>(c.vib_pos - 31);
    }
    const int32_t vp = int32_t{c.period} + d;
    c.vib_period = static_cast<uint16_t>(vp < period_min   ? period_min
                                         : vp > period_max ? period_max
                                                           : vp);
    c.step = step_for(c.freq_factor, c.vib_period);
  }
}
