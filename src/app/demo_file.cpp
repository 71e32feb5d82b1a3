/*
 * Turns a DemoFile into the .tqd byte layout and back, and formats its end line. demo_encode
 * appends every field through a Writer, then patches the length into the header and appends a
 * CRC-32 of all earlier bytes. demo_decode checks the mark, format, length and checksum first, and
 * only then walks the body with a Reader, whose first failed read or check becomes the single
 * reason it returns. Events are stored as step gaps in varints, so decoding adds them back up into
 * absolute steps. Both sides must keep the same field order, or every later field shifts.
 */
#include "app/demo_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "shell/crc32.h"

namespace {

constexpr char magic[8] = {'T', 'Q', 'D', 'E', 'M', 'O', 0x1a, '\n'};
// 8 + 2 + 2 + 4 = 16. Files shorter than this are refused before any field is read, and the body
// starts right after it.
constexpr size_t header_size = 16;  // magic, format, 0, length
// The mouse's kinds follow PadUp and are never recorded (demo_input.cpp): in a file they
// are corrupt.
constexpr uint8_t last_kind = static_cast<uint8_t>(HostEventKind::PadUp);

// Appends little-endian bytes to b; nothing it writes can fail.
struct Writer {
  std::vector<uint8_t> b;
  // Writes the low SIZE bytes of V, least significant first: n(0x1234, 2) appends 0x34, then 0x12.
  void n(uint64_t v, int size) {
    for (int i = 0; i < size; i++) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void raw(const void* p, size_t size) {
    const uint8_t* s = static_cast<const uint8_t*>(p);
    b.insert(b.end(), s, s + size);
  }
  // A u16 length followed by the bytes, the form Reader::str reads back.
  void str(const std::string& s) {
    n(s.size(), 2);
    raw(s.data(), s.size());
  }
  // Seven bits per byte, lowest first, with the top bit set on every byte but the last: 300
  // (0x12c) becomes 0xac, 0x02. A u32 never needs more than five bytes.
  void varint(uint32_t v) {
    while (v >= 0x80) {
      b.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    b.push_back(static_cast<uint8_t>(v));
  }
};

// Reads within the bytes it was given; the first read past them fails every read after it.
struct Reader {
  // The next unread byte; left is how many may still be read.
  const uint8_t* p;
  size_t left;
  const char* fault = nullptr;  // what is wrong with the demo, once something is
  // Copies SIZE bytes and advances, or records the fault and leaves p and left as they were. Once
  // a fault is set every read fails, so the decoder reads field after field and tests the fault
  // only at the end.
  bool take(void* out, size_t size) {
    if (fault) return false;
    if (size > left) {
      fault = "corrupt: a field runs past the end";
      return false;
    }
    if (size) std::memcpy(out, p, size);
    p += size;
    left -= size;
    return true;
  }
  // Reads SIZE little-endian bytes (SIZE at most 8) and returns 0 on failure, so a failed field
  // decodes as zero.
  uint64_t n(int size) {
    uint8_t bytes[8] = {};
    if (!take(bytes, static_cast<size_t>(size))) return 0;
    uint64_t v = 0;
    for (int i = size - 1; i >= 0; i--) v = v << 8 | bytes[i];
    return v;
  }
  // The same bounds rule as take, but the string is built straight from the input.
  std::string text(size_t size) {
    if (fault || size > left) {
      if (!fault) fault = "corrupt: a field runs past the end";
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p), size);
    p += size;
    left -= size;
    return s;
  }
  std::string str() { return text(static_cast<size_t>(n(2))); }
  // Reads at most five bytes. At the fifth (shift 28) only four bits of a u32 remain, so a byte
  // above 0x0f there, including any byte with its top bit set, falls through to the range fault.
  // Example: ff ff ff ff 0f gives 0xffffffff.
  uint32_t varint() {
    uint32_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t byte = static_cast<uint8_t>(n(1));
      if (fault) return 0;
      if (shift == 28 && byte > 0x0f) break;
      v |= static_cast<uint32_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return v;
    }
    fault = "corrupt: a step count is out of range";
    return 0;
  }
  // Keeps the first reason; later checks never replace it.
  void fail(const char* why) {
    if (!fault) fault = why;
  }
};

uint32_t crc_of(const uint8_t* data, size_t size) {
  return crc32_of(data, size);
}

}  // namespace

