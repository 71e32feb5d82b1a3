// Reads back the modules the workshop writes, for the music tests: the chunks in order,
// the instrument records and the patterns decoded into rows of entries.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../../tools/music/nrm.h"

namespace nrm_test {

struct Entry {
  int voice = 0;
  int note = -1, instrument = -1;  // -1: no note-and-instrument bytes
  int volume = -1;
  int command = -1, parameter = -1;
  bool operator==(const Entry&) const = default;
};

struct Module {
  bool ok = false;
  std::string kinds;  // one letter per chunk in order ('I', 'F', 'B', ...)
  int tempo = -1, speed = -1;
  std::map<int, NrmInstrument> records;  // by slot
  std::map<int, std::vector<uint8_t>> samples;
  std::vector<uint8_t> order;
  std::map<int, std::vector<uint8_t>> patterns;  // packed, by number
};

inline Module read_module(const std::vector<uint8_t>& m) {
  Module out;
  if (m.size() < 6 || m[0] != 'N' || m[1] != 'R' || m[2] != 'M' || m[3] != 0) return out;
  size_t at = 4;
  while (at + 2 <= m.size()) {
    uint8_t kind = m[at], arg = m[at + 1];
    at += 2;
    if (kind == 0 && arg == 0) {
      out.ok = at == m.size();
      return out;
    }
    out.kinds += char(kind);
    if (kind == 'B') out.tempo = arg;
    if (kind == 'S') out.speed = arg;
    if (kind == 'I' || kind == 'F') {
      if (at + nrm_record_size > m.size()) return out;
      NrmInstrument r = nrm_read_record(&m[at]);
      at += nrm_record_size;
      out.records[arg] = r;
      if (kind == 'I') {
        if (at + r.length > m.size()) return out;
        out.samples[arg].assign(m.begin() + at, m.begin() + at + r.length);
        at += r.length;
      }
    }
    if (kind == 'O') {
      if (at + arg > m.size()) return out;
      out.order.assign(m.begin() + at, m.begin() + at + arg);
      at += arg;
    }
    if (kind == 'P') {
      if (at + 2 > m.size()) return out;
      size_t n = m[at] | m[at + 1] << 8;
      at += 2;
      if (at + n > m.size()) return out;
      out.patterns[arg].assign(m.begin() + at, m.begin() + at + n);
      at += n;
    }
  }
  return out;
}

// The 64 rows of a packed pattern; an empty result when the data is not 64 whole rows.
inline std::vector<std::vector<Entry>> decode_pattern(const std::vector<uint8_t>& p) {
  std::vector<std::vector<Entry>> rows;
  size_t at = 0;
  while (at < p.size() && rows.size() < nrm_rows) {
    std::vector<Entry> row;
    while (at < p.size() && p[at] != 0) {
      uint8_t what = p[at++];
      Entry e;
      e.voice = what & 31;
      size_t need = (what & nrm_has_note ? 2 : 0) + (what & nrm_has_volume ? 1 : 0) +
                    (what & nrm_has_command ? 2 : 0);
      if (at + need > p.size()) return {};
      if (what & nrm_has_note) {
        e.note = p[at++];
        e.instrument = p[at++];
      }
      if (what & nrm_has_volume) e.volume = p[at++];
      if (what & nrm_has_command) {
        e.command = p[at++];
        e.parameter = p[at++];
      }
      row.push_back(e);
    }
    if (at >= p.size()) return {};
    at++;  // the row's end
    rows.push_back(row);
  }
  if (rows.size() != nrm_rows || at != p.size()) return {};
  return rows;
}

}  // namespace nrm_test
