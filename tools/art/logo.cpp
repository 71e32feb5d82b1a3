// INTROLOG.HPX: the title picture of the start screen, drawn with its top-left corner at
// (184, 64), so a width of 272 centres it on the 640-wide screen; the credit line below it
// starts at row 440.
//
// A cube of the world hangs in the dark, and a worm crawls over it: across the top, over
// the edge and down the left side, round the near corner onto the right side. The worm is
// the only light; the steel about it catches its glow. Under the cube stand the words
// TORQUAN and WORM, cut from the packaged title font, in polished metal with a dark rim.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "truetype.h"

namespace {

constexpr int logo_w = 272;
constexpr int logo_h = 352;

// --- the cube and its worm ---------------------------------------------------------------

constexpr int cube_units = 6;
constexpr double cube_scale = 2;  // 16 pixels along x or z per lattice unit
constexpr double cube_left = (logo_w - 16 * cube_units * cube_scale) / 2;
constexpr double cube_top = 4;

struct Vec {
  double x, y, z;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double k) {
  return {a.x * k, a.y * k, a.z * k};
}
double dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec unit(Vec a) {
  return a * (1 / std::sqrt(dot(a, a)));
}

// Outward normals of the three faces seen: xy on the left (z = 0), yz on the right
// (x = 6), xz on top (y = 0).
const Vec face_normal[3] = {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}};
// Toward the light: from above, on the left; the top is lit most, the right side least.
const Vec light = unit({-0.25, -1, -0.6});
// Toward the eye of the isometric view.
const Vec eye = unit({1, -1, -1});

// The worm's path through cell middles on the cube's surface, tail first; it turns at each
// point, and the three edge points are where it goes over an edge.
const Vec worm_path[] = {
    {0.5, 0, 4.5}, {3.5, 0, 4.5}, {3.5, 0, 0}, {3.5, 3.5, 0}, {6, 3.5, 0}, {6, 3.5, 2.6},
};
constexpr int worm_points = sizeof(worm_path) / sizeof(worm_path[0]);
constexpr double worm_radius = 0.38;
constexpr double head_radius = 0.58;
constexpr double glow_reach = 1.0;  // lattice units over which the worm's light falls off

// The point of the worm's path nearest to p: its distance and how far along the path.
struct Nearest {
  Vec at;
  double distance, along;
};
Nearest nearest_on_path(Vec p) {
  Nearest best{worm_path[0], 1e9, 0};
  double start = 0;
  for (int i = 0; i + 1 < worm_points; i++) {
    Vec a = worm_path[i], d = worm_path[i + 1] - a;
    double len = std::sqrt(dot(d, d));
    double t = std::clamp(dot(p - a, d) / (len * len), 0.0, 1.0);
    Vec q = a + d * t;
    double dist = std::sqrt(dot(p - q, p - q));
    if (dist < best.distance) best = {q, dist, start + t * len};
    start += len;
  }
  return best;
}

double path_length() {
  double total = 0;
  for (int i = 0; i + 1 < worm_points; i++) {
    Vec d = worm_path[i + 1] - worm_path[i];
    total += std::sqrt(dot(d, d));
  }
  return total;
}

// The face of the cube under logo pixel (x, y), or -1, with the surface point under it.
int cube_face_at(int x, int y, Vec* p) {
  const int order[3] = {2, 0, 1};  // shared edges go to the top first, then the left
  double ox = cube_left, oy = cube_top + 4 * cube_scale * cube_units;  // lattice (0, 0, 0)
  for (int type : order) {
    double cx = type == 1 ? ox + 8 * cube_scale * cube_units : ox;
    double cy = type == 1 ? oy + 4 * cube_scale * cube_units : oy;
    double u, v;
    iso_unproject(type, x + 0.5 - cx, y + 0.5 - cy, cube_scale, &u, &v);
    if (u < 0 || u > cube_units || v < 0 || v > cube_units) continue;
    if (type == 0) *p = {u, v, 0};
    if (type == 1) *p = {double(cube_units), v, u};
    if (type == 2) *p = {v, 0, u};
    return type;
  }
  return -1;
}

// A 4x4 ordered-dither threshold in [0, 1).
double dither(int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (bayer[y & 3][x & 3] + 0.5) / 16;
}

int ramp_index(int base, int steps, double step) {
  return base + std::clamp(int(step), 0, steps - 1);
}

// A lit round surface of the worm: brightness 0..1 for its normal n.
double worm_light(Vec n) {
  double diffuse = std::max(0.0, dot(n, light));
  Vec half = unit(light + eye);
  double spec = std::pow(std::max(0.0, dot(n, half)), 24);
  return 0.1 + 0.8 * diffuse * diffuse + 0.55 * spec;
}

