// Any bytes as "tq.cfg": loading must not crash, and what was loaded must survive a save
// and a second load unchanged.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/settings.h"

namespace {

// Both paths stay empty until the first input, which is how the fuzz entry knows to call
// prepare_paths once.
std::string in_path, out_path;

void remove_files() {
  unlink(in_path.c_str());
  unlink(out_path.c_str());
}

void prepare_paths() {
  const char* tmp = getenv("TMPDIR");
  // The process id keeps the files of fuzz processes running side by side apart, and atexit
  // removes both when the process ends.
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/cfg_fuzz_" +
                     std::to_string(static_cast<long>(getpid()));
  in_path = base + "_in.cfg";
  out_path = base + "_out.cfg";
  atexit(remove_files);
}

bool same(const Settings& a, const Settings& b) {
  // Compared field by field rather than with one memcmp of the whole struct, so padding bytes
  // cannot make equal settings look different.
  return memcmp(a.hof_table, b.hof_table, sizeof a.hof_table) == 0 &&
         a.control_type == b.control_type &&
         memcmp(a.key_table, b.key_table, sizeof a.key_table) == 0 &&
         a.move_delay == b.move_delay && a.master_volume == b.master_volume &&
         a.music_volume == b.music_volume && a.sfx_volume == b.sfx_volume;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (in_path.empty()) prepare_paths();

  FILE* f = fopen(in_path.c_str(), "wb");
  if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0) {
    fprintf(stderr, "cfg_fuzz: cannot write %s\n", in_path.c_str());
    abort();
  }
  cfg_load(in_path.c_str());
  // Whatever the bytes were, loading must leave a control type of one of these two values.
  if (cfg.control_type != RELATIVE && cfg.control_type != ABSOLUTE) {
    fprintf(stderr, "cfg_fuzz: control type %d is neither RELATIVE nor ABSOLUTE\n",
            static_cast<int>(cfg.control_type));
    abort();
  }
  // A copy, because the second cfg_load overwrites cfg.
  const Settings first = cfg;

  if (!cfg_save(out_path.c_str())) {
    fprintf(stderr, "cfg_fuzz: cannot save %s\n", out_path.c_str());
    abort();
  }
  cfg_load(out_path.c_str());
  if (!same(first, cfg)) {
    fprintf(stderr, "cfg_fuzz: settings changed by a save and a second load\n");
    abort();
  }
  return 0;
}
