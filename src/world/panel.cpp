#include "world/panel.h"

#include <cstdio>
#include <cstring>

#include "sound/sfx.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/text.h"
#include "world/play.h"
#include "world/worm.h"

PanelState panel;

namespace {

constexpr uint32_t panel_right = 640;  // every value ends at the screen's right edge
constexpr uint32_t line_rows = 16;     // the bitmap font's height
constexpr uint32_t tick_sfx = 1;       // TICK.PCM in the effect table
constexpr uint32_t tick_bytes = 2205;  // a tenth of a second

// Copies the clean panel from background_image over w pixels of a line ending at x = 639.
void clean(uint32_t top, uint32_t w) {
  v_state.x = panel_right - w;
  v_state.y = top;
  v_state.w = w;
  v_state.h = line_rows;
  v_copy(video.background_image + top * video.v_pitch + v_state.x, video.v_pitch);
}

void draw_value(const char* text, uint32_t width, uint32_t top) {
  v_state.tx = panel_right - width;
  v_state.ty = top;
  v_string(text);
}

// A line whose value may get shorter: clean the old text's area and one pixel more.
void update_line(const char* text, uint32_t top, uint8_t* previous_width) {
  const uint32_t width = 8 * static_cast<uint32_t>(std::strlen(text));
  clean(top, *previous_width + 1u);
  *previous_width = static_cast<uint8_t>(width);
  draw_value(text, width, top);
}

}  // namespace

void panel_frame() {
  v_state.color = 98;
  v_state.x = 604;
  v_state.w = 36;
  for (uint32_t y = 0; y < 480; y += 2) {
    v_state.y = y;
    v_hline_to(video.background_image);
  }
  v_sprite_text_to(572, 0, 26, panel_labels);
}

void panel_update(uint8_t flags) {
  if (!video.background_image || !video.v_target) return;
  char text[32];
  v_state.color = panel_value_color;
  if (flags & panel_score) {
    // The score never shrinks during a game: the new text's own area is enough.
    std::snprintf(text, sizeof text, "%u", game.score);
    const uint32_t width = 8 * static_cast<uint32_t>(std::strlen(text));
    clean(10, width);
    draw_value(text, width, 10);
  }
  if (flags & panel_charges) {
    std::snprintf(text, sizeof text, "%u", unsigned{game.charges_left});
    update_line(text, 36, &panel.charges_width);
  }
  if (flags & panel_length) {
    std::snprintf(text, sizeof text, "%u", unsigned{worm.worm_length});
    update_line(text, 62, &panel.length_width);
  }
  if (flags & (panel_time | panel_time_quiet)) {
    std::snprintf(text, sizeof text, "%u:%u", unsigned{game.charge_timer},
                  unsigned{game.time_left});
    if (game.time_left < 11) {
      v_state.color = panel_hurry_color;
      if (flags & panel_time) sfx_play(obj.sfx_table[tick_sfx].data, sfx_voice_tick, tick_bytes);
    }
    update_line(text, 88, &panel.time_width);
    v_state.color = panel_value_color;
  }
  if (flags & panel_lives) {
    std::snprintf(text, sizeof text, "%u", unsigned{game.lives});
    update_line(text, 114, &panel.lives_width);
  }
}

void training_mark() {
  v_state.x = 0;
  v_state.y = 0;
  v_state.w = 16;
  v_state.h = 16;
  v_state.color = 0;
  v_box();
  if (game.normal_play == 0) {
    v_state.y = 0;
    v_state.h = 16;
    v_state.color = 61;
    v_box();
    v_state.color = 0;
    v_text(3, 1, 0, "T");
  }
}
