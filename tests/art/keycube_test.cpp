#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "art.h"

namespace {

// The cube: 12 lattice units a side, its top vertex, lattice (0, 0, 12), at picture (96, 0).
constexpr int units = 12;
void lattice_to_picture(double X, double Y, double Z, double* x, double* y) {
  *x = 8 * (X + Z);
  *y = 4 * (X + 2 * Y - Z) + 4 * units;
}

// Face coordinates of a picture point on the plane of face `type` of the cube.
void picture_to_face(int type, double x, double y, double* u, double* v) {
  double cx, cy;  // the face's corner: (0, 0, 0) for xy and xz, (12, 0, 0) for yz
  lattice_to_picture(type == 1 ? units : 0, 0, 0, &cx, &cy);
  iso_unproject(type, x - cx, y - cy, 1.0, u, v);
}

bool on_face(double u, double v, double margin) {
  return u >= margin && u <= units - margin && v >= margin && v <= units - margin;
}

struct Slot {
  const char* name;
  int type, direction, x, y;
};
// The setup screen's steps: image, plane type, direction, offset from the cube's corner.
const Slot slots[12] = {
    {"XY_U", 0, 0, 32, 72},  {"XY_D", 0, 2, 32, 124}, {"XY_L", 0, 3, 0, 87},
    {"XY_R", 0, 1, 56, 116}, {"YZ_U", 1, 0, 128, 72}, {"YZ_D", 1, 2, 128, 124},
    {"YZ_L", 1, 3, 97, 116}, {"YZ_R", 1, 1, 152, 87}, {"XZ_U", 2, 0, 48, 23},
    {"XZ_D", 2, 2, 96, 48},  {"XZ_L", 2, 3, 48, 48},  {"XZ_R", 2, 1, 96, 23},
};
// Face-coordinate step of each direction: up is row - 1, right column + 1.
const int dir_u[4] = {0, 1, 0, -1};
const int dir_v[4] = {-1, 0, 1, 0};

class KeyCube : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    DataSet set;
    ok = art_keycube(set);
    error = set.error;
    for (const DataEntry& e : set.entries) {
      Image img;
      if (hpx_decode(e.data.data(), e.data.size(), &img)) images[e.name] = img;
    }
  }
  static const Image& image(const std::string& name) {
    static const Image none;
    auto it = images.find(name);
    EXPECT_NE(it, images.end()) << name << " was not made or does not decode";
    return it == images.end() ? none : it->second;
  }
  static inline bool ok = false;
  static inline std::string error;
  static inline std::map<std::string, Image> images;
};

TEST_F(KeyCube, MakesTheCubeAndEveryArrowInBothStates) {
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(images.size(), 25u);
  const Image& cube = image("BIGCUBE.HPX");
  EXPECT_EQ(cube.w, 192);
  EXPECT_EQ(cube.h, 192);
  for (const Slot& s : slots) {
    const Image& a = image(std::string(s.name) + ".HPX");
    const Image& b = image(std::string(s.name) + "1.HPX");
    EXPECT_GT(a.w * a.h, 0) << s.name;
    EXPECT_EQ(a.w, b.w) << s.name;
    EXPECT_EQ(a.h, b.h) << s.name;
  }
}

TEST_F(KeyCube, CubeIsThreeFacesLitFromAboveLeft) {
  const Image& cube = image("BIGCUBE.HPX");
  ASSERT_EQ(cube.w, 192);
  std::vector<uint8_t> rgb = make_palette();
  double sum[3] = {0, 0, 0};
  int count[3] = {0, 0, 0};
  for (int y = 0; y < cube.h; y++) {
    for (int x = 0; x < cube.w; x++) {
      int face = -1;
      bool near_edge = false;
      for (int type = 0; type < 3; type++) {
        double u, v;
        picture_to_face(type, x + 0.5, y + 0.5, &u, &v);
        if (on_face(u, v, 0.2)) face = type;
        if (on_face(u, v, -0.2) && !on_face(u, v, 0.2)) near_edge = true;
      }
      if (near_edge) continue;
      int c = cube.at(x, y);
      if (face < 0) {
        EXPECT_EQ(c, transparent) << "outside the cube at " << x << "," << y;
        continue;
      }
      ASSERT_GE(c, pal::face) << "face pixel " << x << "," << y;
      ASSERT_LT(c, pal::face + pal::ramp_steps) << "face pixel " << x << "," << y;
      sum[face] += rgb[c * 3] + rgb[c * 3 + 1] + rgb[c * 3 + 2];
      count[face]++;
    }
  }
  for (int t = 0; t < 3; t++) ASSERT_GT(count[t], 0);
  double left = sum[0] / count[0], right = sum[1] / count[1], top = sum[2] / count[2];
  EXPECT_GT(top, left);
  EXPECT_GT(left, right);
}

// Each arrow's pixels in the face coordinates of its own face, as the setup screen places it.
struct FacePoint {
  double u, v;
};
std::vector<FacePoint> arrow_points(const Slot& s, const Image& arrow) {
  std::vector<FacePoint> points;
  for (int y = 0; y < arrow.h; y++) {
    for (int x = 0; x < arrow.w; x++) {
      if (arrow.at(x, y) == transparent) continue;
      FacePoint p;
      picture_to_face(s.type, s.x + x + 0.5, s.y + y + 0.5, &p.u, &p.v);
      points.push_back(p);
    }
  }
  return points;
}

