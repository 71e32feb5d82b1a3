// The resource archive "tq.rhf": one file, loaded whole into memory, entries found by name.
//
// Header (20 bytes, little-endian): magic "RHF32\0", u16 reserved, u16 entry count,
// u16 record size (48), u32 data area offset, u32 reserved. Then the directory:
// count records of 48 bytes: u32 reserved, u32 offset (from the data area), u32 reserved,
// u32 size, 32-byte NUL-terminated name. Entry data is used in place in one block.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int rhf_record_size = 48;
constexpr int rhf_header_size = 20;
constexpr int rhf_name_size = 32;

struct RhfEntry {
  uint32_t offset;
  uint32_t size;
  char name[rhf_name_size];  // always NUL-terminated in memory
};

struct RhfState {
  FILE* file = nullptr;
  uint16_t count = 0;
  uint32_t data_offset = 0;
  RhfEntry* dir = nullptr;  // count entries, kept for the life of the process
  uint8_t* data = nullptr;  // the memory image; entries are edited in place
  bool loaded = false;      // every entry's data is in the image
};

extern RhfState rhf;
extern uint32_t rhf_data_size;

// Opens the archive and reads its directory; returns the entry count, 0 on failure.
// The file stays open for rhf_load. Anything opened before is forgotten first.
// Refused (0, file closed): missing file, wrong magic, no entries, a record size other
// than 48, a header or directory cut short.
uint16_t rhf_open(const char* path);
// Loads every entry's data; returns the number of entries not loaded, 0 on success.
// rhf_data_size becomes the sum of the entry sizes. Loading stops at the first entry
// that cannot be read in full (size 0, cut short by the end of the file, or lying past
// rhf_data_size); the entries before it are in the image, and the result counts that
// entry and all after it.
uint32_t rhf_load();
// Closes the archive file (the directory and data stay).
void rhf_close();
// Reference to an entry's data by exact, case-sensitive name, the first in directory
// order; nullptr when absent or when the archive has not been loaded in full.
uint8_t* rhf_find(const char* name);
// The directory record of a named entry (for tools and size checks), valid from rhf_open
// on; nullptr when absent.
const RhfEntry* rhf_entry(const char* name);
// Forgets everything (tests and tools load more than one archive in a process).
void rhf_reset();
