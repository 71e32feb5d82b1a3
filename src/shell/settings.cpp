// The settings file "tq.cfg": read once at start-up, written once at QUIT.
#include "shell/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/scan_codes.h"

Settings cfg;
const uint8_t default_keys[key_table_size] = {scan_up, scan_right, scan_down, scan_left,
                                              scan_up, scan_right, scan_down, scan_left,
                                              scan_up, scan_right, scan_down, scan_left};

void cfg_set_defaults() {
  memset(cfg.hof_table, 0, sizeof cfg.hof_table);
  cfg.control_type = ABSOLUTE;
  memcpy(cfg.key_table, default_keys, sizeof cfg.key_table);
  cfg.move_delay = 7;
  cfg.master_volume = 8;
  cfg.music_volume = 48;
  cfg.sfx_volume = 64;
}

namespace {

// One read of the field's full size; a field the file cuts short is not taken.
bool read_field(FILE* f, uint8_t* buf, size_t size) {
  return fread(buf, 1, size, f) == size;
}

// Takes the fields in file order until one is cut short: that one and all after it keep
// their defaults, so a torn field never mixes file bytes with default bytes.
void take_fields(FILE* f) {
  uint8_t hof[hof_table_size];
  if (!read_field(f, hof, sizeof hof)) return;
  memcpy(cfg.hof_table, hof, sizeof hof);

  uint8_t control[4];
  if (!read_field(f, control, sizeof control)) return;
  bool relative = (control[0] | control[1] | control[2] | control[3]) == 0;
  cfg.control_type = relative ? RELATIVE : ABSOLUTE;

  uint8_t keys[key_table_size];
  if (!read_field(f, keys, sizeof keys)) return;
  memcpy(cfg.key_table, keys, sizeof keys);

  uint8_t delay[2];
  if (!read_field(f, delay, sizeof delay)) return;
  cfg.move_delay = static_cast<uint16_t>(delay[0] | delay[1] << 8);

  uint8_t volume;
  if (!read_field(f, &volume, 1)) return;
  cfg.master_volume = volume;
  if (!read_field(f, &volume, 1)) return;
  cfg.music_volume = volume;
  if (!read_field(f, &volume, 1)) return;
  cfg.sfx_volume = volume;
}

// The 421 bytes of the file, in file order.
void pack(uint8_t* out) {
  memcpy(out, cfg.hof_table, hof_table_size);
  uint8_t control = cfg.control_type == RELATIVE ? 0 : 1;
  out[400] = control;
  out[401] = out[402] = out[403] = 0;
  memcpy(out + 404, cfg.key_table, key_table_size);
  out[416] = static_cast<uint8_t>(cfg.move_delay & 0xFF);
  out[417] = static_cast<uint8_t>(cfg.move_delay >> 8);
  out[418] = cfg.master_volume;
  out[419] = cfg.music_volume;
  out[420] = cfg.sfx_volume;
}

bool write_all(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the rename itself durable: without it a power loss may bring back the old name.
bool sync_folder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
  close(fd);
  return ok;
}

}  // namespace

void cfg_load(const char* path) {
  cfg_set_defaults();
  FILE* f = fopen(path, "rb");
  if (!f) return;
  take_fields(f);
  fclose(f);
}

// Mended: truncating "tq.cfg" in place lost the hall of fame and every setting when the
// write failed or the game died halfway. The new settings now go to a temporary file beside
// the old one, reach the disk, and only then take its name; the old file is never opened.
bool cfg_save(const char* path) {
  uint8_t image[cfg_file_size];
  pack(image);

  std::string target = path;
  std::string temp = target + ".tmp";
  // A temporary file left by a save that was cut off is stale: start afresh.
  unlink(temp.c_str());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;  // not ours (say, a folder of that name): leave it alone

  struct stat old;
  if (stat(path, &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);

  bool ok = write_all(fd, image, sizeof image);
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  return sync_folder(folder_of(target));
}