// The worm's colour at surface point p of face `type`, or -1 where the worm is not.
int worm_pixel(int type, Vec p) {
  Vec n_face = face_normal[type];
  Vec head = worm_path[worm_points - 1];
  Vec to_head = p - head;
  double head_dist = std::sqrt(dot(to_head, to_head));
  if (head_dist < head_radius) {
    Vec forward = unit(head - worm_path[worm_points - 2]);
    Vec side = cross(n_face, forward);
    for (int s = -1; s <= 1; s += 2) {
      Vec eye_at = head + forward * (0.42 * head_radius) + side * (s * 0.46 * head_radius);
      Vec pupil_at = eye_at + forward * (0.1 * head_radius);
      Vec e = p - eye_at, q = p - pupil_at;
      if (dot(q, q) < 0.012) return pal::black;
      if (dot(e, e) < 0.028) return pal::worm + pal::ramp_steps - 1;
    }
    double h = std::sqrt(head_radius * head_radius - head_dist * head_dist);
    double b = worm_light(unit(to_head + n_face * h));
    return ramp_index(pal::worm, pal::ramp_steps, b * 15.99);
  }
  Nearest near = nearest_on_path(p);
  // The tail narrows over its last unit and a half.
  double r = worm_radius * std::min(1.0, 0.45 + near.along / 2.7);
  if (near.distance >= r) return -1;
  double h = std::sqrt(r * r - near.distance * near.distance);
  double b = worm_light(unit((p - near.at) + n_face * h));
  // Rings between the body's segments.
  double ring = near.along * 2.6 - std::floor(near.along * 2.6);
  if (ring < 0.18 && near.along < path_length() - head_radius) b *= 0.7;
  return ramp_index(pal::worm, pal::ramp_steps, b * 15.99);
}

void draw_cube(Image& img) {
  const int face_step[3] = {2, 0, 3};  // cold steel, barely seen but where the worm shines
  for (int y = 0; y < img.h; y++) {
    for (int x = 0; x < img.w; x++) {
      Vec p;
      int type = cube_face_at(x, y, &p);
      if (type < 0) continue;
      int worm = worm_pixel(type, p);
      if (worm >= 0) {
        img.at(x, y) = int16_t(worm);
        continue;
      }
      double d = nearest_on_path(p).distance;
      Vec head = worm_path[worm_points - 1];
      double dh = std::sqrt(dot(p - head, p - head));
      double glow = 9.5 * std::exp(-d * d / (2 * glow_reach * glow_reach)) +
                    3.5 * std::exp(-dh * dh / (2 * glow_reach * glow_reach));
      // The worm's light reaches only what faces it: a little less on the far faces.
      double step = face_step[type] + glow * (type == 2 ? 1.0 : 0.8);
      // Cell lines, a pixel wide, on every unit of the two face axes.
      double a = type == 0 ? p.x : type == 1 ? p.z : p.z;
      double b = type == 2 ? p.x : p.y;
      double fa = a - std::floor(a), fb = b - std::floor(b);
      double line_w = 0.125 / cube_scale;
      if ((fa < line_w && a > 0.3) || (fb < line_w && b > 0.3)) step -= 1 + glow / 4;
      // The edges toward the viewer catch a faint light, so the cube's shape reads.
      double near = 0.5 / cube_scale;
      bool edge = type == 2   ? p.z < near || p.x > cube_units - near
                  : type == 0 ? p.x > cube_units - near
                              : p.z < near;
      if (edge) step += 2.5;
      img.at(x, y) = int16_t(ramp_index(pal::face, pal::ramp_steps, step + dither(x, y)));
    }
  }
}

// --- the words ------------------------------------------------------------------------------

// Grey coverage of a line of text, 0..1, `w` x `h`, with the baseline and the capitals' top.
struct Coverage {
  int w = 0, h = 0, baseline = 0, cap_top = 0;
  std::vector<float> a;
};

bool render_line(FT_Face face, const char* text, int pixel_size, Coverage* out,
                 std::string* error) {
  if (FT_Set_Pixel_Sizes(face, 0, pixel_size) != 0) {
    *error = "cannot set the size " + std::to_string(pixel_size);
    return false;
  }
  struct Placed {
    int x, y, w, h, pitch;
    std::vector<uint8_t> bits;
  };
  std::vector<Placed> glyphs;
  int pen = 0, min_x = 1 << 20, max_x = -(1 << 20), min_y = 1 << 20, max_y = -(1 << 20);
  int cap_top = 0;
  FT_UInt previous = 0;
  for (const char* c = text; *c; c++) {
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(*c));
    if (index == 0) {
      *error = std::string("the font has no glyph for '") + *c + "'";
      return false;
    }
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += k.x >> 6;
    }
    previous = index;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
      *error = std::string("cannot draw '") + *c + "'";
      return false;
    }
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
      *error = "the font gives no grey glyphs";
      return false;
    }
    Placed p{pen + g->bitmap_left, -g->bitmap_top, int(bm.width), int(bm.rows), bm.pitch, {}};
    for (int y = 0; y < p.h; y++)
      for (int x = 0; x < p.w; x++) p.bits.push_back(bm.buffer[y * bm.pitch + x]);
    if (p.w > 0 && p.h > 0) {
      min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x + p.w);
      min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y + p.h);
      // Capitals without overshoot give the top of the lettering.
      if (*c == 'T' || *c == 'N' || *c == 'W' || *c == 'M') cap_top = std::min(cap_top, p.y);
    }
    glyphs.push_back(std::move(p));
    pen += int(g->advance.x >> 6) - pixel_size / 40;  // set a little tight, as titles are
  }
  if (glyphs.empty() || max_x <= min_x) {
    *error = "nothing drawn for the title";
    return false;
  }
  out->w = max_x - min_x;
  out->h = max_y - min_y;
  out->baseline = -min_y;
  out->cap_top = cap_top - min_y;
  out->a.assign(size_t(out->w) * out->h, 0.0f);
  for (const Placed& p : glyphs) {
    for (int y = 0; y < p.h; y++) {
      for (int x = 0; x < p.w; x++) {
        float& dst = out->a[size_t(p.y - min_y + y) * out->w + (p.x - min_x + x)];
        dst = std::max(dst, p.bits[size_t(y) * p.w + x] / 255.0f);
      }
    }
  }
  return true;
}

