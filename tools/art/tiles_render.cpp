// Drawing a cell sprite: each pixel of the cell is sampled in face coordinates, lit as the
// face it lies on is turned in the world, and given a step of its material's ramp.
#include <algorithm>
#include <cmath>

#include "tiles_look.h"

namespace {

struct V3 {
  double x, y, z;
};

V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(double k, V3 a) {
  return {k * a.x, k * a.y, k * a.z};
}
double dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 unit(V3 a) {
  return (1 / std::sqrt(dot(a, a))) * a;
}

// Each face type's columns, rows and outward normal in the world (x down-right, y down,
// z up-right on the screen); the normal points at the viewer.
struct FaceFrame {
  V3 u, v, n;
};
constexpr FaceFrame frames[3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // xy: the left side
    {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},   // yz: the right side
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  // xz: the top
};

// The light falls from above, from the left and a little from the front; the viewer looks
// along (-1, 1, 1).
const V3 light = unit({-0.3, -1, -0.4});
const V3 half_way = unit(light + unit({1, -1, -1}));

struct Ramp {
  uint8_t base;
  double dark, span, shine;  // step = dark + span * light + shine * highlight
};

Ramp ramp_of(Material m) {
  switch (m) {
    case Material::face: return {pal::face, -2, 14, 0};
    case Material::worm: return {pal::worm, 2, 12, 3};
    case Material::eye: return {pal::exit, 0, 0, 0};
    case Material::pupil: return {pal::face, 0, 0, 0};
    case Material::charge: return {pal::charge, 1, 11, 4};
    case Material::teleport: return {pal::teleport, 0, 0, 0};
    case Material::exit: return {pal::exit, 0, 0, 0};
  }
  return {pal::face, 0, 0, 0};
}

// The ramp step of a surface on a face of `type`, before rounding.
double shade(int type, const Surface& s) {
  if (s.emissive) return s.step;
  const FaceFrame& f = frames[type];
  V3 n = unit(s.nu * f.u + s.nv * f.v + s.nn * f.n);
  double diffuse = 0.5 + 0.5 * dot(n, light);  // wrapped, so turned-away parts still differ
  double highlight = std::pow(std::max(0.0, dot(n, half_way)), 24);
  Ramp r = ramp_of(s.material);
  return r.dark + r.span * diffuse + r.shine * highlight + s.step;
}

// A face pixel. The bevel's light alone would leave some edges hardly seen, so an edge
// turned to the light is kept at least a step lighter than the face and one turned away at
// least three darker: the player can count the cells on every face.
double face_step(int type, const Surface& s) {
  double step = shade(type, s);
  if (s.nu == 0 && s.nv == 0) return step;
  Surface flat = s;
  flat.nu = flat.nv = 0;
  double plain = shade(type, flat);
  double d = step - plain;
  return plain + (d > 0 ? std::max(d, 1.0) : std::min(d, -3.0));
}

uint8_t ramp_index(Material m, double step) {
  int k = static_cast<int>(std::lround(step));
  return static_cast<uint8_t>(ramp_of(m).base + std::clamp(k, 0, pal::ramp_steps - 1));
}

constexpr int material_count = 7;
// How strongly a material claims a pixel it partly covers: the eyes are tiny and must not
// vanish under the ball round them.
constexpr int claim[material_count] = {0, 1, 2, 3, 1, 1, 1};
constexpr int sub = 4;  // subsamples per pixel along each screen axis

}  // namespace

Image tile_render(int type, const TileLook& look) {
  CellBox box = cell_box(type);
  Image image(box.w, box.h);
  bool marked = look.kind == TileKind::face_marked;
  for (int y = 0; y < box.h; y++) {
    for (int x = 0; x < box.w; x++) {
      double u, v;
      if (!cell_pixel_uv(type, x, y, &u, &v)) continue;
      // The object is sampled finely; it takes the pixel when it covers at least half.
      int count[material_count] = {};
      double sum[material_count] = {};
      for (int j = 0; j < sub; j++) {
        for (int i = 0; i < sub; i++) {
          double su, sv;
          iso_unproject(type, x + (i + 0.5) / sub, y + (j + 0.5) / sub - box.corner_y, 1.0, &su,
                        &sv);
          Surface s = tile_object(look, su, sv);
          int m = static_cast<int>(s.material);
          count[m]++;
          sum[m] += shade(type, s);
        }
      }
      int best = 0, covered = 0;
      for (int m = 1; m < material_count; m++) {
        covered += count[m];
        if (count[m] * claim[m] > count[best] * claim[best]) best = m;
      }
      if (best != 0 && count[best] * claim[best] * 2 >= sub * sub) {
        double step = sum[best] / count[best];
        // A partly covered rim pixel of a lit shape is darker: the shape's outline.
        if (ramp_of(Material(best)).span > 0) step -= 4.0 * (sub * sub - covered) / (sub * sub);
        image.at(x, y) = ramp_index(Material(best), step);
      } else {
        image.at(x, y) = ramp_index(Material::face, face_step(type, tile_face(marked, u, v)));
      }
    }
  }
  return image;
}
