// A tiny NRM writer for the tests: chunks byte by byte, every field open to being set
// wrong on purpose, and packed patterns built row by row.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct InstrumentRecord {
  uint32_t length = 0;
  uint32_t loop_start = 0;
  uint32_t loop_end = 0;
  uint16_t c4_rate = 8363;
  uint8_t volume = 64;
};

// One entry of a packed row; a field left at -1 is not written.
struct Entry {
  int voice = 0;
  int note = -1;  // with an instrument: both or neither are written
  int inst = 0;
  int volume = -1;
  int command = -1;
  int param = 0;
};

// 64 rows, each a run of entries ended by a zero byte.
struct PatternWriter {
  std::vector<Entry> rows[64];
  PatternWriter& at(int row, Entry e) {
    rows[row].push_back(e);
    return *this;
  }
  Bytes bytes() const {
    Bytes b;
    for (const auto& row : rows) {
      for (const Entry& e : row) {
        uint8_t what = static_cast<uint8_t>(e.voice);
        if (e.note >= 0) what |= 0x20;
        if (e.volume >= 0) what |= 0x40;
        if (e.command >= 0) what |= 0x80;
        b.push_back(what);
        if (e.note >= 0) {
          b.push_back(static_cast<uint8_t>(e.note));
          b.push_back(static_cast<uint8_t>(e.inst));
        }
        if (e.volume >= 0) b.push_back(static_cast<uint8_t>(e.volume));
        if (e.command >= 0) {
          b.push_back(static_cast<uint8_t>(e.command));
          b.push_back(static_cast<uint8_t>(e.param));
        }
      }
      b.push_back(0);
    }
    return b;
  }
};

struct ModuleWriter {
  Bytes b{'N', 'R', 'M', 0};

  ModuleWriter& chunk(uint8_t kind, uint8_t arg) {
    b.push_back(kind);
    b.push_back(arg);
    return *this;
  }
  ModuleWriter& raw(const Bytes& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
    return *this;
  }
  ModuleWriter& tempo(uint8_t t) { return chunk('B', t); }
  ModuleWriter& speed(uint8_t s) { return chunk('S', s); }
  ModuleWriter& record(const InstrumentRecord& r) {
    put32(b, r.length);
    put32(b, r.loop_start);
    put32(b, r.loop_end);
    put32(b, 0xDEADBEEF);  // the stored data reference means nothing
    b.push_back(static_cast<uint8_t>(r.c4_rate));
    b.push_back(static_cast<uint8_t>(r.c4_rate >> 8));
    b.insert(b.end(), 14, 0);
    b.push_back(r.volume);
    b.insert(b.end(), 3, 0);
    return *this;
  }
  // An 'I' chunk: the record, then the sample (its length is the record's, unless the
  // test writes a different one on purpose).
  ModuleWriter& instrument(uint8_t slot, InstrumentRecord r, const Bytes& sample) {
    chunk('I', slot).record(r);
    return raw(sample);
  }
  ModuleWriter& redefine(uint8_t slot, const InstrumentRecord& r) {
    return chunk('F', slot).record(r);
  }
  ModuleWriter& order(std::initializer_list<uint8_t> list) {
    chunk('O', static_cast<uint8_t>(list.size()));
    b.insert(b.end(), list.begin(), list.end());
    return *this;
  }
  ModuleWriter& order(const Bytes& list, uint8_t count) {
    chunk('O', count);
    return raw(list);
  }
  ModuleWriter& pattern(uint8_t number, const Bytes& data) {
    return pattern_sized(number, static_cast<uint16_t>(data.size()), data);
  }
  ModuleWriter& pattern_sized(uint8_t number, uint16_t length, const Bytes& data) {
    chunk('P', number);
    b.push_back(static_cast<uint8_t>(length));
    b.push_back(static_cast<uint8_t>(length >> 8));
    return raw(data);
  }
  ModuleWriter& end() { return chunk(0, 0); }
};

}  // namespace sound_test
