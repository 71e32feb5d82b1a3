// A mono WAV file of unsigned 8-bit or signed 16-bit samples, written as it grows; the sizes
// in its header are put right when it is closed.
#pragma once
#include <cstdint>
#include <cstdio>

struct WavWriter {
  FILE* file = nullptr;
  uint32_t samples = 0;
  uint32_t rate = 0;
  uint16_t bits = 8;  // 8 or 16
};

bool wav_open(WavWriter* w, const char* path, uint32_t rate, uint16_t bits = 8);
// n samples of an 8-bit file.
void wav_write(WavWriter* w, const uint8_t* data, uint32_t n);
// n samples of a 16-bit file, stored little-endian whatever the machine.
void wav_write16(WavWriter* w, const int16_t* data, uint32_t n);
bool wav_close(WavWriter* w);
