// Reads back a mono WAV file: the bytes of its data chunk (the samples of an 8-bit file;
// empty when the file is missing or has no data chunk), or the samples of a 16-bit one, as
// the headless null device captures what it plays.
#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_wav {

inline std::vector<uint8_t> samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t at = 12; at + 8 <= file.size();) {
    const uint32_t size = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 |
                          static_cast<uint32_t>(file[at + 7]) << 24;
    if (std::equal(file.begin() + at, file.begin() + at + 4, "data")) {
      const size_t end = std::min<size_t>(file.size(), at + 8 + size);
      return std::vector<uint8_t>(file.begin() + at + 8, file.begin() + end);
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

inline std::vector<int16_t> samples16(const std::string& path) {
  const std::vector<uint8_t> bytes = samples(path);
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); i++)
    out[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return out;
}

// A 16-bit capture in the 8-bit steps of the mix (a gain below full leaves it quieter).
inline std::vector<uint8_t> samples16_as_8bit(const std::string& path) {
  std::vector<uint8_t> out;
  for (int16_t s : samples16(path)) out.push_back(static_cast<uint8_t>((s >> 8) + 128));
  return out;
}

}  // namespace test_wav
