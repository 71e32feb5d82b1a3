// The host's audio device: 44,100 Hz, unsigned 8-bit mono, read from a ring buffer that
// stands for the device's primary buffer. The game writes 1024-byte blocks ahead of the
// play cursor; the device consumes the ring and advances the cursor.
// SDL2: the audio callback reads the ring (it only reads the ring and moves the cursor).
// Headless: a null device whose cursor moves 441 samples per virtual tick, optionally
// writing what it plays to a WAV file.
#pragma once
#include <cstdint>

constexpr uint32_t audio_block_size = 1024;

// SDL2: the samples the audio callback takes at a time, set before the device opens
// (default 512). Kept to a power of two from 64 to 1024: the mixer writes the block after
// the one being played, so the play cursor must stop in every block of the ring.
void audio_set_callback_samples(uint32_t samples);
uint32_t audio_callback_samples();

// Opens the device. Returns false (and writes why to stderr) when it cannot be had.
bool audio_open(uint32_t rate);
void audio_close();
bool audio_is_open();
uint32_t audio_buffer_size();  // a multiple of 1024
uint32_t audio_play_cursor();  // ring offset of the next byte the device will play
// Writes one block of audio_block_size bytes at a ring offset (wraps at the ring's end).
void audio_write_block(uint32_t offset, const uint8_t* block);
// Stream gain in the units of a wave-out volume: 0..0xFFFF for each channel, left in the
// low 16 bits. Only our own stream is scaled; the system mixer is never touched.
void audio_set_volume(uint32_t volume);
uint32_t audio_get_volume();

// Headless only: where the null device writes what it plays (empty: nowhere).
void audio_null_set_capture(const char* wav_path);
// Headless only: completes the capture file at the end of the run (an empty one when the
// device was never opened).
void audio_null_finish();
// Headless only: the null device plays n samples (called once per virtual tick).
void audio_null_advance(uint32_t samples);
