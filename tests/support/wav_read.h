// Reads back what the headless null device captured: the samples of the data chunk of an
// 8-bit mono WAV file (empty when the file is missing or has no data chunk).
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

}  // namespace test_wav
