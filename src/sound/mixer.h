// The sound device and the 16-voice software mixer: 44,100 Hz mono unsigned 8-bit, mixed a
// block of 1024 samples at a time into the host's ring ("primary buffer"), as many blocks
// per timer tick as keep the mix ahead of the device. Voices 0 to 13 carry the music, 14 and 15 the
// sound effects.
//
// Threads: the timer thread runs mix_service (and with it the player's rows and ticks);
// the main thread starts songs and effects and changes volumes. Every one of them hands
// over under mix_mutex. The host's audio callback never takes it: it only reads the ring.
#pragma once
#include <cstdint>
#include <mutex>

constexpr int voice_count = 16;
constexpr int music_voice_count = 14;  // voices 0..13; 14 and 15 are the effects'
constexpr uint32_t mix_block_size = 1024;
constexpr int vol_rows = 65;  // volumes 0..64
constexpr int clip_size = 2048;
constexpr uint16_t mix_gain_default = 32;

// One mixer voice. The fields marked (player) belong to the module player; the mixer only
// reads step from them.
struct SndChannel {
  uint32_t pos;           // whole-sample position from the sample start
  uint32_t row_pos;       // (player) pos at the start of the row
  uint32_t length;        // sample bytes; a voice that does not loop stops here
  uint32_t loop_start;    // loop start offset
  uint32_t loop_len;      // loop end - loop start; below 3: no loop
  uint32_t freq_factor;   // (player) step = freq_factor / period
  const uint8_t* data;    // first sample byte, nullptr: silent
  uint16_t step;          // 8.8 fixed point, added per output sample
  uint16_t period;        // (player)
  uint16_t row_period;    // (player) period at the start of the row
  uint16_t vib_period;    // (player)
  uint16_t slide_scale;   // (player)
  uint16_t porta_target;  // (player)
  uint16_t porta_speed;   // (player)
  int16_t vol_slide;      // (player) its low byte, signed, is the change per tick
  uint8_t frac;           // fractional position in 1/256 of a sample
  uint8_t volume;         // 0..64
  uint8_t fx_flags;       // (player)
  uint8_t porta_up;       // (player) the slide's amount a tick; the command gives its way
  uint8_t porta_down;     // (player)
  uint8_t vib_pos;        // (player)
  uint8_t vib_speed;      // (player)
  uint8_t vib_depth;      // (player)
};

struct MixerState {
  SndChannel snd_channel[voice_count];
  int8_t vol_table[vol_rows][256];  // [v][s] = (s - 128) * v >> 6
  uint8_t clip_table[clip_size];    // accumulator -> output byte; 1024 (silence) -> 127
  uint16_t mix_buffer[mix_block_size];
  uint32_t tick_rest;  // samples of the current player tick still to mix
  uint32_t cursor;     // where the voice mixers add into mix_buffer
  uint16_t rate;
  uint16_t mix_gain;
  uint8_t voices;  // the voice count, 16
  // The mixer's own copies of the volume settings, changed only through the setters below
  // (under the lock), so the timer thread never reads the settings the main thread writes.
  uint8_t music_volume;
  uint8_t sfx_volume;
  // The music volume last asked for (the setting at mix_init, then each mix_set_music_volume),
  // before the cap: the level a fade has reached, which the game's state digest holds in the
  // setting's place, as the settings held it before the mixer kept its own.
  uint8_t music_level;
};

// The host's ring as the mixer sees it. The ring offsets are those of the device's play
// position, which counts every sample played since the device opened.
struct DeviceState {
  uint32_t buffer_size;  // ring bytes; 0 while no device is open
  uint32_t play_cursor;  // read at each service call
  uint32_t write_block;  // offset of the block to mix next
  uint32_t last_block;   // offset of the block mixed last
  uint64_t write_at;     // the play position write_block stands for
  uint64_t mixed_until;  // the end of the blocks mixed so far (the first block is silence)
  uint64_t seen;         // the play position at the last service call; no_position: none
  uint32_t reach;        // the most the device took between two calls, slowly forgotten
};
constexpr uint64_t no_position = UINT64_MAX;

extern MixerState mix;
extern DeviceState ds;
// The last mixed block; 127 (silence) until the first one. Written under mix_mutex: read it
// from another thread through mix_copy_out_block.
extern uint8_t out_block[mix_block_size];
// Guards mix, ds, out_block and the player's state (player.h).
extern std::mutex mix_mutex;

// Resets the mixer and the player (voices, instruments, tempo 132, speed 6, tick_rest 0),
// builds the tables, fills out_block with silence and takes the volumes from the settings.
// Runs once at start-up, whether or not sound will run.
void mix_init(uint16_t rate);
// Builds vol_table and clip_table (the caller holds mix_mutex or no other thread runs).
void mix_tables();
// The timer's hook: when the device has moved into a new block, mixes the block after it,
// and as many more as the device takes at a time, so it never plays past what is mixed.
void mix_service();
// Mixes the block at mixed_until (it becomes write_block) and moves mixed_until past it; the
// caller holds mix_mutex and a device is open.
void mix_next_block_unlocked();
// Mixes one block at write_block and writes it to the device (takes mix_mutex).
void mix_block();
// The same for a caller that already holds mix_mutex.
void mix_block_unlocked();
// Add n samples of one voice into mix_buffer at the block cursor (caller holds the lock).
void mix_music_channel(int voice, uint32_t n);
void mix_sfx_channel(int voice, uint32_t n);

// The volumes the mixer plays at, its own copies kept within 0..64 (mix_init takes them
// from the settings). They never write the setting: the sound setup writes what the player
// chose, and a fade or a tool sets the mixer for a while without it being saved. Music is
// heard at the new volume from the next block on; an effect keeps the volume it started
// with.
void mix_set_music_volume(uint8_t volume);
void mix_set_sfx_volume(uint8_t volume);
// A copy of out_block, taken under the lock (the oscilloscope strip).
void mix_copy_out_block(uint8_t dst[mix_block_size]);

// Opens the host's audio device. Returns the ring size (nonzero) or 0 with sound_off
// raised.
uint32_t ds_init(uint16_t rate);
// The ring positions as a device just opened has them (the caller holds mix_mutex).
void ds_reset_positions();
// Closes the device and raises sound_off; safe when nothing is open.
void ds_done();
// The device's master volume 0..15: the gain of our own stream, master * 4096 of 65535
// on each channel (above 15 as 15). The setting is not touched: the sound setup writes
// it and then sets the device, the start-up sets the device from it. Works whether or not
// sound runs.
void ds_set_master_volume(uint8_t master);