TEST_F(KeyCube, EveryArrowLiesOnItsOwnFaceInThePartItPointsTo) {
  const Image& cube = image("BIGCUBE.HPX");
  ASSERT_EQ(cube.w, 192);
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.name);
    const Image& arrow = image(std::string(s.name) + ".HPX");
    for (int y = 0; y < arrow.h; y++) {
      for (int x = 0; x < arrow.w; x++) {
        if (arrow.at(x, y) == transparent) continue;
        ASSERT_TRUE(cube.inside(s.x + x, s.y + y)) << x << "," << y;
        ASSERT_NE(cube.at(s.x + x, s.y + y), transparent) << "arrow pixel off the cube";
      }
    }
    std::vector<FacePoint> points = arrow_points(s, arrow);
    ASSERT_GT(points.size(), 100u);
    double su = 0, sv = 0;
    for (const FacePoint& p : points) {
      ASSERT_TRUE(on_face(p.u, p.v, 0.1)) << "off its face at u " << p.u << " v " << p.v;
      su += p.u;
      sv += p.v;
    }
    // The arrow's middle stands away from the face's middle along its direction.
    double du = su / points.size() - units / 2.0, dv = sv / points.size() - units / 2.0;
    double along = du * dir_u[s.direction] + dv * dir_v[s.direction];
    double across = dv * dir_u[s.direction] - du * dir_v[s.direction];
    EXPECT_GT(along, 2.0);
    EXPECT_LT(std::fabs(across), 0.3);
  }
}

TEST_F(KeyCube, EveryArrowPointsAlongItsFaceDirection) {
  for (const Slot& s : slots) {
    for (const char* suffix : {"", "1"}) {
      std::string name = std::string(s.name) + suffix + ".HPX";
      SCOPED_TRACE(name);
      std::vector<FacePoint> points = arrow_points(s, image(name));
      ASSERT_FALSE(points.empty());
      // Along: the direction in face coordinates; across: perpendicular to it.
      double lo = 1e9, hi = -1e9, across_lo = 1e9, across_hi = -1e9;
      for (const FacePoint& p : points) {
        double a = p.u * dir_u[s.direction] + p.v * dir_v[s.direction];
        double b = p.v * dir_u[s.direction] - p.u * dir_v[s.direction];
        lo = std::fmin(lo, a), hi = std::fmax(hi, a);
        across_lo = std::fmin(across_lo, b), across_hi = std::fmax(across_hi, b);
      }
      EXPECT_GT(hi - lo, across_hi - across_lo) << "longer across than along";
      // The arrow's width in ten slices along its length: narrow at the point in front,
      // widest at the head in the front half, a narrower shaft behind. An arrow turned
      // round has its wide part behind.
      double slice_lo[10], slice_hi[10];
      for (int i = 0; i < 10; i++) slice_lo[i] = 1e9, slice_hi[i] = -1e9;
      for (const FacePoint& p : points) {
        double a = p.u * dir_u[s.direction] + p.v * dir_v[s.direction];
        double b = p.v * dir_u[s.direction] - p.u * dir_v[s.direction];
        int i = std::min(9, int(10 * (a - lo) / (hi - lo)));
        slice_lo[i] = std::fmin(slice_lo[i], b), slice_hi[i] = std::fmax(slice_hi[i], b);
      }
      auto width = [&](int i) { return std::fmax(slice_hi[i] - slice_lo[i], 0.0); };
      int widest = 0;
      for (int i = 1; i < 10; i++) {
        if (width(i) > width(widest)) widest = i;
      }
      EXPECT_GE(widest, 5) << "the widest part is not in front";
      EXPECT_GT(width(widest), 1.5 * width(0)) << "no head wider than the shaft";
      EXPECT_LT(width(9), width(0)) << "no point in front";
      // The point lies on the shaft's line.
      EXPECT_NEAR((slice_lo[9] + slice_hi[9]) / 2, (slice_lo[0] + slice_hi[0]) / 2, 0.25);
    }
  }
}

TEST_F(KeyCube, BlinkStateCoversTheSamePixelsInOtherColours) {
  // The setup screen draws A and B over each other without redrawing the cube, so B must
  // replace every pixel of A and the reverse.
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.name);
    const Image& a = image(std::string(s.name) + ".HPX");
    const Image& b = image(std::string(s.name) + "1.HPX");
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    int opaque = 0, changed = 0;
    for (size_t i = 0; i < a.px.size(); i++) {
      ASSERT_EQ(a.px[i] == transparent, b.px[i] == transparent) << "pixel " << i;
      if (a.px[i] == transparent) continue;
      opaque++;
      changed += a.px[i] != b.px[i];
      EXPECT_GE(a.px[i], 128);
      EXPECT_GE(b.px[i], 128);
    }
    EXPECT_GT(changed, opaque / 2);
  }
}

TEST_F(KeyCube, FinishedArrowsNeverCoverEachOther) {
  // After the pass all twelve A images stand on the cube together.
  std::vector<int> owner(192 * 192, -1);
  for (int i = 0; i < 12; i++) {
    const Image& a = image(std::string(slots[i].name) + ".HPX");
    for (int y = 0; y < a.h; y++) {
      for (int x = 0; x < a.w; x++) {
        if (a.at(x, y) == transparent) continue;
        int px = slots[i].x + x, py = slots[i].y + y;
        ASSERT_TRUE(px < 192 && py < 192) << slots[i].name;
        int& o = owner[py * 192 + px];
        ASSERT_EQ(o, -1) << slots[i].name << " covers " << slots[o].name;
        o = i;
      }
    }
  }
}

}  // namespace
