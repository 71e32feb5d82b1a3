// What the two level script fuzz targets share: a headless host whose scripted keys answer
// every wait of the parsers, the log sent nowhere, a started display whose screen and
// background buffer are framed by guard bytes, small sprites for every face and teleport,
// and the checks run on whatever scenes a parse left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/sys_font.h"
#include "world/level.h"
#include "world/scene_draw.h"
#include "world/world.h"

namespace level_fuzz {

constexpr uint32_t pitch = 656;  // 16 guard bytes right of every row
constexpr uint32_t height = 480;
constexpr uint32_t guard_rows = 4;
constexpr uint8_t guard = 0xA7;
constexpr uint32_t keys = 100000;  // more than any input can wait for

struct Framed {
  std::vector<uint8_t> memory = std::vector<uint8_t>((height + 2 * guard_rows) * pitch, guard);
  uint8_t* frame() { return memory.data() + guard_rows * pitch; }
  bool guards_intact() const {
    static const std::vector<uint8_t> guards(guard_rows * pitch, guard);
    const uint8_t* m = memory.data();
    if (memcmp(m, guards.data(), guards.size()) != 0) return false;
    if (memcmp(m + (guard_rows + height) * pitch, guards.data(), guards.size()) != 0) return false;
    for (uint32_t r = guard_rows; r < guard_rows + height; r++)
      if (memcmp(m + r * pitch + 640, guards.data(), pitch - 640) != 0) return false;
    return true;
  }
};

inline Framed screen, background;
inline std::vector<uint8_t> sprites[4];

inline std::vector<uint8_t> solid(uint8_t w, uint8_t h, uint8_t color) {
  std::vector<uint8_t> image = {w, 0, h, 0};
  for (int r = 0; r < h; r++) {
    const uint8_t row[] = {static_cast<uint8_t>(256 - w), color, 0, 0};
    image.insert(image.end(), row, row + 4);
  }
  return image;
}

[[noreturn]] inline void fail(const char* target, const char* what, long a = 0, long b = 0) {
  fprintf(stderr, "%s: %s (%ld, %ld)\n", target, what, a, b);
  abort();
}

inline void start() {
  host.options.mode = HostMode::Headless;
  // The log and "unknown plane type" go to standard output: thousands of runs of them.
  if (!freopen("/dev/null", "w", stdout)) abort();
  client_reset();
  log_init(sys_font);
  if (v_init() == 0) fail("level_fuzz", "v_init failed");
  video.v_surface = video.v_target = screen.frame();
  video.background_image = background.frame();
  video.v_pitch = pitch;
  video.v_height = height;
  video.v_size = video.buffer_size = pitch * height;
  // A key a tick: every wait for a key takes one.
  headless.script.actions.clear();
  for (uint32_t t = 1; t <= keys; t++)
    headless.script.actions.push_back({t, {HostEventKind::KeyDown, 0x1E}, {}});
  sprites[0] = solid(8, 12, 21);
  sprites[1] = solid(8, 12, 22);
  sprites[2] = solid(16, 8, 23);
  sprites[3] = solid(4, 4, 51);
  for (int t = 0; t < 3; t++) obj.face_tiles[t] = sprites[t].data();
  for (const uint8_t*& tile : obj.teleport_tiles) tile = sprites[3].data();
}

inline void before_parse() {
  level_reset();
  headless.script_next = 0;
  host.virtual_time = 0;
  key_state = KeyState{};
}

template <typename T>
bool slot_of(const T* p, const T* base, int count) {
  for (int i = 0; i < count; i++)
    if (p == base + i) return true;
  return false;
}

// What the parsers promise about every scene they keep.
inline void check_scene(const char* target, const Scene& s) {
  if (s.plane_count > s.plane_capacity || s.plane_capacity > max_planes)
    fail(target, "planes past the capacity", s.plane_count, s.plane_capacity);
  if (s.object_count > s.object_capacity || s.object_capacity > max_objects)
    fail(target, "objects past the capacity", s.object_count, s.object_capacity);
  if (!memchr(s.name, 0, sizeof s.name) || !memchr(s.music, 0, sizeof s.music))
    fail(target, "a name without its end");
  if (s.brief && !memchr(s.brief, 0, brief_size)) fail(target, "a brief without its end");
  for (int i = 0; i < s.plane_count; i++)
    if (s.planes[i].type > plane_xz) fail(target, "a plane type past xz", i, s.planes[i].type);
  for (int i = 0; i < s.object_count; i++) {
    const SceneObject& o = s.objects[i];
    if (o.kind == kind_scope) continue;
    if (o.kind != kind_teleport) fail(target, "an object of kind", i, o.kind);
    if (!slot_of<Plane>(o.plane, s.planes, s.plane_count))
      fail(target, "a teleport off the scene", i);
    if (o.column >= o.plane->w || o.row >= o.plane->h) fail(target, "a teleport off its plane", i);
  }
  if (s.start_plane) {
    if (!slot_of<Plane>(s.start_plane, s.planes, s.plane_count))
      fail(target, "a start off the scene");
    if (s.start_column >= s.start_plane->w || s.start_row >= s.start_plane->h)
      fail(target, "a start off its plane", s.start_column, s.start_row);
    if (s.start_direction > dir_left) fail(target, "a start direction", s.start_direction);
  }
}

// Every crossing from every edge position lands on a cell of a plane of the world.
inline void check_crossings(const char* target, Scene& s) {
  for (int p = 0; p < s.plane_count; p++) {
    for (uint8_t e = 0; e < 4; e++) {
      const int length = (e & 1) ? s.planes[p].h : s.planes[p].w;
      for (int q = 0; q < length; q++) {
        Position pos = {&s.planes[p], 0, 0};
        if (!edge_cross(e, static_cast<uint8_t>(q), &pos)) continue;
        if (!slot_of<Plane>(pos.plane, s.planes, s.plane_count))
          fail(target, "a crossing off the scene", p, e);
        if (pos.column >= pos.plane->w || pos.row >= pos.plane->h)
          fail(target, "a crossing off its plane", pos.column, pos.row);
      }
    }
  }
}

inline void check_and_draw(const char* target) {
  if (level.scene_count > max_script_scenes) fail(target, "scenes", level.scene_count);
  for (int i = 0; i < level.scene_count; i++) {
    Scene& s = level.scene_table[i];
    check_scene(target, s);
    level.current_scene = &s;
    if (!world_build(&s)) fail(target, "world_build failed", i);
    check_crossings(target, s);
    scene_draw(true);
    scene_draw(false);
  }
  // Damage to a guard stays: one look after all scenes finds it.
  if (!screen.guards_intact() || !background.guards_intact())
    fail(target, "written outside the frame");
}

}  // namespace level_fuzz
