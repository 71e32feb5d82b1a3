// The world's cell sprites: every one there, box-sized and drawn from the half of the
// palette that fades through white; planes laid from them leave no gap and no overlap; the
// worm's pieces meet at the shared cell edges, on a plane and around the edges of a cube.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art.h"

namespace {

const char* const prefixes[3] = {"LS_", "RS_", "TS_"};
const char* const face_names[3] = {"LSIDE", "RSIDE", "TOP"};
const char* const body_names[6] = {"W1010", "W0110", "W0011", "W1001", "W0101", "W1100"};

struct Expected {
  std::string name;  // without ".HPX"
  int type;
  int joins;  // worm pieces: bit d when joined through edge d (0 up .. 3 left); else 0
};

int opposite(int d) {
  return (d + 2) % 4;
}

std::vector<Expected> expected_entries() {
  std::vector<Expected> all;
  for (int t = 0; t < 3; t++) {
    all.push_back({face_names[t], t, 0});
    all.push_back({std::string(face_names[t]) + "_T", t, 0});
  }
  for (int t = 0; t < 3; t++) {
    std::string p = prefixes[t];
    for (const char* b : body_names) {
      int joins = 0;
      for (int d = 0; d < 4; d++) joins |= (b[1 + d] == '1') << d;
      all.push_back({p + b, t, joins});
    }
    for (int d = 0; d < 4; d++) all.push_back({p + "WH" + std::to_string(d), t, 1 << opposite(d)});
    for (int f = 0; f < 3; f++) all.push_back({p + "EA" + std::to_string(f), t, 0});
    for (int f = 0; f < 5; f++) all.push_back({p + "CA" + std::to_string(f), t, 0});
    for (int f = 0; f < 3; f++) all.push_back({p + "TA" + std::to_string(f), t, 0});
  }
  return all;
}

bool is_worm_piece(const std::string& name) {
  return name.find("_W") != std::string::npos;
}
bool is_face_colour(int c) {
  return c >= pal::face && c < pal::face + pal::ramp_steps;
}

// --- the world's projection, straight from the lattice -------------------------------------
struct Pt {
  int x, y;
};

// Screen offset of lattice point (X, Y, Z): 8 right and 4 down along x, 8 down along y,
// 8 right and 4 up along z.
Pt lattice_screen(int X, int Y, int Z) {
  return {8 * (X + Z), 4 * (X + 2 * Y - Z)};
}

struct Plane {
  int type, x, y, z, w, h;
};

// The lattice corner of face point (c, r) of a plane: columns and rows as the world has them.
void plane_point(const Plane& p, int c, int r, int* X, int* Y, int* Z) {
  if (p.type == 0)
    *X = p.x + c, *Y = p.y + r, *Z = p.z;
  else if (p.type == 1)
    *X = p.x, *Y = p.y + r, *Z = p.z + c;
  else
    *X = p.x + r, *Y = p.y, *Z = p.z + c;
}

Pt plane_screen(const Plane& p, int c, int r) {
  int X, Y, Z;
  plane_point(p, c, r, &X, &Y, &Z);
  return lattice_screen(X, Y, Z);
}

// Where a cell's sprite goes: its corner's projection, raised 4 on the right sides and tops.
Pt sprite_pos(const Plane& p, int c, int r) {
  static const int adjust[3] = {0, -4, -4};
  Pt s = plane_screen(p, c, r);
  return {s.x, s.y + adjust[p.type]};
}

// True when the screen point lies inside the plane's projected outline.
bool inside_plane(const Plane& p, double sx, double sy) {
  Pt o = plane_screen(p, 0, 0), a = plane_screen(p, p.w, 0), b = plane_screen(p, 0, p.h);
  double ax = a.x - o.x, ay = a.y - o.y, bx = b.x - o.x, by = b.y - o.y;
  double det = ax * by - ay * bx;
  double dx = sx - o.x, dy = sy - o.y;
  double s = (dx * by - dy * bx) / det, t = (ax * dy - ay * dx) / det;
  return s >= 0 && s < 1 && t >= 0 && t < 1;
}

// --- a screen to lay sprites on -----------------------------------------------------------
struct Screen {
  static constexpr int w = 160, h = 120, ox = 40, oy = 50;  // where lattice (0,0,0) lands
  std::vector<int> colour = std::vector<int>(w * h, transparent);
  std::vector<int> owner = std::vector<int>(w * h, -1);
  std::vector<int> layers = std::vector<int>(w * h, 0);
  bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  int at(const std::vector<int>& v, int x, int y) const { return in(x, y) ? v[y * w + x] : -1; }
};

void stamp(Screen& s, const Image& im, Pt pos, int id) {
  for (int y = 0; y < im.h; y++) {
    for (int x = 0; x < im.w; x++) {
      if (im.at(x, y) == transparent) continue;
      int sx = Screen::ox + pos.x + x, sy = Screen::oy + pos.y + y;
      ASSERT_TRUE(s.in(sx, sy)) << "sprite drawn off the test screen";
      s.colour[sy * Screen::w + sx] = im.at(x, y);
      s.owner[sy * Screen::w + sx] = id;
      s.layers[sy * Screen::w + sx]++;
    }
  }
}

class TileSprites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DataSet set;
    generated = art_tiles(set);
    error = set.error;
    for (const DataEntry& e : set.entries) {
      names.push_back(e.name);
      Image im;
      if (hpx_decode(e.data.data(), e.data.size(), &im)) sprites[e.name] = im;
    }
  }
  static const Image& sprite(const std::string& name) {
    static const Image none;
    auto it = sprites.find(name + ".HPX");
    return it == sprites.end() ? none : it->second;
  }
  static bool generated;
  static std::string error;
  static std::vector<std::string> names;
  static std::map<std::string, Image> sprites;
};

