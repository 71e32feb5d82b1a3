// The scene table and its records, and what each keyword of the level script does to them.
#include "world/level.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "video/objects.h"
#include "world/world.h"

namespace {

Scene scene_storage[max_scenes];

const char* const keyword_names[] = {"scene", "",         "name",  "time",  "growth", "charges",
                                     "plane", "teleport", "brief", "music", "start",  "vis"};
constexpr int keyword_count = sizeof keyword_names / sizeof keyword_names[0];

char reason[160];  // the last refusal, formatted

// True when p is one of the first `count` slots of `base` (pointers into other arrays
// compare as addresses only).
template <typename T>
bool slot_of(const T* p, const T* base, uint16_t count) {
  if (!p || !base) return false;
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  return at >= start && at < start + count * sizeof(T) && (at - start) % sizeof(T) == 0;
}

// The plane the scene's `teleport` and `start` refer to: current_plane, when it is one of
// this scene's planes. Before the scene's first plane it would be a plane of an earlier
// scene, which the scene's world does not hold: such a script is refused.
Plane* own_current_plane(const Scene* scene) {
  return slot_of(level.current_plane, scene->planes, scene->plane_count) ? level.current_plane
                                                                         : nullptr;
}

bool inside(const Plane* p, uint32_t column, uint32_t row) {
  return column < p->w && row < p->h;
}

}  // namespace

LevelState level = {scene_storage, 0, nullptr, nullptr, nullptr};

const SceneObject charge_template = {nullptr, kind_charge,      0, 0, 12, 0, 0, 4,
                                     0,       obj.charge_tiles, 0, 0};
const SceneObject teleport_template = {nullptr, kind_teleport,      0, 0, 16, 0, 0, 8,
                                       0,       obj.teleport_tiles, 0, 0};
const SceneObject exit_template = {nullptr, kind_exit, 0, 0, 14, 0, 0, 3, 0, obj.exit_tiles, 0, 0};

Scene* scene_new(uint16_t plane_capacity, uint16_t object_capacity) {
  if (level.scene_count >= max_scenes) return nullptr;
  if (plane_capacity == 0 || plane_capacity > max_planes) plane_capacity = max_planes;
  if (object_capacity == 0 || object_capacity > max_objects) object_capacity = max_objects;
  Plane* planes = static_cast<Plane*>(std::calloc(plane_capacity, sizeof(Plane)));
  SceneObject* objects =
      static_cast<SceneObject*>(std::calloc(object_capacity, sizeof(SceneObject)));
  if (!planes || !objects) {
    std::free(planes);
    std::free(objects);
    return nullptr;
  }
  Scene* s = &level.scene_table[level.scene_count++];
  *s = Scene{};
  s->time = 128;
  s->growth = 1;
  s->charges = 2;
  std::strcpy(s->music, "TQ_MOBIL");
  s->planes = planes;
  s->objects = objects;
  s->plane_capacity = plane_capacity;
  s->object_capacity = object_capacity;
  return s;
}

Plane* plane_new() {
  Scene* s = level.current_scene;
  // The scene's own capacity bounds it too: the help scene has only 12 slots.
  if (!s || s->plane_count >= s->plane_capacity || s->plane_count >= max_planes) return nullptr;
  return &s->planes[s->plane_count++];
}

SceneObject* object_new() {
  Scene* s = level.current_scene;
  if (!s || s->object_count >= s->object_capacity || s->object_count >= max_objects) return nullptr;
  return &s->objects[s->object_count++];
}

SceneObject* object_from_template(const SceneObject& tmpl) {
  SceneObject* o = object_new();
  if (!o) return nullptr;
  *o = tmpl;
  o->plane = level.current_plane;
  return o;
}

void object_remove(SceneObject* object) {
  Scene* s = level.current_scene;
  if (!s || !slot_of(object, s->objects, s->object_count)) return;
  *object = s->objects[--s->object_count];
}

void level_reset() {
  world_reset();  // the world points into the scenes' planes
  for (int i = 0; i < level.scene_count; i++) {
    std::free(level.scene_table[i].planes);
    std::free(level.scene_table[i].objects);
    std::free(level.scene_table[i].brief);
    level.scene_table[i] = Scene{};
  }
  level.scene_count = 0;
  level.current_scene = nullptr;
  level.current_plane = nullptr;
  level.help_scene = nullptr;
}

const char* level_keyword_name(uint8_t code) {
  return code < keyword_count ? keyword_names[code] : "";
}

int level_keyword_code(const char* word) {
  for (int i = 0; i < keyword_count; i++)
    if (keyword_names[i][0] && std::strcmp(word, keyword_names[i]) == 0) return i;
  return -1;
}