// The metal's shade (a step of the logo ramp) at height t of the capitals, 0 at their top
// and 1 on the baseline: a bright sky fading down to a dark horizon in the middle, then
// the ground lighting up again toward the bottom.
double metal_step(double t) {
  t = std::clamp(t, 0.0, 1.1);
  if (t < 0.52) return 14.2 - 8.5 * t / 0.52;
  return 3.2 + 9.0 * (t - 0.52) / 0.58;
}

constexpr int rim_step = 1;  // the dark rim round the letters, on the logo ramp
constexpr int rim_width = 2;

// Draws a line of text with its top-left corner at (x0, y0).
void draw_words(Image& img, const Coverage& c, int x0, int y0) {
  auto cover = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < c.w && y < c.h ? c.a[size_t(y) * c.w + x] : 0.0f;
  };
  for (int y = -rim_width; y < c.h + rim_width; y++) {
    for (int x = -rim_width; x < c.w + rim_width; x++) {
      if (!img.inside(x0 + x, y0 + y)) continue;
      float a = cover(x, y);
      bool rim = false;
      for (int dy = -rim_width; dy <= rim_width && !rim; dy++)
        for (int dx = -rim_width; dx <= rim_width; dx++)
          if (dx * dx + dy * dy <= rim_width * rim_width + 1 && cover(x + dx, y + dy) > 0.4f)
            rim = true;
      if (!rim && a < 0.1f) continue;
      double t = double(y - c.cap_top) / (c.baseline - c.cap_top);
      double metal = metal_step(t);
      // Bevel: edges that face the light, above and to the left, shine.
      double gx = cover(x + 1, y) - cover(x - 1, y), gy = cover(x, y + 1) - cover(x, y - 1);
      metal += 2.5 * std::clamp(gx + gy, 0.0, 1.0) - 1.5 * std::clamp(-(gx + gy), 0.0, 1.0);
      double step = rim_step + a * (metal - rim_step);
      img.at(x0 + x, y0 + y) = int16_t(ramp_index(pal::logo, pal::logo_steps, step + 0.5));
    }
  }
}

// A few faint stars in the dark around everything else, at fixed places.
void draw_stars(Image& img) {
  uint32_t seed = 0x7a3c91u;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(n));
  };
  auto clear_around = [&img](int x, int y) {
    for (int dy = -3; dy <= 3; dy++)
      for (int dx = -3; dx <= 3; dx++)
        if (!img.inside(x + dx, y + dy) || img.at(x + dx, y + dy) != transparent) return false;
    return true;
  };
  for (int placed = 0, tries = 0; placed < 22 && tries < 1000; tries++) {
    int x = next(logo_w), y = next(logo_h), kind = next(5);
    if (!clear_around(x, y)) continue;
    placed++;
    if (kind == 0) {  // a bright one with a small cross of light
      img.at(x, y) = pal::logo + 13;
      const int arm[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& d : arm) img.at(x + d[0], y + d[1]) = pal::logo + 5;
    } else {
      img.at(x, y) = int16_t(pal::logo + 3 + next(6));
    }
  }
}

}  // namespace

bool art_logo(DataSet& set) {
  TrueType font;
  if (!truetype_open(font, set.title_font_path, &set.error)) return false;
  Image img(logo_w, logo_h);
  draw_cube(img);

  // TORQUAN across the width, WORM larger under it; each as large as the width allows.
  struct Line {
    const char* text;
    int max_size, top;
  };
  const Line lines[2] = {{"TORQUAN", 64, 212}, {"WORM", 96, 262}};
  for (const Line& line : lines) {
    Coverage c;
    std::string error;
    int size = line.max_size;
    for (;;) {
      if (!render_line(font.face, line.text, size, &c, &error)) {
        set.error = set.title_font_path + ": " + error;
        return false;
      }
      if (c.w + 2 * rim_width <= logo_w - 8 || size <= 8) break;
      size--;
    }
    draw_words(img, c, (logo_w - c.w) / 2, line.top - c.cap_top);
  }
  draw_stars(img);
  set.add_image("INTROLOG.HPX", img);
  return true;
}
