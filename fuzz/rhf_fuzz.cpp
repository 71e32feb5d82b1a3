// Any bytes as "tq.rhf": opening and loading must never crash or touch memory outside
// the directory and the image, and every entry of a loaded archive must lie in its image.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/rhf.h"

namespace {

std::string archive_path;

void remove_file() {
  unlink(archive_path.c_str());
}

void prepare_path() {
  const char* tmp = getenv("TMPDIR");
  archive_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/rhf_fuzz_" +
                 std::to_string(static_cast<long>(getpid())) + ".rhf";
  atexit(remove_file);
}

volatile uint8_t sink;

const char* const lookups[] = {"A", "B", "LEVELS.DAT", "TQ_PAL.COL", "TQ_FONT.DAT", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (archive_path.empty()) prepare_path();

  FILE* f = fopen(archive_path.c_str(), "wb");
  if (!f || fwrite(data, 1, size, f) != size || fclose(f) != 0) {
    fprintf(stderr, "rhf_fuzz: cannot write %s\n", archive_path.c_str());
    abort();
  }

  uint16_t count = rhf_open(archive_path.c_str());
  // Loaded even after a refused open: that must never pass for success.
  uint32_t missing = rhf_load();
  rhf_close();
  if (count == 0 && missing == 0) {
    fprintf(stderr, "rhf_fuzz: a refused archive loaded as success\n");
    abort();
  }

  if (missing == 0) {
    // Every byte of every entry is read, so the sanitizer sees any entry outside the image.
    for (int i = 0; i < rhf.count; i++) {
      const RhfEntry& e = rhf.dir[i];
      if (static_cast<uint64_t>(e.offset) + e.size > rhf_data_size) {
        fprintf(stderr, "rhf_fuzz: entry %d lies past the %u-byte image\n", i, rhf_data_size);
        abort();
      }
      const RhfEntry* first = rhf_entry(e.name);
      if (!first || first > &e || rhf_find(e.name) != rhf.data + first->offset) {
        fprintf(stderr, "rhf_fuzz: entry %d \"%s\" not found as the first of its name\n", i,
                e.name);
        abort();
      }
      for (uint32_t j = 0; j < e.size; j++)
        sink = static_cast<uint8_t>(sink + rhf.data[e.offset + j]);
    }
  }
  for (const char* name : lookups) {
    const uint8_t* p = rhf_find(name);
    if (p) sink = static_cast<uint8_t>(sink + p[0]);
  }

  rhf_close();
  rhf_reset();
  return 0;
}
