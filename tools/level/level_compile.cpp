// The compiled form of the level script, written from the scene table: every record in the
// order the text form gives it, so that parsing it back yields the same scenes.
#include <cstring>

#include "level_tools.h"
#include "world/level.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put_text(std::vector<uint8_t>& out, uint8_t code, const char* text, size_t length) {
  out.push_back(code);
  out.insert(out.end(), text, text + length);
  out.push_back(0);
}

void put_object(std::vector<uint8_t>& out, const SceneObject& o) {
  if (o.kind == kind_scope) {
    out.push_back(code_vis);
    put16(out, o.screen_x);
    put16(out, o.next_tick_or_y);
  } else if (o.kind == kind_teleport) {
    out.push_back(code_teleport);
    out.push_back(static_cast<uint8_t>(o.id));
    out.push_back(o.column);
    out.push_back(o.row);
    out.push_back(static_cast<uint8_t>(o.target));
    out.push_back(o.frame_count ? 1 : 0);
  }
  // Charges and exits exist only in play; a script never holds them.
}

void put_scene(std::vector<uint8_t>& out, const Scene& s) {
  out.push_back(code_scene);
  if (s.name[0]) put_text(out, code_name, s.name, strlen(s.name));
  out.push_back(code_time);
  put16(out, static_cast<uint16_t>(s.time));
  out.push_back(code_growth);
  put16(out, static_cast<uint16_t>(s.growth));
  out.push_back(code_charges);
  put16(out, static_cast<uint16_t>(s.charges));
  put_text(out, code_music, s.music, strlen(s.music));
  // The brief: one record a line, each line given without the line feed the reader adds.
  if (s.brief) {
    const char* line = s.brief;
    while (*line) {
      const char* end = strchr(line, '\n');
      size_t n = end ? size_t(end - line) : strlen(line);
      put_text(out, code_brief, line, n);
      line += n + (end ? 1 : 0);
    }
  }
  // Objects keep their order: each teleport comes after the plane it lies on (a script can
  // only put one on the plane added last), scopes where they stood among them.
  int next = 0;
  auto objects_on = [&](const Plane* plane) {
    while (next < s.object_count &&
           (s.objects[next].plane == plane || s.objects[next].plane == nullptr))
      put_object(out, s.objects[next++]);
  };
  objects_on(nullptr);
  for (int p = 0; p < s.plane_count; p++) {
    const Plane& pl = s.planes[p];
    out.push_back(code_plane);
    for (uint8_t v : {pl.type, pl.x, pl.y, pl.z, pl.w, pl.h}) out.push_back(v);
    if (s.start_plane == &pl) {
      out.push_back(code_start);
      out.push_back(s.start_column);
      out.push_back(s.start_row);
      out.push_back(s.start_direction);
    }
    objects_on(&pl);
  }
  while (next < s.object_count) put_object(out, s.objects[next++]);
}

}  // namespace

std::vector<uint8_t> level_compile() {
  std::vector<uint8_t> out;
  for (int i = 0; i < level.scene_count; i++) {
    const Scene& s = level.scene_table[i];
    if (&s == level.help_scene) continue;
    put_scene(out, s);
  }
  out.push_back(code_end);
  return out;
}
