// BIGCUBE.HPX, the keyboard-setup cube, and the 24 arrows that blink on its faces.
//
// The cube is 12 lattice units a side, seen as the world is: the xz top, the xy face on the
// left and the yz face on the right, 192 x 192 pixels with the top vertex at (96, 0). Each
// arrow is one shape in face coordinates, projected onto its face; the setup screen draws
// its picture at the cube's corner plus the slot's offset, so the picture starts at that
// offset and holds the arrow where it stands on the cube.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art.h"
#include "video/key_slot.h"

namespace {

constexpr int cube_units = 12;
constexpr int cube_px = 16 * cube_units;

// Where each face's corner (u, v) = (0, 0) lies in the cube picture.
struct FaceCorner {
  double x, y;
};
constexpr FaceCorner face_corner[3] = {
    {0, 4 * cube_units},               // xy: lattice (0, 0, 0)
    {8 * cube_units, 8 * cube_units},  // yz: lattice (12, 0, 0)
    {0, 4 * cube_units},               // xz: lattice (0, 0, 0)
};

// Shade of each face on the face ramp: the light comes from above left.
constexpr int face_step[3] = {8, 4, 12};

struct ArrowSlot {
  const char* name;
  int type;       // face: 0 xy, 1 yz, 2 xz
  int direction;  // 0 up, 1 right, 2 down, 3 left
  int x, y;       // offset of the arrow picture from the cube's corner
};

// The arrow of one step of the setup screen's key redefinition: the game's own table says
// where it stands and which plane type and direction it asks for.
ArrowSlot arrow_slot(const KeySlot& k) {
  return {k.image_a, k.key_index / 4, k.key_index % 4, k.x, k.y};
}

// The face of the cube under a picture pixel, or -1; its face point in (u, v).
int cube_face_at(int x, int y, double* u, double* v) {
  const int order[3] = {2, 0, 1};  // shared edges go to the top first, then the left
  for (int type : order) {
    iso_unproject(type, x + 0.5 - face_corner[type].x, y + 0.5 - face_corner[type].y, 1.0, u, v);
    if (*u >= 0 && *u <= cube_units && *v >= 0 && *v <= cube_units) return type;
  }
  return -1;
}

Image draw_cube() {
  Image img(cube_px, cube_px);
  for (int y = 0; y < cube_px; y++) {
    for (int x = 0; x < cube_px; x++) {
      double u, v;
      int type = cube_face_at(x, y, &u, &v);
      if (type < 0) continue;
      int step = face_step[type];
      // Faint cell lines, one pixel thick: the first stretch of every cell along each face
      // axis (an eighth of a unit is one pixel row or column here).
      double fu = u - std::floor(u), fv = v - std::floor(v);
      bool line_u = fu < 0.125 && u > 0.5 && u < cube_units - 0.5;
      bool line_v = fv < 0.125 && v > 0.5 && v < cube_units - 0.5;
      if (line_u || line_v) step--;
      img.at(x, y) = int16_t(pal::face + step);
    }
  }
  // The three edges that meet at the near corner catch the light.
  for (int i = 0; i < 8 * cube_units; i++) {
    int top_left = 4 * cube_units + i / 2;  // top/left edge: from (0, 48) to (96, 96)
    img.at(i, top_left) = int16_t(pal::face + 15);
    int top_right = 8 * cube_units - (i + 1) / 2;  // top/right edge: (96, 96) to (192, 48)
    img.at(8 * cube_units + i, top_right) = int16_t(pal::face + 14);
    img.at(8 * cube_units, 8 * cube_units + i) = int16_t(pal::face + 10);  // the near vertical
  }
  return img;
}

// The arrow in its own coordinates: `a` along the way it points, `b` across, in lattice
// units from its centre. The slots' offsets put that centre 3.5 units from the middle of
// the face, straight along the arrow's direction, so the four arrows of a face stand
// around its middle like the arms of a cross; the shape keeps half a unit clear of the
// face's edge and of its neighbours.
constexpr double arrow_centre_distance = 3.5;
constexpr double arrow_tip = 2.0;
constexpr double arrow_tail = -1.9;
constexpr double arrow_neck = 0.4;
constexpr double arrow_head_half_width = 1.7;
constexpr double arrow_shaft_half_width = 0.7;

bool arrow_contains(double a, double b) {
  b = std::fabs(b);
  if (a < arrow_tail || a > arrow_tip) return false;
  if (a <= arrow_neck) return b <= arrow_shaft_half_width;
  return b <= arrow_head_half_width * (arrow_tip - a) / (arrow_tip - arrow_neck);
}

// Face-coordinate unit vector of a direction.
void direction_axes(int direction, double* du, double* dv) {
  const double u[4] = {0, 1, 0, -1};
  const double v[4] = {-1, 0, 1, 0};
  *du = u[direction];
  *dv = v[direction];
}

// One arrow picture, image A (lit) or B (its blink state). Both cover the same pixels, so
// each drawn over the other replaces it completely. The picture's top-left corner is the
// slot's offset in the cube picture; false when the shape would reach above or left of it.
bool draw_arrow(const ArrowSlot& slot, bool blink, Image* out) {
  double du, dv;
  direction_axes(slot.direction, &du, &dv);
  double half = cube_units / 2.0;
  double cu = half + arrow_centre_distance * du, cv = half + arrow_centre_distance * dv;
  double cx, cy;  // the centre in the cube picture
  iso_project(slot.type, cu, cv, 1.0, &cx, &cy);
  cx += face_corner[slot.type].x;
  cy += face_corner[slot.type].y;
  const double corners[5][2] = {
      {arrow_tip, 0},
      {arrow_neck, arrow_head_half_width},
      {arrow_neck, -arrow_head_half_width},
      {arrow_tail, arrow_shaft_half_width},
      {arrow_tail, -arrow_shaft_half_width},
  };
  double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
  for (const auto& p : corners) {
    double sx, sy;
    iso_project(slot.type, p[0] * du - p[1] * dv, p[0] * dv + p[1] * du, 1.0, &sx, &sy);
    min_x = std::fmin(min_x, cx + sx), min_y = std::fmin(min_y, cy + sy);
    max_x = std::fmax(max_x, cx + sx), max_y = std::fmax(max_y, cy + sy);
  }
  if (min_x < slot.x || min_y < slot.y) return false;
  int w = int(std::ceil(max_x - slot.x)), h = int(std::ceil(max_y - slot.y));

  Image mask(w, h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      double u, v;
      iso_unproject(slot.type, slot.x + x + 0.5 - cx, slot.y + y + 0.5 - cy, 1.0, &u, &v);
      double a = u * du + v * dv, b = v * du - u * dv;
      if (arrow_contains(a, b)) mask.at(x, y) = 1;
    }
  }

