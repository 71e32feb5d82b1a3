// Loading the archive's data area into one block of memory.
#include "archive/rhf.h"

#include <cstdlib>

namespace {

// Length of the open file in bytes; 0 when it cannot be told (nothing can be read then).
uint64_t file_length(FILE* f) {
  if (fseek(f, 0, SEEK_END) != 0) return 0;
  long end = ftell(f);
  return end > 0 ? static_cast<uint64_t>(end) : 0;
}

}  // namespace

uint32_t rhf_load() {
  // Refused: no archive open, nothing can be loaded; never report that as success.
  // Whatever an earlier load put in memory is left alone.
  if (!rhf.file || !rhf.dir || rhf.count == 0) return rhf.count ? rhf.count : 1;
  free(rhf.data);
  rhf.data = nullptr;
  rhf.loaded = false;
  rhf_data_size = 0;

  // Summed in 64 bits: 65535 sizes of up to 4 GiB would wrap a 32-bit sum.
  uint64_t total = 0;
  for (int i = 0; i < rhf.count; i++) total += rhf.dir[i].size;
  // Refused: an image of 4 GiB or more cannot be described by rhf_data_size.
  if (total > UINT32_MAX) return rhf.count;
  rhf_data_size = static_cast<uint32_t>(total);

  // Find, before reading, the first entry whose data cannot arrive in full: size 0, past
  // the end of the file, or lying past rhf_data_size (refused: it would land outside the
  // image). Loading stops there, so the image only needs to hold the entries before it;
  // a few bytes of a broken archive cannot ask for gigabytes of memory.
  uint64_t length = file_length(rhf.file);
  int stop = rhf.count;
  uint64_t needed = 0;
  for (int i = 0; i < rhf.count; i++) {
    const RhfEntry& e = rhf.dir[i];
    uint64_t end = static_cast<uint64_t>(e.offset) + e.size;
    if (e.size == 0 || end > rhf_data_size || rhf.data_offset + end > length) {
      stop = i;
      break;
    }
    if (end > needed) needed = end;
  }
  if (stop == rhf.count) needed = rhf_data_size;

  if (needed > 0) {
    rhf.data = static_cast<uint8_t*>(malloc(needed));
    if (!rhf.data) return rhf_data_size;
  }
  for (int i = 0; i < stop; i++) {
    const RhfEntry& e = rhf.dir[i];
    long at = static_cast<long>(rhf.data_offset + static_cast<uint64_t>(e.offset));
    // One read that counts only if every byte arrives.
    if (fseek(rhf.file, at, SEEK_SET) != 0 ||
        fread(rhf.data + e.offset, 1, e.size, rhf.file) != e.size)
      return rhf.count - i;
  }
  if (stop < rhf.count) return rhf.count - stop;
  rhf.loaded = true;
  return 0;
}
