// Cells, edge links and projection of the scene being shown or played.
#include "world/world.h"

#include <cstring>
#include <new>

#include "shell/log.h"
#include "video/draw.h"

WorldState world;

namespace {

// Where edge e's entries begin among the plane's link entries: edge 0 (w entries), 1 (h),
// 2 (w), 3 (h).
uint32_t edge_begin(const Plane& p, uint8_t e) {
  switch (e) {
    case 0: return 0;
    case 1: return p.w;
    case 2: return p.w + p.h;
    default: return 2u * p.w + p.h;
  }
}

uint8_t edge_length(const Plane& p, uint8_t e) {
  return (e & 1) ? p.h : p.w;
}

// The plane's index in the world, or -1 when it is not one of the world's planes.
int plane_index(const Plane* plane) {
  if (!plane || !world.planes) return -1;
  const uintptr_t at = reinterpret_cast<uintptr_t>(plane);
  const uintptr_t start = reinterpret_cast<uintptr_t>(world.planes);
  if (at < start || (at - start) % sizeof(Plane) != 0) return -1;
  const uintptr_t i = (at - start) / sizeof(Plane);
  return i < world.plane_count ? static_cast<int>(i) : -1;
}

// Registers the span of edge e of a plane. Keys are 8-bit sums: a plane reaching past
// coordinate 255 wraps around, as the lattice has always done.
void add_edge(const Plane& p, uint8_t e) {
  const uint8_t x = p.x, y = p.y, z = p.z, w = p.w, h = p.h;
  auto u8 = [](int v) { return static_cast<uint8_t>(v); };
  switch (plane_face(&p) * 4 + e) {
    case 0: span_add(0, z, y, x, w); break;
    case 1: span_add(1, z, u8(x + w), y, h); break;
    case 2: span_add(0, z, u8(y + h), x, w); break;
    case 3: span_add(1, z, x, y, h); break;
    case 4: span_add(2, y, x, z, w); break;
    case 5: span_add(1, u8(z + w), x, y, h); break;
    case 6: span_add(2, u8(y + h), x, z, w); break;
    case 7: span_add(1, z, x, y, h); break;
    case 8: span_add(2, y, x, z, w); break;
    case 9: span_add(0, u8(z + w), y, x, h); break;
    case 10: span_add(2, y, u8(x + h), z, w); break;
    default: span_add(0, z, y, x, h); break;
  }
}

struct Extents {
  int left = 640, top = 480, right = 0, bottom = 0;  // merely large starting values
};

void widen(Extents* e, const Plane& p) {
  const int x = p.x, y = p.y, z = p.z, w = p.w, h = p.h;
  int left = x + z, right, top, bottom;
  switch (plane_face(&p)) {
    case plane_xy:
      right = x + z + w;
      top = x + 2 * y - z;
      bottom = x + w + 2 * (y + h) - z;
      break;
    case plane_yz:
      right = x + z + w;
      top = x + 2 * y - z - w;
      bottom = x + 2 * (y + h) - z;
      break;
    default:
      right = x + z + w + h;
      top = x + 2 * y - z - w;
      bottom = x + h + 2 * y - z;
      break;
  }
  if (left < e->left) e->left = left;
  if (right > e->right) e->right = right;
  if (top < e->top) e->top = top;
  if (bottom > e->bottom) e->bottom = bottom;
}

void free_tables() {
  delete[] world.cell_grid;
  delete[] world.link_table;
  world.cell_grid = nullptr;
  world.link_table = nullptr;
  world.cell_count = world.link_count = 0;
}

}  // namespace

void world_reset() {
  free_tables();
  world.span_count = 0;
  world.origin_x = world.origin_y = 0;
  world.scene = nullptr;
  world.planes = nullptr;
  world.plane_count = 0;
}