// The length is written as zero at first and patched into bytes 12 to 15 once the body is done.
// The CRC that follows is taken over the patched bytes.
std::vector<uint8_t> demo_encode(const DemoFile& demo) {
  Writer w;
  w.raw(magic, sizeof magic);
  w.n(demo_format, 2);
  w.n(0, 2);
  w.n(0, 4);  // the length, known at the end
  w.str(demo.game);
  w.n(demo.seed, 4);
  w.n(demo.warp, 4);
  w.str(demo.game_line);
  w.n(demo.settings.size(), 2);
  w.raw(demo.settings.data(), demo.settings.size());
  w.n(static_cast<uint8_t>(demo.level), 1);
  w.n(demo.level_digest, 8);
  w.str(demo.level_name);
  w.n(demo.level_text.size(), 4);
  w.raw(demo.level_text.data(), demo.level_text.size());
  w.n(demo.checkpoint_every, 2);
  w.n(demo.events.size(), 4);
  uint32_t last = 0;
  for (const DemoEvent& e : demo.events) {
    // Each event stores the gap since the previous one, so the events are taken to be in step
    // order. A gap under 128 costs one byte.
    w.varint(e.step - last);
    last = e.step;
    w.n(static_cast<uint8_t>(e.event.kind), 1);
    w.n(e.event.code, 1);
  }
  w.n(demo.checkpoints.size(), 4);
  for (uint32_t c : demo.checkpoints) w.n(c, 4);
  w.n(demo.end.ticks, 4);
  w.n(demo.end.scene, 4);
  w.n(demo.end.score, 4);
  w.n(demo.end.lives, 4);
  w.n(demo.end.state, 8);
  // The +4 counts the CRC still to be appended: 100 bytes so far give a length of 104.
  const uint32_t length = static_cast<uint32_t>(w.b.size() + 4);
  for (int i = 0; i < 4; i++) w.b[12 + i] = static_cast<uint8_t>(length >> (8 * i));
  w.n(crc_of(w.b.data(), w.b.size()), 4);
  return w.b;
}

