// What level-check says about a scene. The scene is built with the game's own world code,
// so links and the screen origin are the ones play will have.
#include "world/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/printf_format.h"
#include "world/level.h"
#include "world/world.h"

// Music names are compared exactly by level_known_music, case included. The scene default
// "TQ_MOBIL" is in the list, so an untouched scene passes.
const char* const level_songs[level_song_count] = {"TQ_THEME", "TQ_ACID",  "TQ_WALTZ", "TQ_TECH",
                                                   "TQ_BLUES", "TQ_MOBIL", "TQ_RAVE",  "TQ_RAIN",
                                                   "TQ_SHOGO", "TQ_END"};

namespace {

// The projected box is checked against these bounds, and check_order keeps one int per pixel of
// this size.
constexpr int screen_w = 640, screen_h = 480;
constexpr int panel_x = 572;  // the status panel covers the screen from here on

// Output longer than 255 characters is cut by vsnprintf, so every message stays within the buffer.
std::string format(const char* fmt, ...) TQ_PRINTF_FORMAT(1, 2);
std::string format(const char* fmt, ...) {
  char buf[256];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// The lattice corner of a cell, as the world lays planes out.
void cell_corner(const Plane& p, int c, int r, int* X, int* Y, int* Z) {
  // A cell's column and row advance along different lattice axes per face. On an xy face, column
  // adds to X and row to Y. On the top face, column adds to Z and row to X.
  switch (plane_face(&p)) {
    case plane_xy: *X = p.x + c, *Y = p.y + r, *Z = p.z; break;
    case plane_yz: *X = p.x, *Y = p.y + r, *Z = p.z + c; break;
    default: *X = p.x + r, *Y = p.y, *Z = p.z + c; break;
  }
}

// Screen position of a cell's sprite box, signed (the game's own is unsigned and clips).
void cell_box(const Plane& p, int c, int r, int* x, int* y, int* w, int* h) {
  int X, Y, Z;
  cell_corner(p, c, r, &X, &Y, &Z);
  // Side faces are drawn 4 pixels higher than the lattice point; indexed by face, so the face must
  // be 0 to 2.
  const int adjust[3] = {0, -4, -4};
  uint8_t face = plane_face(&p);
  lattice_screen_pos(X, Y, Z, x, y);
  *y += adjust[face];
  *w = face == plane_xz ? 16 : 8;
  *h = face == plane_xz ? 8 : 12;
}

// Nearness to the viewer of the point of plane p under screen pixel centre (sx, sy).
bool depth_at(const Plane& p, double sx, double sy, double* depth) {
  // Only the depth is kept. Callers skip a pixel when this returns false.
  double u, v;
  return plane_point(p, sx, sy, &u, &v, depth);
}

void check_screen(const Scene& s, int n, std::vector<LevelProblem>* out) {
  // The bounds start inverted so the first cell sets them. Right and bottom are exclusive, hence
  // the -1 in the messages: a cell box at x 568 with width 8 gives right 576 and "ends at x 575".
  int left = screen_w, top = screen_h, right = 0, bottom = 0;
  for (int i = 0; i < s.plane_count; i++) {
    const Plane& p = s.planes[i];
    for (int r = 0; r < p.h; r++)
      for (int c = 0; c < p.w; c++) {
        int x, y, w, h;
        cell_box(p, c, r, &x, &y, &w, &h);
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + w), bottom = std::max(bottom, y + h);
      }
  }
  // A scene without planes gets no screen report here; check_start reports it.
  if (s.plane_count == 0) return;
  // The panel test runs only when the scene stays on screen; right above 572 means a pixel at
  // column 572 or beyond.
  if (left < 0 || top < 0 || right > screen_w || bottom > screen_h)
    out->push_back({n, true,
                    format("the scene leaves the screen: it covers x %d..%d, y %d..%d", left,
                           right - 1, top, bottom - 1),
                    -1});
  else if (right > panel_x)
    out->push_back({n, true,
                    format("the scene reaches under the status panel: it ends at x %d, the "
                           "panel starts at %d",
                           right - 1, panel_x),
                    -1});
}

int plane_index(const Scene& s, const Plane* p) {
  // Scopes carry no plane, so they give -1.
  return p ? static_cast<int>(p - s.planes) : -1;
}

void check_start(const Scene& s, int n, std::vector<LevelProblem>* out) {
  // Without a start keyword the worm starts on the first plane, so that is the plane checked. A
  // direction over 3 also fails, though the message names only the cell.
  const Plane* p = s.start_plane ? s.start_plane : s.plane_count ? &s.planes[0] : nullptr;
  if (!p) {
    out->push_back({n, true, "the scene has no plane", -1});
    return;
  }
  if (s.start_column >= p->w || s.start_row >= p->h || s.start_direction > 3)
    out->push_back({n, true,
                    format("the start %d,%d lies outside its %dx%d plane", s.start_column,
                           s.start_row, p->w, p->h),
                    plane_index(s, p)});
}

void check_objects(const Scene& s, int n, std::vector<LevelProblem>* out) {
  for (int i = 0; i < s.object_count; i++) {
    const SceneObject& o = s.objects[i];
    if (o.kind != kind_teleport) continue;
    // '?' stands in the message when the id is 0.
    char id = o.id ? o.id : '?';
    if (!o.target) {
      out->push_back({n, true, format("teleport %c has no destination: the worm dies on it", id),
                      plane_index(s, o.plane)});
      continue;
    }
    bool found = false;
    // The search includes the teleport itself, so one whose target is its own id counts as found.
    for (int j = 0; j < s.object_count && !found; j++)
      found = s.objects[j].kind == kind_teleport && s.objects[j].id == o.target;
    if (!found)
      out->push_back(
          {n, true, format("teleport %c leads to %c, which the scene does not hold", id, o.target),
           plane_index(s, o.plane)});
  }
}

void check_reachable(const Scene& s, int n, std::vector<LevelProblem>* out) {
  if (s.plane_count == 0) return;
  std::vector<std::vector<int>> next(s.plane_count);
  for (int i = 0; i < s.plane_count; i++) {
    const Plane& p = s.planes[i];
    // Each plane owns 2w+2h link entries from its link_offset. An entry divided by 4 is taken as a
    // neighbour's plane index, and no_link entries add no edge.
    uint32_t entries = 2u * p.w + 2u * p.h;
    for (uint32_t k = 0; k < entries; k++) {
      uint16_t span = world.link_table[p.link_offset + k];
      if (span != no_link) next[i].push_back(span / 4);
    }
  }
  for (int i = 0; i < s.object_count; i++) {
    const SceneObject& o = s.objects[i];
    if (o.kind != kind_teleport || !o.target) continue;
    for (int j = 0; j < s.object_count; j++)
      if (s.objects[j].kind == kind_teleport && s.objects[j].id == o.target) {
        // The edge runs one way only, from the teleport's plane to its destination's plane.
        next[plane_index(s, o.plane)].push_back(plane_index(s, s.objects[j].plane));
        break;  // the game takes the first teleport of that name
      }
  }
  std::vector<bool> seen(s.plane_count, false);
  // A depth-first walk with a stack, from the start plane or plane 0. Indices out of range are
  // ignored below.
  std::vector<int> todo = {s.start_plane ? plane_index(s, s.start_plane) : 0};
  seen[todo[0]] = true;
  while (!todo.empty()) {
    int p = todo.back();
    todo.pop_back();
    for (int q : next[p])
      if (q >= 0 && q < s.plane_count && !seen[q]) seen[q] = true, todo.push_back(q);
  }
  for (int i = 0; i < s.plane_count; i++)
    if (!seen[i])
      out->push_back({n, true,
                      format("plane %d cannot be reached from the start through edges and "
                             "teleports",
                             i + 1),
                      i});
}

// Painter's order: where two planes cover the same pixels, the one nearer the viewer must
// come later in the script. A few pixels along shared edges can go either way, so a pair
// counts only when clearly more than an edge's worth of its pixels are wrong.
void check_order(const Scene& s, int n, std::vector<LevelProblem>* out) {
  // Each pixel remembers the last plane drawn there, in script order. When a later plane lands on
  // a pixel whose owner is nearer, the pair (owner, later) is counted. For example, plane 2 drawn
  // over 20 pixels of a nearer plane 1 gives 20, over the limit of 16, and is reported.
  std::vector<int> owner(screen_w * screen_h, -1);
  std::map<std::pair<int, int>, int> wrong;
  for (int i = 0; i < s.plane_count; i++) {
    const Plane& p = s.planes[i];
    for (int r = 0; r < p.h; r++)
      for (int c = 0; c < p.w; c++) {
        int x0, y0, w, h;
        cell_box(p, c, r, &x0, &y0, &w, &h);
        for (int y = std::max(0, y0); y < std::min(screen_h, y0 + h); y++)
          for (int x = std::max(0, x0); x < std::min(screen_w, x0 + w); x++) {
            double here;
            if (!depth_at(p, x + 0.5, y + 0.5, &here)) continue;
            int& o = owner[y * screen_w + x];
            double there;
            if (o >= 0 && o != i && depth_at(s.planes[o], x + 0.5, y + 0.5, &there) &&
                there > here + 1e-6)
              wrong[{o, i}]++;
            // The later plane always takes the pixel, as painting would.
            o = i;
          }
      }
  }
  for (const auto& [pair, count] : wrong)
    if (count > 16)
      out->push_back({n, true,
                      format("plane %d lies in front of plane %d but is listed before it "
                             "(%d pixels drawn over it)",
                             pair.first + 1, pair.second + 1, count),
                      pair.first});
}

}  // namespace

bool level_known_music(const char* name) {
  for (const char* song : level_songs)
    if (strcmp(song, name) == 0) return true;
  return false;
}

void level_check_scene(const Scene& scene, int number, std::vector<LevelProblem>* out) {
  // world_build writes the planes' cell and link offsets and the world tables. It must run first:
  // check_reachable reads world.link_table through link_offset.
  Scene& s = const_cast<Scene&>(scene);
  if (!world_build(&s)) {
    out->push_back({number, true, "the world cannot be built", -1});
    return;
  }
  check_screen(s, number, out);
  check_start(s, number, out);
  check_objects(s, number, out);
  check_reachable(s, number, out);
  check_order(s, number, out);
  if (!level_known_music(s.music))
    out->push_back({number, true, format("unknown music \"%s\"", s.music), -1});
  // A missing name and a charge count of zero are only warnings. A time of zero or less is an
  // error.
  if (!s.name[0]) out->push_back({number, false, "the scene has no name", -1});
  if (s.charges <= 0) out->push_back({number, false, "charges 0: the exit never appears", -1});
  if (s.time <= 0)
    out->push_back({number, true, format("time %d: the scene is lost at once", s.time), -1});
}
