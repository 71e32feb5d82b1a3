// The display on this host: the host's 640x480 frame is the primary surface.
#include "video/display.h"

#include <cstdlib>
#include <cstring>

#include "archive/rhf.h"
#include "platform/host.h"
#include "shell/keyboard.h"
#include "video/draw.h"
#include "video/sys_font.h"

VideoState video;

uint32_t v_init() {
  v_state.font = sys_font;
  uint8_t* frame = host_display_open();
  if (!frame) return 0;
  video.v_surface = frame;
  video.v_target = frame;
  video.v_pitch = display_pitch;
  video.v_height = display_height;
  static const uint8_t black[256][4] = {};
  host_display_palette(black);
  video.v_size = video.v_pitch * video.v_height;
  activate_handler = v_activate;
  return video.v_size;
}

bool v_alloc_buffers() {
  if (video.v_size == 0) return false;
  if (video.background_image && video.scratch_image && video.buffer_size == video.v_size) {
    // A second start (tests) keeps the buffers it has.
    memset(video.background_image, 0, video.v_size);
    memset(video.scratch_image, 0, video.v_size);
  } else {
    free(video.background_image);
    free(video.scratch_image);
    video.background_image = static_cast<uint8_t*>(calloc(video.v_size, 1));
    video.scratch_image = static_cast<uint8_t*>(calloc(video.v_size, 1));
    video.buffer_size = video.v_size;
    if (!video.background_image || !video.scratch_image) {
      free(video.background_image);
      free(video.scratch_image);
      video.background_image = video.scratch_image = nullptr;
      video.buffer_size = 0;
      return false;
    }
  }
  memset(video.scope_image, 0, sizeof video.scope_image);
  return true;
}

bool v_find_palette() {
  const RhfEntry* e = rhf_entry("TQ_PAL.COL");
  uint8_t* p = rhf_find("TQ_PAL.COL");
  if (!p || !e || e->size < 768) return false;
  video.v_palette = p;
  return true;
}

void v_done() {
  host_display_close();
}

void v_restore() {
  // The host's frame is ordinary memory that no other program can take away, so there is
  // never lost surface memory to restore.
}

void v_clear() {
  if (video.v_target) memset(video.v_target, 0, video.v_size);
}

void v_set_palette(const uint8_t* table) {
  if (!table) return;
  uint8_t entries[256][4] = {};
  for (int i = 0; i < 256; i++) {
    for (int c = 0; c < 3; c++) entries[i][c] = static_cast<uint8_t>(table[i * 3 + c] << 2);
  }
  host_display_palette(entries);
}

void v_activate(bool active) {
  if (!active) {
    // Without a scratch buffer there is nowhere else to draw: stay on the surface.
    if (!video.scratch_image || video.v_target == video.scratch_image) return;
    // Drawing goes on in the scratch buffer, starting from the picture on the screen, so
    // that what the screen shows on the way back is what it would have shown: a screen
    // drawn only onto the surface (a brief, the story) comes back as it went.
    if (video.v_target) memcpy(video.scratch_image, video.v_target, video.v_size);
    video.v_target = video.scratch_image;
    return;
  }
  if (video.v_target != video.scratch_image || !video.scratch_image) return;
  v_restore();
  v_set_palette(video.v_palette);
  video.v_target = video.v_surface;
  if (video.v_surface) memcpy(video.v_surface, video.scratch_image, video.v_size);
}
