// A 64-bit digest of bytes (FNV-1a): a fingerprint of the game's state or of a level
// script, cheap enough to take every few ticks. Not a defence against anyone.
#pragma once
#include <cstddef>
#include <cstdint>

struct Digest {
  uint64_t h = 0xcbf29ce484222325ull;
  void byte(uint8_t b) { h = (h ^ b) * 0x100000001b3ull; }
  void bytes(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; i++) byte(p[i]);
  }
  // A number by its value, lowest byte first, whatever the layout of its type.
  void number(uint64_t v, int size) {
    for (int i = 0; i < size; i++) byte(static_cast<uint8_t>(v >> (8 * i)));
  }
};