bool TileSprites::generated = false;
std::string TileSprites::error;
std::vector<std::string> TileSprites::names;
std::map<std::string, Image> TileSprites::sprites;

TEST_F(TileSprites, EveryNameIsThereOnceBoxSizedAndInTheFadingHalf) {
  ASSERT_TRUE(generated) << error;
  std::vector<Expected> expected = expected_entries();
  std::set<std::string> wanted;
  for (const Expected& e : expected) wanted.insert(e.name + ".HPX");
  std::set<std::string> seen;
  for (const std::string& n : names) {
    EXPECT_TRUE(seen.insert(n).second) << n << " made twice";
    EXPECT_TRUE(wanted.count(n)) << n << " is not a cell sprite of the world";
  }
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(sprites.count(e.name + ".HPX")) << "missing or not a well-formed HPX image";
    const Image& im = sprite(e.name);
    CellBox box = cell_box(e.type);
    EXPECT_EQ(im.w, box.w);
    EXPECT_EQ(im.h, box.h);
    for (int16_t c : im.px) {
      EXPECT_TRUE(c == transparent || c == 0 || c >= 128) << "colour " << c;
    }
  }
}

// Each sprite paints exactly the pixels of its own cell, every one of them opaque: objects
// replace the face on a cell during play, so they carry the face beneath them.
TEST_F(TileSprites, EverySpriteFillsExactlyItsCell) {
  for (const Expected& e : expected_entries()) {
    const Image& im = sprite(e.name);
    ASSERT_EQ(im.w, cell_box(e.type).w) << e.name;
    for (int y = 0; y < im.h; y++) {
      for (int x = 0; x < im.w; x++) {
        double u, v;
        bool member = cell_pixel_uv(e.type, x, y, &u, &v);
        ASSERT_EQ(im.at(x, y) != transparent, member) << e.name << " pixel " << x << "," << y;
      }
    }
  }
}

// A 4 by 4 plane laid cell by cell where the game lays it covers every pixel inside the
// plane's outline once and nothing outside it, whichever sprite each cell shows.
TEST_F(TileSprites, PlanesTileWithoutGapsOrOverlaps) {
  for (int type = 0; type < 3; type++) {
    Plane plane = {type, 2, 1, 3, 4, 4};
    for (const Expected& e : expected_entries()) {
      if (e.type != type) continue;
      SCOPED_TRACE(e.name);
      Screen s;
      for (int r = 0; r < plane.h; r++) {
        for (int c = 0; c < plane.w; c++) stamp(s, sprite(e.name), sprite_pos(plane, c, r), 0);
      }
      int bad = 0;
      for (int y = 0; y < Screen::h && bad < 5; y++) {
        for (int x = 0; x < Screen::w && bad < 5; x++) {
          bool in = inside_plane(plane, x + 0.5 - Screen::ox, y + 0.5 - Screen::oy);
          int n = s.layers[y * Screen::w + x];
          if (n != (in ? 1 : 0)) {
            ADD_FAILURE() << "pixel " << x - Screen::ox << "," << y - Screen::oy << " drawn " << n
                          << " times, " << (in ? "inside" : "outside") << " the plane";
            bad++;
          }
        }
      }
    }
  }
}

