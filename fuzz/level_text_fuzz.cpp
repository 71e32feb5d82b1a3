// Any bytes as a level script in its text form, then the world and the picture of every
// scene it made: parsing, building and drawing must never crash, hang, or write outside a
// table or the frame (guard bytes around the frame must stay as they were), and every
// scene kept must hold what the parser promises.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "level_fuzz_common.h"

namespace {

std::string script_path;

void remove_file() {
  unlink(script_path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (script_path.empty()) {
    level_fuzz::start();
    const char* tmp = getenv("TMPDIR");
    script_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/level_text_fuzz_" +
                  std::to_string(static_cast<long>(getpid())) + ".txt";
    atexit(remove_file);
  }
  FILE* f = fopen(script_path.c_str(), "wb");
  if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0) {
    fprintf(stderr, "level_text_fuzz: cannot write %s\n", script_path.c_str());
    abort();
  }
  level_fuzz::before_parse();
  level_parse_text(script_path.c_str());
  level_fuzz::check_and_draw("level_text_fuzz");
  return 0;
}