bool world_build(Scene* scene) {
  world_reset();
  if (!scene) return false;
  world.scene = scene;
  world.planes = scene->planes;
  world.plane_count = scene->plane_count;

  uint32_t cells = 0, links = 0;
  for (int i = 0; i < world.plane_count; i++) {
    Plane& p = world.planes[i];
    p.cell_offset = cells;
    p.link_offset = links;
    cells += static_cast<uint32_t>(p.w) * p.h;
    links += 2u * p.w + 2u * p.h;
  }
  // At least one byte each, so a built world always has its tables, even without planes.
  world.cell_grid = new (std::nothrow) uint8_t[cells ? cells : 1];
  world.link_table = new (std::nothrow) uint16_t[links ? links : 1];
  if (!world.cell_grid || !world.link_table) {
    free_tables();
    log_print("! error allocating plane/span data\n");
    return false;
  }
  world.cell_count = cells;
  world.link_count = links;
  std::memset(world.cell_grid, cell_free, cells);
  for (uint32_t i = 0; i < links; i++) world.link_table[i] = no_link;

  Extents e;
  for (int i = 0; i < world.plane_count; i++) {
    for (uint8_t edge = 0; edge < 4; edge++) add_edge(world.planes[i], edge);
    widen(&e, world.planes[i]);
  }
  // Centred when the world fits the screen, otherwise its top (left) edge at the screen's.
  const int height = 4 * (e.bottom - e.top), width = 8 * (e.right - e.left);
  world.origin_y =
      static_cast<int16_t>(height < 480 ? ((480 - height) >> 1) - 4 * e.top : -4 * e.top);
  world.origin_x =
      static_cast<int16_t>(width < 640 ? ((640 - width) >> 1) - 8 * e.left : -8 * e.left);
  return true;
}

void span_add(uint8_t axis, uint8_t key_first, uint8_t key_second, uint8_t start, uint8_t length) {
  if (world.span_count >= max_spans) return;
  const uint16_t n = world.span_count;
  const Span s = {axis, static_cast<uint16_t>(key_first << 8 | key_second), start, length};
  world.span_table[n] = s;
  for (uint16_t i = 0; i < n; i++) {
    const Span& o = world.span_table[i];
    if (i / 4 == n / 4 || o.axis != s.axis || o.key != s.key) continue;
    const int d = o.start - s.start;
    if (d >= 0) {
      if (o.start >= s.start + s.length) continue;  // o begins where s ends, or later
      const int k = d + o.length >= s.length ? s.length - d : o.length;
      link_fill(i, 0, static_cast<uint8_t>(k), n);
      link_fill(n, static_cast<uint8_t>(d), static_cast<uint8_t>(k), i);
    } else {
      if (s.start >= o.start + o.length) continue;  // s begins where o ends, or later
      int k = o.length + d;
      if (k > s.length) k = s.length;
      link_fill(i, static_cast<uint8_t>(-d), static_cast<uint8_t>(k), n);
      link_fill(n, 0, static_cast<uint8_t>(k), i);
    }
  }
  world.span_count++;
}

void link_fill(uint16_t span, uint8_t offset, uint8_t count, uint16_t value) {
  if (!world.link_table || span / 4u >= world.plane_count) return;
  const Plane& p = world.planes[span / 4];
  const uint8_t e = span % 4;
  const uint32_t first = p.link_offset + edge_begin(p, e);
  for (uint32_t i = offset; i < uint32_t(offset) + count && i < edge_length(p, e); i++) {
    if (first + i >= world.link_count) return;
    world.link_table[first + i] = value;
  }
}

