#include "world/scene_draw.h"

#include <cstring>

#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "world/level.h"
#include "world/world.h"

void (*scene_panel_frame)() = nullptr;

void scene_draw(bool panel) {
  uint8_t* background = video.background_image;
  if (!background) return;
  // Row by row: the 640 columns of every row are the picture, whatever the pitch.
  for (uint32_t y = 0; y < video.v_height; y++)
    std::memset(background + y * video.v_pitch, 0, v_width);
  if (panel && scene_panel_frame) scene_panel_frame();

  const Scene* scene = level.current_scene;
  if (!scene) return;
  const bool built = world.scene == scene;
  for (uint16_t i = 0; i < scene->plane_count; i++) {
    const Plane* p = &scene->planes[i];
    const uint8_t face = plane_face(p);
    const uint8_t* tile = obj.face_tiles[face];
    for (uint32_t row = 0; row < p->h; row++) {
      for (uint32_t column = 0; column < p->w; column++) {
        cell_screen_pos(p, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
        // A cell whose corner lies right of or below the screen (or left of or above it,
        // wrapped to a huge value) draws nothing: skipped without decoding the sprite.
        if (v_state.x >= v_width || v_state.y >= video.v_height) continue;
        v_sprite_to(tile, background);
      }
    }
    for (uint16_t j = 0; j < scene->object_count; j++) {
      const SceneObject& o = scene->objects[j];
      if (o.kind != kind_teleport || o.plane != p) continue;
      // Marked only on its own plane of the world built for this scene.
      if (uint8_t* cell = built ? cell_at(p, o.column, o.row) : nullptr) *cell = kind_teleport;
      cell_screen_pos(p, o.column, o.row);
      const uint8_t* frame0 = obj.teleport_tiles[face * 8];
      if (panel)
        v_sprite_to(frame0, background);
      else
        v_sprite(frame0);
    }
  }
}