// --- seams ----------------------------------------------------------------------------
// A cell of a plane, where its sprite is stamped.
struct Cell {
  Plane plane;
  int c, r;
};

// The worm's pixels of cell `a` that touch cell `b` side by side on the screen.
std::vector<Pt> worm_at_seam(const Screen& s, int a, int b) {
  std::vector<Pt> out;
  static const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  for (int y = 0; y < Screen::h; y++) {
    for (int x = 0; x < Screen::w; x++) {
      if (s.at(s.owner, x, y) != a || is_face_colour(s.at(s.colour, x, y))) continue;
      for (int k = 0; k < 4; k++) {
        if (s.at(s.owner, x + dx[k], y + dy[k]) == b) {
          out.push_back({x, y});
          break;
        }
      }
    }
  }
  return out;
}

struct P3 {
  double x, y, z;
};

// The lattice points of a cell's four corners.
std::vector<P3> corners(const Cell& cell) {
  std::vector<P3> out;
  for (int i = 0; i < 4; i++) {
    int X, Y, Z;
    plane_point(cell.plane, cell.c + (i & 1), cell.r + (i >> 1), &X, &Y, &Z);
    out.push_back({double(X), double(Y), double(Z)});
  }
  return out;
}

// Screen pixel (x, y) of `cell` as a point of the world: the face point under the pixel's
// centre, carried onto the plane's lattice.
P3 world_point(const Cell& cell, int x, int y) {
  Pt pos = sprite_pos(cell.plane, cell.c, cell.r);
  double u, v;
  cell_pixel_uv(cell.plane.type, x - Screen::ox - pos.x, y - Screen::oy - pos.y, &u, &v);
  std::vector<P3> k = corners(cell);  // k[0] the cell's corner, k[1] a column on, k[2] a row on
  return {k[0].x + u * (k[1].x - k[0].x) + v * (k[2].x - k[0].x),
          k[0].y + u * (k[1].y - k[0].y) + v * (k[2].y - k[0].y),
          k[0].z + u * (k[1].z - k[0].z) + v * (k[2].z - k[0].z)};
}

struct Span {
  double lo = 1e9, hi = -1e9, sum = 0;
  int n = 0;
};

// Where joined pieces meet, the tube crosses the shared edge whole. Each side's tube
// pixels at the seam are measured along the shared edge, in the world (0 at one end, 1 at
// the other, whatever the two faces): both sides hold as many, cover the same stretch as
// closely as the pixels along the edge allow, and together sit on the edge's midpoint.
void expect_seam_joined(const Screen& s, int ida, const Cell& a, int idb, const Cell& b) {
  std::vector<P3> ka = corners(a), kb = corners(b), shared;
  for (P3 p : ka) {
    for (P3 q : kb) {
      if (p.x == q.x && p.y == q.y && p.z == q.z) shared.push_back(p);
    }
  }
  ASSERT_EQ(shared.size(), 2u) << "the two cells share no edge";
  P3 e0 = shared[0], e1 = shared[1];
  auto along = [&](P3 p) {
    return (p.x - e0.x) * (e1.x - e0.x) + (p.y - e0.y) * (e1.y - e0.y) +
           (p.z - e0.z) * (e1.z - e0.z);
  };
  Span span[2];
  std::vector<Pt> seam[2] = {worm_at_seam(s, ida, idb), worm_at_seam(s, idb, ida)};
  for (int side = 0; side < 2; side++) {
    ASSERT_FALSE(seam[side].empty()) << "no tube reaches the seam from cell " << side;
    for (Pt p : seam[side]) {
      double t = along(world_point(side == 0 ? a : b, p.x, p.y));
      Span& sp = span[side];
      sp.lo = std::min(sp.lo, t), sp.hi = std::max(sp.hi, t), sp.sum += t, sp.n++;
    }
  }
  // On the sides the pixels next to an edge lie in step with the pixels across it, a
  // column or a half row apart; on a top the pixels of the two sides alternate along the
  // edge, an eighth of the edge apart.
  double spacing = a.plane.type == 2 || b.plane.type == 2 ? 1.0 / 8 : 1.0 / 16;
  EXPECT_EQ(span[0].n, span[1].n) << "tube pixels at the seam on each side";
  EXPECT_LE(std::abs(span[0].lo - span[1].lo), spacing + 1e-9)
      << span[0].lo << " against " << span[1].lo;
  EXPECT_LE(std::abs(span[0].hi - span[1].hi), spacing + 1e-9)
      << span[0].hi << " against " << span[1].hi;
  double mean = (span[0].sum + span[1].sum) / (span[0].n + span[1].n);
  EXPECT_NEAR(mean, 0.5, 1.0 / 16) << "the tube crosses off the edge's midpoint";
  EXPECT_GE(std::min(span[0].hi - span[0].lo, span[1].hi - span[1].lo), 0.25)
      << "the tube is pinched at the seam";
}

