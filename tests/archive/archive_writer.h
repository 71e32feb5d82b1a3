// A tiny archive writer for the tests: lays out "tq.rhf" byte by byte, with every field
// open to being set wrong on purpose.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace archive_test {

using Bytes = std::vector<uint8_t>;

struct TestEntry {
  std::string name;  // 32 characters or more are written without a terminating zero
  uint32_t offset;
  uint32_t size;
};

struct TestArchive {
  std::vector<TestEntry> entries;
  Bytes data;  // the data area, written at the data area offset
  std::string magic = std::string("RHF32", 6);
  int count = -1;            // -1: the number of entries
  int record_size = 48;      // records are cut or padded to this size
  int64_t data_offset = -1;  // -1: right after the directory
  uint8_t reserved = 0;      // fill of the reserved fields and of the gap before the data
};

inline void put_le(Bytes& b, size_t at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; i++) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline Bytes build_archive(const TestArchive& a) {
  uint16_t count = static_cast<uint16_t>(a.count < 0 ? a.entries.size() : a.count);
  uint32_t dir_end = static_cast<uint32_t>(20 + a.entries.size() * a.record_size);
  uint32_t data_offset = static_cast<uint32_t>(a.data_offset < 0 ? dir_end : a.data_offset);

  Bytes out(20, a.reserved);
  memcpy(out.data(), a.magic.data(), 6);
  put_le(out, 8, count, 2);
  put_le(out, 10, static_cast<uint16_t>(a.record_size), 2);
  put_le(out, 12, data_offset, 4);
  for (const TestEntry& e : a.entries) {
    Bytes record(48, a.reserved);
    put_le(record, 4, e.offset, 4);
    put_le(record, 12, e.size, 4);
    memset(record.data() + 16, 0, 32);
    memcpy(record.data() + 16, e.name.data(), e.name.size() < 32 ? e.name.size() : 32);
    record.resize(a.record_size, a.reserved);
    out.insert(out.end(), record.begin(), record.end());
  }
  // A data area offset inside the directory overwrites it, as such a file would read.
  if (out.size() < data_offset + a.data.size()) out.resize(data_offset + a.data.size(), a.reserved);
  std::copy(a.data.begin(), a.data.end(), out.begin() + data_offset);
  return out;
}

// Entries stored back to back from offset 0, in the order given: what a packer writes.
inline TestArchive back_to_back(const std::vector<std::pair<std::string, std::string>>& files) {
  TestArchive a;
  for (const auto& [name, contents] : files) {
    a.entries.push_back(
        {name, static_cast<uint32_t>(a.data.size()), static_cast<uint32_t>(contents.size())});
    a.data.insert(a.data.end(), contents.begin(), contents.end());
  }
  return a;
}

inline Bytes cut(Bytes b, size_t length) {
  b.resize(length);
  return b;
}

}  // namespace archive_test
