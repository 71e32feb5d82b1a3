// The settings file "tq.cfg": read once at start-up, written once at QUIT.
#include "shell/settings.h"

#include <cstdio>
#include <cstring>

#include "platform/files/file_write.h"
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

// Takes the fields in file order until one is cut short: that one and all after it keep
// their defaults, so a torn field never mixes file bytes with default bytes.
void take_fields(const uint8_t* image, size_t size) {
  size_t at = 0;
  auto field = [&](size_t n) {
    const uint8_t* p = at + n <= size ? image + at : nullptr;
    at += n;
    return p;
  };
  const uint8_t* hof = field(hof_table_size);
  if (!hof) return;
  memcpy(cfg.hof_table, hof, hof_table_size);

  const uint8_t* control = field(4);
  if (!control) return;
  bool relative = (control[0] | control[1] | control[2] | control[3]) == 0;
  cfg.control_type = relative ? RELATIVE : ABSOLUTE;

  const uint8_t* keys = field(key_table_size);
  if (!keys) return;
  memcpy(cfg.key_table, keys, key_table_size);

  const uint8_t* delay = field(2);
  if (!delay) return;
  cfg.move_delay = static_cast<uint16_t>(delay[0] | delay[1] << 8);

  uint8_t* const volumes[3] = {&cfg.master_volume, &cfg.music_volume, &cfg.sfx_volume};
  for (uint8_t* volume : volumes) {
    const uint8_t* v = field(1);
    if (!v) return;
    *volume = *v;
  }
}

}  // namespace

void cfg_pack(uint8_t* out) {
  memcpy(out, cfg.hof_table, hof_table_size);
  uint8_t control = cfg.control_type == RELATIVE ? 0 : 1;
  out[400] = control;
  out[401] = out[402] = out[403] = 0;
  memcpy(out + 404, cfg.key_table, key_table_size);
  out[416] = static_cast<uint8_t>(cfg.move_delay & 0xFF);
  out[417] = static_cast<uint8_t>(cfg.move_delay >> 8);
  out[418] = cfg.master_volume;
  out[cfg_music_volume_at] = cfg.music_volume;
  out[420] = cfg.sfx_volume;
}

void cfg_unpack(const uint8_t* image, size_t size) {
  cfg_set_defaults();
  take_fields(image, size);
}

void cfg_load(const char* path) {
  uint8_t image[cfg_file_size];
  size_t size = 0;
  if (FILE* f = fopen(path, "rb")) {
    size = fread(image, 1, sizeof image, f);
    fclose(f);
  }
  cfg_unpack(image, size);
}

// Mended: truncating "tq.cfg" in place lost the hall of fame and every setting when the
// write failed or the game died halfway. The new settings now go to a temporary file beside
// the old one, reach the disk, and only then take its name; the old file is never opened.
bool cfg_save(const char* path) {
  uint8_t image[cfg_file_size];
  cfg_pack(image);
  return file_write_atomic(path, image, sizeof image);
}