// Every pair of worm pieces side by side on a plane, across both kinds of edge: pieces that
// both join the shared edge meet there; a piece not joining an edge keeps off it.
TEST_F(TileSprites, WormPiecesMeetAtSharedEdges) {
  std::vector<Expected> pieces;
  for (const Expected& e : expected_entries()) {
    if (is_worm_piece(e.name)) pieces.push_back(e);
  }
  for (int type = 0; type < 3; type++) {
    Plane plane = {type, 1, 1, 2, 2, 2};
    Cell first = {plane, 0, 0};
    for (int d : {1, 2}) {  // the neighbour to the right, the neighbour below
      Cell second = {plane, d == 1 ? 1 : 0, d == 2 ? 1 : 0};
      for (const Expected& a : pieces) {
        if (a.type != type) continue;
        for (const Expected& b : pieces) {
          if (b.type != type) continue;
          SCOPED_TRACE(a.name + " beside " + b.name + (d == 1 ? " on its right" : " below it"));
          Screen s;
          stamp(s, sprite(a.name), sprite_pos(plane, first.c, first.r), 1);
          stamp(s, sprite(b.name), sprite_pos(plane, second.c, second.r), 2);
          bool ja = a.joins >> d & 1, jb = b.joins >> opposite(d) & 1;
          if (ja && jb) expect_seam_joined(s, 1, first, 2, second);
          if (!ja) {
            EXPECT_TRUE(worm_at_seam(s, 1, 2).empty())
                << a.name << " reaches an edge it does not join";
          }
          if (!jb) {
            EXPECT_TRUE(worm_at_seam(s, 2, 1).empty())
                << b.name << " reaches an edge it does not join";
          }
        }
      }
    }
  }
}

// A worm going round the corner of a cube crosses all three of its edges: up the left side,
// over the top, down the right side and back onto the left side. Each crossing is a seam
// between different face types, and the tube must meet there as on a plane.
TEST_F(TileSprites, WormMeetsItselfAroundACube) {
  const Plane cube[3] = {{2, 0, 0, 0, 3, 3}, {0, 0, 0, 0, 3, 3}, {1, 3, 0, 0, 3, 3}};
  struct Step {
    int plane, c, r;
    const char* piece;
  };
  const Step path[] = {
      {1, 1, 2, "W1010"}, {1, 1, 1, "W1010"}, {1, 1, 0, "W1010"},  // up the left side
      {0, 0, 1, "W0101"}, {0, 1, 1, "W0011"}, {0, 1, 2, "W1010"},  // over the top
      {2, 1, 0, "W1010"}, {2, 1, 1, "W1001"}, {2, 0, 1, "W0101"},  // down the right side
      {1, 2, 1, "WH3"},                                            // onto the left side
  };
  Screen s;
  int id = 100;
  for (const Plane& p : cube) {
    for (int r = 0; r < p.h; r++) {
      for (int c = 0; c < p.w; c++) stamp(s, sprite(face_names[p.type]), sprite_pos(p, c, r), id++);
    }
  }
  const int n = sizeof(path) / sizeof(path[0]);
  for (int i = 0; i < n; i++) {
    const Plane& p = cube[path[i].plane];
    stamp(s, sprite(std::string(prefixes[p.type]) + path[i].piece),
          sprite_pos(p, path[i].c, path[i].r), i);
  }
  for (int i = 0; i + 1 < n; i++) {
    SCOPED_TRACE("path step " + std::to_string(i));
    const Step &a = path[i], &b = path[i + 1];
    expect_seam_joined(s, i, {cube[a.plane], a.c, a.r}, i + 1, {cube[b.plane], b.c, b.r});
  }
}

}  // namespace
