#include "screens/help.h"

#include <cstring>

#include "screens/help_texts.h"
#include "shell/keyboard.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/text.h"
#include "world/level.h"
#include "world/placed.h"
#include "world/scene_draw.h"
#include "world/world.h"

void help_show() {
  // The cubes stand on the left half, whatever centring the world would have chosen.
  level.current_scene = level.help_scene;
  if (level.help_scene) world_build(level.help_scene);
  world.origin_x = 64;
  world.origin_y = 128;
  scene_draw(false);

  // The striped panel on the right: every even row from column 319 to 638.
  v_state.color = 98;
  v_state.x = 319;
  v_state.w = 320;
  for (uint32_t y = 0; y <= 476; y += 2) {
    v_state.y = y;
    v_hline_to(video.background_image);
  }
  if (video.v_target && video.background_image)
    std::memcpy(video.v_target, video.background_image, video.v_size);

  v_sprite_text(124, 60, 64, help_labels);
  v_state.color = 163;
  v_text(124, 145, 64, help_captions);
  v_text(336, 64, 16, help_controls_english);
  v_text(336, 256, 16, help_controls_russian);

  // The charge, the teleport and the exit turn through their frames until a key comes.
  while (!poll_keys()) objects_animate();
}