// The checks run in order: empty, mark, header, format, length, then checksum. A cut file or one
// from another format therefore gets that reason rather than a checksum mismatch. *demo is
// replaced only when the whole file is valid.
bool demo_decode(const uint8_t* data, size_t size, DemoFile* demo, std::string* why) {
  char line[160];
  if (size == 0) {
    *why = "truncated: the file is empty";
    return false;
  }
  if (size < sizeof magic || std::memcmp(data, magic, sizeof magic) != 0) {
    // A file cut within its first bytes is still recognisably a start of a demo.
    const bool start = size < sizeof magic && std::memcmp(data, magic, size) == 0;
    *why = start ? "truncated: it ends within its first bytes" : "not a demo (no TQDEMO mark)";
    return false;
  }
  if (size < header_size) {
    *why = "truncated: it ends within its header";
    return false;
  }
  Reader r{data + sizeof magic, size - sizeof magic};
  const uint32_t format = static_cast<uint32_t>(r.n(2));
  r.n(2);
  const uint64_t length = r.n(4);
  if (format != demo_format) {
    std::snprintf(line, sizeof line,
                  "made by another version of the game (demo format %u; this game plays %u)",
                  format, demo_format);
    *why = line;
    return false;
  }
  if (size < length) {
    std::snprintf(line, sizeof line, "truncated: %zu of its %" PRIu64 " bytes", size, length);
    *why = line;
    return false;
  }
  // Below 20 bytes there is no room for a CRC after the header. A size above length means bytes
  // the header does not own.
  if (size > length || length < header_size + 4) {
    std::snprintf(line, sizeof line, "corrupt: %zu bytes where its header says %" PRIu64, size,
                  length);
    *why = line;
    return false;
  }
  uint32_t stored = 0;
  // The stored CRC is the file's last four bytes, little-endian.
  for (int i = 3; i >= 0; i--) stored = stored << 8 | data[size - 4 + static_cast<size_t>(i)];
  if (crc_of(data, size - 4) != stored) {
    *why = "corrupt: its checksum does not match its contents";
    return false;
  }
  // The body now excludes the header already read and the trailing CRC, so a field that runs past
  // the body faults instead of reading the checksum.
  r.left = size - 4 - header_size;
  DemoFile d;
  d.game = r.str();
  d.seed = static_cast<uint32_t>(r.n(4));
  d.warp = static_cast<uint32_t>(r.n(4));
  d.game_line = r.str();
  d.settings.resize(static_cast<size_t>(r.n(2)));
  r.take(d.settings.data(), d.settings.size());
  const uint8_t level = static_cast<uint8_t>(r.n(1));
  // An unknown kind is still cast below, but the recorded fault keeps d from ever being returned.
  if (level > static_cast<uint8_t>(DemoLevel::Text))
    r.fail("corrupt: an unknown kind of level script");
  d.level = static_cast<DemoLevel>(level);
  d.level_digest = r.n(8);
  d.level_name = r.str();
  d.level_text = r.text(static_cast<size_t>(r.n(4)));
  d.checkpoint_every = static_cast<uint32_t>(r.n(2));
  if (d.checkpoint_every == 0) r.fail("corrupt: a checkpoint interval of 0");
  const uint64_t events = r.n(4);
  // Every event takes three bytes at least: a count beyond that is a lie.
  if (events > r.left / 3) r.fail("corrupt: more events than the file can hold");
  uint64_t step = 0;
  // step is 64-bit, so the sum of gaps cannot wrap before the UINT32_MAX check. The loop stops at
  // the first fault.
  for (uint64_t i = 0; i < events && !r.fault; i++) {
    step += r.varint();
    const uint8_t kind = static_cast<uint8_t>(r.n(1));
    const uint8_t code = static_cast<uint8_t>(r.n(1));
    if (kind > last_kind) r.fail("corrupt: an unknown kind of event");
    if (step > UINT32_MAX) r.fail("corrupt: an event past the last step there can be");
    d.events.push_back({static_cast<uint32_t>(step), {static_cast<HostEventKind>(kind), code}});
  }
  const uint64_t checkpoints = r.n(4);
  // The same guard as for events, at four bytes per checkpoint.
  if (checkpoints > r.left / 4) r.fail("corrupt: more checkpoints than the file can hold");
  for (uint64_t i = 0; i < checkpoints && !r.fault; i++)
    d.checkpoints.push_back(static_cast<uint32_t>(r.n(4)));
  d.end.ticks = static_cast<uint32_t>(r.n(4));
  d.end.scene = static_cast<uint32_t>(r.n(4));
  d.end.score = static_cast<uint32_t>(r.n(4));
  d.end.lives = static_cast<uint32_t>(r.n(4));
  d.end.state = r.n(8);
  // The length already matched the file, so bytes left over here mean the fields ended early.
  if (!r.fault && r.left != 0) r.fail("corrupt: bytes after its end");
  // Steps never decrease, so checking the last event against the recorded ticks covers them all.
  if (!r.fault && !d.events.empty() && d.events.back().step > d.end.ticks)
    r.fail("corrupt: an event after the run's end");
  if (r.fault) {
    *why = r.fault;
    return false;
  }
  *demo = std::move(d);
  return true;
}

// The state is printed as 16 zero-padded hex digits.
std::string demo_end_line(const DemoEnd& end) {
  char line[160];
  std::snprintf(line, sizeof line,
                "demo: ticks %u, scene %u, score %u, lives %u, state %016" PRIx64, end.ticks,
                end.scene, end.score, end.lives, end.state);
  return line;
}
