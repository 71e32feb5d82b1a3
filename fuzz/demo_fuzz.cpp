// Any bytes as a demo file (.tqd): reading must not crash, and a demo it accepts must read
// back the same after being written again. Most bytes fail the checksum at once, so each
// input is also tried sealed: given a true header and checksum, so the reader's body is
// what gets explored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/demo_file.h"
#include "shell/crc32.h"

namespace {

bool same(const DemoFile& a, const DemoFile& b) {
  if (a.events.size() != b.events.size()) return false;
  for (size_t i = 0; i < a.events.size(); i++)
    if (a.events[i].step != b.events[i].step || a.events[i].event.kind != b.events[i].event.kind ||
        a.events[i].event.code != b.events[i].event.code)
      return false;
  return a.game == b.game && a.seed == b.seed && a.warp == b.warp && a.game_line == b.game_line &&
         a.settings == b.settings && a.level == b.level && a.level_digest == b.level_digest &&
         a.level_name == b.level_name && a.level_text == b.level_text &&
         a.checkpoint_every == b.checkpoint_every && a.checkpoints == b.checkpoints &&
         a.end == b.end;
}

void try_bytes(const uint8_t* data, size_t size) {
  DemoFile demo;
  std::string why;
  if (!demo_decode(data, size, &demo, &why)) {
    if (why.empty()) abort();  // a refusal always says why
    return;
  }
  const std::vector<uint8_t> again = demo_encode(demo);
  DemoFile back;
  if (!demo_decode(again.data(), again.size(), &back, &why) || !same(demo, back)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try_bytes(data, size);
  // Sealed: the mark, the format, the length and the checksum made true around the bytes.
  std::vector<uint8_t> sealed = {'T', 'Q', 'D', 'E', 'M', 'O', 0x1a, '\n', 1, 0, 0, 0, 0, 0, 0, 0};
  sealed.insert(sealed.end(), data, data + size);
  const uint32_t length = static_cast<uint32_t>(sealed.size() + 4);
  for (int i = 0; i < 4; i++) sealed[12 + i] = static_cast<uint8_t>(length >> (8 * i));
  const uint32_t crc = crc32_of(sealed.data(), sealed.size());
  for (int i = 0; i < 4; i++) sealed.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  try_bytes(sealed.data(), sealed.size());
  return 0;
}
