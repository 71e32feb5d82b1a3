// The archive's state, its header and directory, and lookups by name.
#include "archive/rhf.h"

#include <cstdlib>
#include <cstring>

RhfState rhf;
uint32_t rhf_data_size = 0;

namespace {

uint16_t get_u16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t get_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Every failure of rhf_open ends here: the file is closed and nothing is kept.
uint16_t refuse(FILE* f) {
  fclose(f);
  rhf_reset();
  return 0;
}

}  // namespace

uint16_t rhf_open(const char* path) {
  rhf_reset();
  FILE* f = fopen(path, "rb");
  if (!f) return 0;

  // The magic is a NUL-terminated "RHF32": all six bytes, the zero included, must match.
  uint8_t head[16];
  if (fread(head, 1, 6, f) != 6) return refuse(f);  // refused: header cut short
  if (memcmp(head, "RHF32", 6) != 0) return refuse(f);

  // Reserved word, entry count, record size and data area offset, in file order.
  if (fread(head + 6, 1, 10, f) != 10) return refuse(f);  // refused: header cut short
  uint16_t count = get_u16(head + 8);
  uint16_t record_size = get_u16(head + 10);
  uint32_t data_offset = get_u32(head + 12);
  if (count == 0) return refuse(f);
  // Refused: the table is laid out in 48-byte records, any other size would misread it.
  if (record_size != rhf_record_size) return refuse(f);

  rhf.dir = static_cast<RhfEntry*>(calloc(count, sizeof(RhfEntry)));
  if (!rhf.dir) return refuse(f);  // refused: no memory for the directory
  if (fseek(f, rhf_header_size, SEEK_SET) != 0) return refuse(f);
  for (int i = 0; i < count; i++) {
    uint8_t record[rhf_record_size];
    // Refused: a directory cut short by the end of the file.
    if (fread(record, 1, sizeof record, f) != sizeof record) return refuse(f);
    RhfEntry& e = rhf.dir[i];
    e.offset = get_u32(record + 4);
    e.size = get_u32(record + 12);
    memcpy(e.name, record + 16, rhf_name_size);
    // A name that fills all 32 bytes is cut to 31 characters so it is always terminated.
    e.name[rhf_name_size - 1] = 0;
  }

  rhf.file = f;
  rhf.count = count;
  rhf.data_offset = data_offset;
  return count;
}

void rhf_close() {
  if (rhf.file) fclose(rhf.file);
  rhf.file = nullptr;
}

const RhfEntry* rhf_entry(const char* name) {
  if (!name || !rhf.dir) return nullptr;
  for (int i = 0; i < rhf.count; i++) {
    if (strcmp(rhf.dir[i].name, name) == 0) return &rhf.dir[i];
  }
  return nullptr;
}

uint8_t* rhf_find(const char* name) {
  // Only a fully loaded image holds every entry; a failed load leaves it partial.
  if (!rhf.loaded) return nullptr;
  const RhfEntry* e = rhf_entry(name);
  return e ? rhf.data + e->offset : nullptr;
}

void rhf_reset() {
  rhf_close();
  free(rhf.dir);
  free(rhf.data);
  rhf = RhfState{};
  rhf_data_size = 0;
}
