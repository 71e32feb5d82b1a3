// The help screen's scene: four 3 by 3 cubes one above the other, a plain one, then one
// showing a charge, one a teleport and one an exit in the middle of each of its faces.
#include "world/level.h"

Scene* help_scene_append() {
  Scene* s = scene_new(12, 12);
  if (!s) return nullptr;
  level.current_scene = s;
  level.help_scene = s;
  static const SceneObject* const shown[4] = {nullptr, &charge_template, &teleport_template,
                                              &exit_template};
  for (int i = 0; i < 4; i++) {
    // Left side, right side, top: each from the cube's corner, the right side at x = 3.
    static const uint8_t types[3] = {plane_xy, plane_yz, plane_xz};
    for (int face = 0; face < 3; face++) {
      Plane* p = plane_new();
      if (!p) return s;
      *p = Plane{types[face],
                 static_cast<uint8_t>(types[face] == plane_yz ? 3 : 0),
                 static_cast<uint8_t>(8 * i),
                 0,
                 3,
                 3,
                 0,
                 0};
      level.current_plane = p;
      if (!shown[i]) continue;
      if (SceneObject* o = object_from_template(*shown[i])) o->column = o->row = 1;
    }
  }
  return s;
}
