// tqtool pack, list and extract: making and opening the resource archive "tq.rhf".
// list and extract read through the game's own reader, so they accept exactly the
// archives the game accepts.
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archive/rhf.h"
#include "platform/files/file_write.h"
#include "tool.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t max_entries = 65535;  // the entry count is 16 bits

void put_u16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* p, uint32_t v) {
  put_u16(p, v & 0xFFFF);
  put_u16(p + 2, v >> 16);
}

struct PackInput {
  const char* path;
  std::string name;
  uint32_t offset;
  uint32_t size;
};

// Header and directory; the reserved fields are written as zeros.
void write_directory(std::string* out, const std::vector<PackInput>& inputs) {
  uint8_t head[rhf_header_size] = {};
  memcpy(head, "RHF32", 6);
  uint32_t count = static_cast<uint32_t>(inputs.size());
  put_u16(head + 8, count);
  put_u16(head + 10, rhf_record_size);
  put_u32(head + 12, rhf_header_size + count * rhf_record_size);
  out->append(reinterpret_cast<const char*>(head), sizeof head);
  for (const PackInput& in : inputs) {
    uint8_t record[rhf_record_size] = {};
    put_u32(record + 4, in.offset);
    put_u32(record + 12, in.size);
    memcpy(record + 16, in.name.data(), in.name.size());
    out->append(reinterpret_cast<const char*>(record), sizeof record);
  }
}

// Copies one file's data; the file must still hold exactly the size it was measured at.
bool copy_data(std::string* out, const PackInput& in) {
  FILE* f = fopen(in.path, "rb");
  if (!f) {
    tool_fail("%s: %s", in.path, strerror(errno));
    return false;
  }
  static uint8_t buffer[1 << 16];
  uint64_t copied = 0;
  size_t got;
  bool ok = true;
  while (ok && (got = fread(buffer, 1, sizeof buffer, f)) > 0) {
    copied += got;
    ok = copied <= in.size;
    if (ok) out->append(reinterpret_cast<const char*>(buffer), got);
  }
  if (ferror(f) || copied != in.size) {
    tool_fail("%s: changed or unreadable while packing", in.path);
    ok = false;
  }
  fclose(f);
  return ok;
}

// Checks the inputs and gives each its place in the data area, back to back from 0.
bool plan_pack(int count, char** paths, std::vector<PackInput>& inputs) {
  if (static_cast<uint32_t>(count) > max_entries) {
    tool_fail("%d files: an archive holds at most %u entries", count, max_entries);
    return false;
  }
  uint64_t total = 0;
  for (int i = 0; i < count; i++) {
    const char* path = paths[i];
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      tool_fail("%s: not a regular file", path);
      return false;
    }
    uint64_t size = fs::file_size(path, ec);
    if (ec) {
      tool_fail("%s: %s", path, ec.message().c_str());
      return false;
    }
    std::string name = fs::path(path).filename().string();
    if (name.size() >= rhf_name_size) {
      tool_fail("%s: the name \"%s\" has %zu characters, an entry name at most %d", path,
                name.c_str(), name.size(), rhf_name_size - 1);
      return false;
    }
    if (size == 0) {
      tool_fail("%s: empty; an entry of size 0 can never be loaded", path);
      return false;
    }
    for (const PackInput& in : inputs) {
      // The game only ever finds the first of two equal names: the second would be lost.
      if (in.name == name) {
        tool_fail("%s: the name \"%s\" is already taken by %s", path, name.c_str(), in.path);
        return false;
      }
    }
    if (total + size > UINT32_MAX) {
      tool_fail("%s: the data would pass 4 GiB, more than an archive can hold", path);
      return false;
    }
    inputs.push_back({path, name, static_cast<uint32_t>(total), static_cast<uint32_t>(size)});
    total += size;
  }
  return true;
}

// Opens and loads an archive the way the game does; false (with the message) otherwise.
bool load_archive(const char* path) {
  if (!rhf_open(path)) {
    tool_fail("%s: not an archive the game can open", path);
    return false;
  }
  uint32_t missing = rhf_load();
  rhf_close();
  if (missing) {
    tool_fail("%s: %u of %u entries cannot be loaded", path, missing, rhf.count);
    return false;
  }
  return true;
}

// True for a name that, joined to the target folder, still names a file inside it.
bool safe_file_name(const char* name) {
  return name[0] && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

}  // namespace

int archive_pack(int argc, char** argv) {
  if (argc < 3) return tool_usage(argv[0]);
  const char* out_path = argv[1];
  std::vector<PackInput> inputs;
  if (!plan_pack(argc - 2, argv + 2, inputs)) return 1;

  // Made whole in memory, then written as the game writes its files: an old archive stays
  // whole until the new one is complete on disk.
  std::string archive;
  write_directory(&archive, inputs);
  for (const PackInput& in : inputs)
    if (!copy_data(&archive, in)) return 1;
  if (!file_write_atomic(out_path, archive.data(), archive.size()))
    return tool_fail("%s: %s", out_path, strerror(errno));
  return 0;
}

int archive_list(int argc, char** argv) {
  if (argc != 2) return tool_usage(argv[0]);
  if (!load_archive(argv[1])) return 1;
  for (int i = 0; i < rhf.count; i++) {
    const RhfEntry& e = rhf.dir[i];
    printf("%d %s %u %u\n", i, e.name, e.offset, e.size);
  }
  if (fflush(stdout) != 0) return tool_fail("cannot write the listing");
  return 0;
}

int archive_extract(int argc, char** argv) {
  if (argc != 3) return tool_usage(argv[0]);
  const char* dir = argv[2];
  if (!load_archive(argv[1])) return 1;
  // Every name is checked before anything is written, so a bad archive leaves nothing.
  for (int i = 0; i < rhf.count; i++) {
    if (!safe_file_name(rhf.dir[i].name))
      return tool_fail("%s: entry %d is named \"%s\", which is not a plain file name", argv[1], i,
                       rhf.dir[i].name);
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return tool_fail("%s: %s", dir, ec.message().c_str());

  for (int i = 0; i < rhf.count; i++) {
    const RhfEntry& e = rhf.dir[i];
    if (rhf_entry(e.name) != &e) {
      // The game only ever sees the first entry of a name; that one is the file.
      fprintf(stderr, "tqtool: entry %d \"%s\" skipped: an earlier entry has its name\n", i,
              e.name);
      continue;
    }
    std::string path = std::string(dir) + "/" + e.name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return tool_fail("%s: %s", path.c_str(), strerror(errno));
    bool written = fwrite(rhf.data + e.offset, 1, e.size, f) == e.size;
    if (fclose(f) != 0 || !written) return tool_fail("%s: cannot write", path.c_str());
  }
  return 0;
}
