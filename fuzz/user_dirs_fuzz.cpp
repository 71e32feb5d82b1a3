// Any bytes as the desktop's user-dirs.dirs: reading the pictures folder from it must not
// crash, and what it gives is either nothing or an absolute folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* home : {"/home/ann", ""}) {
    const std::string dir = paths_pictures_from_user_dirs(text, home);
    if (!dir.empty() && dir[0] != '/') {
      std::fprintf(stderr, "user_dirs_fuzz: a relative pictures folder: %s\n", dir.c_str());
      std::abort();
    }
  }
  return 0;
}
