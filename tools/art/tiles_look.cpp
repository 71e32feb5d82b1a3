// The designs of the cell sprites, in face coordinates: the bevelled face, the worm's tube
// and head, the charge, the teleport and the exit.
#include <algorithm>
#include <cmath>

#include "tiles_look.h"

namespace {

struct Vec {
  double u, v;
};

Vec operator+(Vec a, Vec b) {
  return {a.u + b.u, a.v + b.v};
}
Vec operator-(Vec a, Vec b) {
  return {a.u - b.u, a.v - b.v};
}
Vec operator*(double k, Vec a) {
  return {k * a.u, k * a.v};
}
double dot(Vec a, Vec b) {
  return a.u * b.u + a.v * b.v;
}
double length(Vec a) {
  return std::sqrt(dot(a, a));
}

constexpr Vec centre = {0.5, 0.5};
constexpr double pi = 3.14159265358979323846;
// One cell step in each direction.
constexpr Vec step_of[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// The part of `a` across direction `d` (a unit step).
Vec across(Vec a, Vec d) {
  return a - dot(a, d) * d;
}

// A rounded shape of radius `r` whose spine lies `off` away from the point: its height over
// the face there, or -1 outside it. The normal follows from the offset and the height.
double bulge(Vec off, double r) {
  double q = r * r - dot(off, off);
  return q > 0 ? std::sqrt(q) : -1;
}

Surface rounded(Material m, Vec off, double height, double r) {
  Surface s;
  s.material = m;
  s.nu = off.u / r;
  s.nv = off.v / r;
  s.nn = height / r;
  return s;
}

// The worm's spine through a body piece, as the offset from the point to its nearest spine
// point. Straight pieces run through the centre; a turn is a quarter circle about the
// corner between its two edges, meeting each edge midpoint square to the edge. Past an edge
// the spine goes on straight, as the neighbour's own piece does.
Vec body_offset(int joins, Vec p) {
  int a = -1, b = -1;
  for (int d = 0; d < 4; d++) {
    if (!(joins & (1 << d))) continue;
    if (a < 0)
      a = d;
    else
      b = d;
  }
  Vec rel = p - centre;
  if (b < 0 || (b - a) == 2) return across(rel, step_of[a]);  // straight (or a stub)
  for (int d : {a, b}) {
    if (dot(rel, step_of[d]) > 0.5) return across(rel, step_of[d]);
  }
  Vec corner = centre + 0.5 * (step_of[a] + step_of[b]);
  Vec d = p - corner;
  double len = length(d);
  if (len < 1e-9) return {0.5, 0};
  return d - (0.5 / len) * d;
}

Surface body(int joins, Vec p) {
  Vec off = body_offset(joins, p);
  double h = bulge(off, tube_radius);
  if (h < 0) return {};
  return rounded(Material::worm, off, h, tube_radius);
}

// The head: a ball a little ahead of the centre, the tube coming in from the back edge,
// and two eyes on the front looking the way it goes.
Surface head(int dir, Vec p) {
  constexpr double ball = 0.35;
  Vec fwd = step_of[dir];
  Vec side = step_of[(dir + 1) % 4];
  Vec c = centre + 0.05 * fwd;
  for (double s : {-1.0, 1.0}) {
    Vec eye = c + 0.12 * fwd + 0.19 * s * side;
    Vec pupil = eye + 0.06 * fwd;
    if (length(p - pupil) < 0.06) return {Material::pupil, 0, 0, 1, true, 0};
    if (length(p - eye) < 0.1) return {Material::eye, 0, 0, 1, true, 15};
  }
  Vec rel = p - c;
  Vec tube_off = dot(rel, fwd) < 0 ? across(rel, fwd) : rel;
  double ht = bulge(tube_off, tube_radius);
  double hb = bulge(rel, ball);
  if (ht < 0 && hb < 0) return {};
  if (hb >= ht) return rounded(Material::worm, rel, hb, ball);
  return rounded(Material::worm, tube_off, ht, tube_radius);
}

// The charge breathes: a glowing ball growing from frame 0 to 2, with a faint halo.
Surface charge(int frame, Vec p) {
  double r = 0.2 + 0.08 * frame;
  Vec rel = p - centre;
  double h = bulge(rel, r);
  if (h >= 0) {
    Surface s = rounded(Material::charge, rel, h, r);
    s.step = 2;
    return s;
  }
  double halo = length(rel) - r;
  if (halo < 0.07 + 0.02 * frame) return {Material::charge, 0, 0, 1, true, 5.0 + frame};
  return {};
}

// The teleport: a violet disc with two spiral arms; from frame to frame the arms turn on
// and wind tighter, so the animation played back and forth churns.
Surface teleport(int frame, Vec p) {
  Vec rel = p - centre;
  double rho = length(rel);
  if (rho >= 0.44) return {};
  if (rho >= 0.37) return {Material::teleport, 0, 0, 1, true, 9};
  double theta = std::atan2(rel.v, rel.u);
  double twist = 5.0 + 2.0 * frame;
  double arm = std::cos(2 * theta - twist * rho + frame * pi / 5);
  double lit = std::clamp(0.5 + 1.5 * arm, 0.0, 1.0);
  if (rho < 0.07) return {Material::teleport, 0, 0, 1, true, 1};
  return {Material::teleport, 0, 0, 1, true, 2 + (8 + 12 * rho) * lit};
}

// The exit: a square pad whose light pulses from its centre, dim to bright.
Surface exit_pad(int frame, Vec p) {
  Vec rel = p - centre;
  double edge = std::max(std::fabs(rel.u), std::fabs(rel.v));
  if (edge >= 0.42) return {};
  if (edge >= 0.34) return {Material::exit, 0, 0, 1, true, 6.0 + 2 * frame};
  double rho = length(rel);
  double spread = 0.12 + 0.07 * frame;
  double light = std::exp(-(rho * rho) / (spread * spread));
  return {Material::exit, 0, 0, 1, true, 3 + (7 + 2.5 * frame) * light};
}

}  // namespace

Surface tile_object(const TileLook& look, double u, double v) {
  Vec p = {u, v};
  switch (look.kind) {
    case TileKind::body: return body(look.joins, p);
    case TileKind::head: return head(look.dir & 3, p);
    case TileKind::charge: return charge(look.frame, p);
    case TileKind::teleport: return teleport(look.frame, p);
    case TileKind::exit: return exit_pad(look.frame, p);
    default: return {};
  }
}

Surface tile_face(bool marked, double u, double v) {
  // The outermost eighth of the cell on each side is its bevel: one pixel on every face.
  constexpr double band = 1.0 / 8;
  constexpr double tilt = 0.6;
  Surface s;
  bool border = false;
  if (u < band) s.nu -= tilt, border = true;
  if (u >= 1 - band) s.nu += tilt, border = true;
  if (v < band) s.nv -= tilt, border = true;
  if (v >= 1 - band) s.nv += tilt, border = true;
  if (marked) {
    // The marked face looks like lit glass: a bright frame round a darker pane with a
    // sheen across it.
    if (border) {
      s.nu = s.nv = 0;
      s.step = 4;
    } else {
      s.step = std::fabs(u + v - 1) < 0.13 ? 0 : -3;
    }
  }
  return s;
}
