/*
 * Writes a mono PCM WAV file in one pass: wav_open puts a 44-byte header with zero sizes,
 * wav_write or wav_write16 append samples and count what fwrite took, and wav_close seeks back to
 * rewrite that header with the final count. Calls must come in that order on one WavWriter.
 */
#include "platform/headless/wav_writer.h"

namespace {

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void make_header(uint8_t* h, uint32_t rate, uint16_t bits, uint32_t samples) {
  // The RIFF size is 36 plus the data, which is the 44-byte header less its first 8 bytes. For 441
  // 16-bit samples, 882 data bytes give 918.
  const uint32_t bytes = samples * (bits / 8u);
  const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
  const int at[] = {0, 8, 12, 36};
  for (int i = 0; i < 4; i++)
    for (int k = 0; k < 4; k++) h[at[i] + k] = static_cast<uint8_t>(tags[i][k]);
  put32(h + 4, 36 + bytes);
  put32(h + 16, 16);                               // fmt chunk size
  put16(h + 20, 1);                                // PCM
  put16(h + 22, 1);                                // mono
  put32(h + 24, rate);                             // samples a second
  put32(h + 28, rate * (bits / 8u));               // bytes a second
  put16(h + 32, static_cast<uint16_t>(bits / 8));  // block align
  put16(h + 34, bits);                             // bits a sample
  put32(h + 40, bytes);
}

}  // namespace

bool wav_open(WavWriter* w, const char* path, uint32_t rate, uint16_t bits) {
  w->file = std::fopen(path, "wb");
  w->samples = 0;
  w->rate = rate;
  // Any width but 16 becomes 8, and a write of the other width then writes nothing.
  w->bits = bits == 16 ? 16 : 8;
  if (!w->file) return false;
  uint8_t h[44];
  make_header(h, rate, w->bits, 0);
  return std::fwrite(h, 1, sizeof h, w->file) == sizeof h;
}

void wav_write(WavWriter* w, const uint8_t* data, uint32_t n) {
  if (!w->file || w->bits != 8) return;
  w->samples += static_cast<uint32_t>(std::fwrite(data, 1, n, w->file));
}

void wav_write16(WavWriter* w, const int16_t* data, uint32_t n) {
  if (!w->file || w->bits != 16) return;
  uint8_t bytes[2048];
  while (n > 0) {
    // The buffer holds at most 1024 samples, so 2500 samples go as 1024, 1024 and 452.
    const uint32_t k = n < sizeof bytes / 2 ? n : sizeof bytes / 2;
    for (uint32_t i = 0; i < k; i++) put16(bytes + 2 * i, static_cast<uint16_t>(data[i]));
    w->samples += static_cast<uint32_t>(std::fwrite(bytes, 2, k, w->file));
    data += k;
    n -= k;
  }
}

bool wav_close(WavWriter* w) {
  if (!w->file) return false;
  uint8_t h[44];
  make_header(h, w->rate, w->bits, w->samples);
  // Each step runs even after one fails, so the file is always closed, and ok keeps any failure.
  bool ok = std::fseek(w->file, 0, SEEK_SET) == 0;
  ok = std::fwrite(h, 1, sizeof h, w->file) == sizeof h && ok;
  ok = std::fclose(w->file) == 0 && ok;
  w->file = nullptr;
  return ok;
}