  // Light from the upper left: a rim lit on that side and shaded on the other, a body,
  // and a hot core two pixels in.
  auto opaque = [&](int x, int y) { return mask.inside(x, y) && mask.at(x, y) != transparent; };
  Image img(w, h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      if (!opaque(x, y)) continue;
      bool lit_rim = !opaque(x - 1, y) || !opaque(x, y - 1);
      bool dark_rim = !opaque(x + 1, y) || !opaque(x, y + 1);
      bool core = true;
      for (int dy = -2; dy <= 2 && core; dy++)
        for (int dx = -2; dx <= 2; dx++)
          if (std::abs(dx) + std::abs(dy) <= 2 && !opaque(x + dx, y + dy)) core = false;
      int step;
      if (!blink) {
        step = dark_rim ? 3 : lit_rim ? 13 : core ? 12 : 9;
      } else {
        step = dark_rim ? 8 : lit_rim ? 15 : core ? 15 : 14;
      }
      img.at(x, y) = int16_t(blink && core ? pal::white : pal::charge + step);
    }
  }
  *out = std::move(img);
  return true;
}

}  // namespace

bool art_keycube(DataSet& set) {
  set.add_image("BIGCUBE.HPX", draw_cube());
  for (const KeySlot& k : key_slot) {
    ArrowSlot slot = arrow_slot(k);
    Image a, b;
    if (!draw_arrow(slot, false, &a) || !draw_arrow(slot, true, &b)) {
      set.error = std::string(slot.name) + ": the arrow does not fit its picture's offset";
      return false;
    }
    set.add_image(std::string(k.image_a) + ".HPX", a);
    set.add_image(std::string(k.image_b) + ".HPX", b);
  }
  return true;
}
