// The host's audio device: 44,100 Hz mono, read from a ring of unsigned 8-bit samples that
// stands for the device's primary buffer. The game writes 1024-byte blocks ahead of the
// play position; the device consumes the ring and moves the position on. What the device
// plays is signed 16-bit: the master volume is applied there, so a low volume keeps every
// bit of the mix.
// The device is the host backend's: SDL2's audio callback on the desktop, Web Audio in a
// browser; either only reads the ring (audio_consume) and moves the position on. A device
// that goes away (unplugged, the sound server restarted) is reopened when one is there
// again; until then the position stands still and the game goes on silently.
// Headless: a null device whose position moves 441 samples per virtual tick, optionally
// writing what it plays to a WAV file.
#pragma once
#include <cstdint>

constexpr uint32_t audio_block_size = 1024;

// SDL2: the samples the audio callback takes at a time, set before the device opens
// (default 512). Kept to a power of two from 64 to 1024.
void audio_set_callback_samples(uint32_t samples);
uint32_t audio_callback_samples();

// Opens the device. Returns false (and writes why to stderr) when it cannot be had.
bool audio_open(uint32_t rate);
void audio_close();
bool audio_is_open();
uint32_t audio_buffer_size();  // a multiple of 1024
// Samples the device has played since it was opened; the next one it plays is at ring
// offset position % audio_buffer_size().
uint64_t audio_play_position();
uint32_t audio_play_cursor();  // that ring offset
// Writes one block of audio_block_size bytes for the samples from play position `at` on, a
// multiple of the block size. A block of the ring the device gets to while it still holds
// the sound of an earlier round is played as silence and counted stale (one never written
// holds the silence the device starts with). A block the ring cannot hold yet (its bytes are
// still to be played a round earlier) is dropped.
void audio_write_block(uint64_t at, const uint8_t* block);
// Stream gain in the units of a wave-out volume: 0..0xFFFF for each channel, left in the
// low 16 bits. Only our own stream is scaled; the system mixer is never touched.
void audio_set_volume(uint32_t volume);
uint32_t audio_get_volume();
// One sample of the mix as the device plays it at that gain.
int16_t audio_sample_at_gain(uint8_t sample, uint32_t gain);

// SDL2: notices a device that went away and, a second after, tries to open one again.
// Called by the event pump on the main thread; cheap when the device is well.
void audio_watch_device();

// What the device did over the whole run, in blocks of audio_block_size samples: blocks
// handed to it, blocks it played, blocks it played (some of) before they were written, and
// the times it was opened again after going away.
struct AudioStats {
  uint64_t mixed, played, stale, reopened;
};
AudioStats audio_stats();
// "audio: mixed M, played P, stale S, reopened R" with its newline.
void audio_print_stats();