bool edge_cross(uint8_t edge, uint8_t q, Position* pos) {
  if (!pos || edge > 3 || !world.link_table) return false;
  const int i = plane_index(pos->plane);
  if (i < 0) return false;
  const Plane& from = world.planes[i];
  // A position past the edge has no entry of its own: it would read a neighbour's.
  if (q >= edge_length(from, edge)) return false;
  const uint32_t entry = from.link_offset + edge_begin(from, edge) + q;
  if (entry >= world.link_count) return false;
  const uint16_t s = world.link_table[entry];
  const uint32_t own = 4u * i + edge;
  if (s == no_link || s >= world.span_count || own >= world.span_count) return false;
  Plane* to = &world.planes[s / 4];
  const uint8_t f = s % 4;
  const uint8_t q2 =
      static_cast<uint8_t>(q + world.span_table[own].start - world.span_table[s].start);
  // A plane without cells, or a position past its edge, has no cell to stand on: the move
  // is refused as at a wall. Links made by world_build never lead there but for planes
  // of width or height 0.
  if (to->w == 0 || to->h == 0 || q2 >= edge_length(*to, f)) return false;
  pos->plane = to;
  switch (f) {
    case 0: pos->column = q2, pos->row = 0; break;
    case 1: pos->column = static_cast<uint8_t>(to->w - 1), pos->row = q2; break;
    case 2: pos->column = q2, pos->row = static_cast<uint8_t>(to->h - 1); break;
    default: pos->column = 0, pos->row = q2; break;
  }
  return true;
}

void turn_remap(uint8_t from, uint8_t to, uint8_t* dir) {
  if (from == plane_xy && to == plane_xz) {
    if (*dir == dir_up)
      *dir = dir_right;
    else if (*dir == dir_down)
      *dir = dir_left;
  } else if (from == plane_xz && to == plane_xy) {
    if (*dir == dir_left)
      *dir = dir_down;
    else if (*dir == dir_right)
      *dir = dir_up;
  }
}

void cell_screen_pos(const Plane* plane, uint8_t column, uint8_t row) {
  static const int type_y_adjust[3] = {0, -4, -4};
  const uint8_t t = plane_face(plane);
  int x = plane->x, y = plane->y, z = plane->z;
  if (t == plane_xy) {
    x += column;
    y += row;
  } else if (t == plane_yz) {
    y += row;
    z += column;
  } else {
    x += row;
    z += column;
  }
  int sx, sy;
  lattice_screen_pos(x, y, z, &sx, &sy);
  // Negative positions wrap to huge unsigned ones, which the primitives leave undrawn.
  v_state.x = static_cast<uint32_t>(sx);
  v_state.y = static_cast<uint32_t>(sy + type_y_adjust[t]);
}

void lattice_screen_pos(int X, int Y, int Z, int* sx, int* sy) {
  *sx = 8 * (X + Z) + world.origin_x;
  *sy = 4 * (X + 2 * Y - Z) + world.origin_y;
}

bool plane_point(const Plane& p, double sx, double sy, double* u, double* v, double* depth) {
  // Undo the origin; then screen = (8 (X + Z), 4 (X + 2Y - Z)) with one coordinate fixed.
  const double a = (sx - world.origin_x) / 8.0, b = (sy - world.origin_y) / 4.0;
  double X, Y, Z;
  switch (plane_face(&p)) {
    case plane_xy:  // Z fixed: X = a - Z, Y = (b - X + Z) / 2
      Z = p.z, X = a - Z, Y = (b - X + Z) / 2, *u = X - p.x, *v = Y - p.y;
      break;
    case plane_yz:  // X fixed: Z = a - X, Y = (b - X + Z) / 2
      X = p.x, Z = a - X, Y = (b - X + Z) / 2, *u = Z - p.z, *v = Y - p.y;
      break;
    default:  // Y fixed: X + Z = a, X - Z = b - 2Y
      Y = p.y, X = (a + b - 2 * Y) / 2, Z = a - X, *u = Z - p.z, *v = X - p.x;
      break;
  }
  if (*u < 0 || *v < 0 || *u >= p.w || *v >= p.h) return false;
  *depth = X - Y - Z;
  return true;
}

uint8_t* cell_at(const Plane* plane, uint8_t column, uint8_t row) {
  if (!world.cell_grid || plane_index(plane) < 0) return nullptr;
  if (column >= plane->w || row >= plane->h) return nullptr;
  const uint32_t at = plane->cell_offset + static_cast<uint32_t>(row) * plane->w + column;
  return at < world.cell_count ? world.cell_grid + at : nullptr;
}