// Mended: a scene of 31 or 32 objects from the script was taken, and play then found no
// place for its charge or its exit, so the scene could never be finished.
const char* too_many_objects() {
  static const std::string why = "more than " + std::to_string(max_script_objects) +
                                 " objects in a scene (play needs two places for the charge and "
                                 "the exit)";
  return why.c_str();
}

const char* level_keyword(uint8_t code, const LevelArgs& a) {
  if (code == code_scene) {
    // The last entry of the table belongs to the help scene.
    if (level.scene_count >= max_script_scenes) return "more than 63 scenes";
    Scene* s = scene_new(0, 0);
    if (!s) return "not enough memory for a scene";
    level.current_scene = s;
    return nullptr;
  }
  Scene* s = level.current_scene;
  // Keywords before the first scene have no scene to act on.
  if (!s) {
    std::snprintf(reason, sizeof reason, "'%s' before the first scene", level_keyword_name(code));
    return reason;
  }
  switch (code) {
    case code_name:
      std::snprintf(s->name, sizeof s->name, "%s", a.text);  // cut to 31 characters
      return nullptr;
    case code_time: s->time = static_cast<int16_t>(a.n[0]); return nullptr;
    case code_growth: s->growth = static_cast<int16_t>(a.n[0]); return nullptr;
    case code_charges: s->charges = static_cast<int16_t>(a.n[0]); return nullptr;
    case code_plane: {
      // Only three faces exist: a fourth type would index past every face table.
      if (a.n[0] > plane_xz) return "plane type other than xy, yz or xz";
      Plane* p = plane_new();
      if (!p) return "more than 128 planes in a scene";
      p->type = static_cast<uint8_t>(a.n[0]);
      p->x = static_cast<uint8_t>(a.n[1]);
      p->y = static_cast<uint8_t>(a.n[2]);
      p->z = static_cast<uint8_t>(a.n[3]);
      p->w = static_cast<uint8_t>(a.n[4]);
      p->h = static_cast<uint8_t>(a.n[5]);
      p->cell_offset = p->link_offset = 0;
      level.current_plane = p;
      return nullptr;
    }
    case code_teleport: {
      Plane* p = own_current_plane(s);
      if (!p) return "'teleport' before the scene's first plane";
      const uint8_t column = static_cast<uint8_t>(a.n[0]), row = static_cast<uint8_t>(a.n[1]);
      // Its cell is marked in the cell grid: a cell off the plane would be another plane's
      // or lie past the grid.
      if (!inside(p, column, row)) {
        std::snprintf(reason, sizeof reason, "teleport at column %u, row %u off its %u by %u plane",
                      column, row, p->w, p->h);
        return reason;
      }
      if (s->object_count >= max_script_objects) return too_many_objects();
      SceneObject* o = object_from_template(teleport_template);
      if (!o) return too_many_objects();
      o->column = column;
      o->row = row;
      o->id = a.id;
      o->target = a.target;
      if (a.n[2] == 0) o->frame_count = 0;
      return nullptr;
    }
    case code_brief: {
      if (!s->brief) {
        s->brief = static_cast<char*>(std::calloc(brief_size, 1));
        if (!s->brief) return "not enough memory for a brief";
      }
      const size_t used = std::strlen(s->brief), add = std::strlen(a.text);
      // The line, its line feed and the closing zero must fit the 1024 bytes.
      if (used + add + 1 > brief_size - 1) return "brief longer than 1023 characters";
      std::memcpy(s->brief + used, a.text, add);
      s->brief[used + add] = '\n';
      s->brief[used + add + 1] = 0;
      return nullptr;
    }
    case code_music:
      // A cut name would name another module: refused rather than cut.
      if (std::strlen(a.text) > music_name_size - 1) return "music name longer than 15 characters";
      std::strcpy(s->music, a.text);
      return nullptr;
    case code_start: {
      Plane* p = own_current_plane(s);
      if (!p) return "'start' before the scene's first plane";
      const uint8_t column = static_cast<uint8_t>(a.n[0]), row = static_cast<uint8_t>(a.n[1]);
      const uint8_t dir = static_cast<uint8_t>(a.n[2]);
      // The worm is put on this cell heading this way: both must exist.
      if (!inside(p, column, row)) {
        std::snprintf(reason, sizeof reason, "start at column %u, row %u off its %u by %u plane",
                      column, row, p->w, p->h);
        return reason;
      }
      if (dir > dir_left) return "start direction other than 0 to 3";
      s->start_plane = p;
      s->start_column = column;
      s->start_row = row;
      s->start_direction = dir;
      return nullptr;
    }
    case code_vis: {
      if (s->object_count >= max_script_objects) return too_many_objects();
      SceneObject* o = object_new();
      if (!o) return too_many_objects();
      *o = SceneObject{};
      o->kind = kind_scope;
      o->screen_x = a.n[0];
      o->next_tick_or_y = a.n[1];
      return nullptr;
    }
    default: return "no such keyword";
  }
}
