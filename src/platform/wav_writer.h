// A WAV file of unsigned 8-bit mono samples, written as it grows; the sizes in its header
// are put right when it is closed.
#pragma once
#include <cstdint>
#include <cstdio>

struct WavWriter {
  FILE* file = nullptr;
  uint32_t samples = 0;
  uint32_t rate = 0;
};

bool wav_open(WavWriter* w, const char* path, uint32_t rate);
void wav_write(WavWriter* w, const uint8_t* data, uint32_t n);
bool wav_close(WavWriter* w);
