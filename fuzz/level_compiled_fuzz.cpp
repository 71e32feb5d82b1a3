// Any bytes as LEVELS.DAT, the level script's compiled form, then the world and the picture
// of every scene it made: parsing must never read past the bytes given (the input is
// copied to a block of exactly its size, so the sanitizer sees any such read), and
// building and drawing must never crash or write outside a table or the frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    level_fuzz::start();
    started = true;
  }
  const std::vector<uint8_t> exact(data, data + size);
  level_fuzz::before_parse();
  level_parse_compiled(exact.data(), exact.size());
  level_fuzz::check_and_draw("level_compiled_fuzz");
  return 0;
}
