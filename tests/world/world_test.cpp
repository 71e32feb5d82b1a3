// The world model: which plane edges are joined, where a position lands when it crosses
// one, how directions turn between side and top, where the scene sits on the screen and
// where each cell is drawn.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "level_fixture.h"
#include "video/draw.h"

namespace {

using level_test::LevelTest;

class World : public LevelTest {
 protected:
  // A scene of the given planes, built.
  Scene* build(std::initializer_list<Plane> planes) {
    Scene* s = scene_new(0, 0);
    EXPECT_NE(s, nullptr);
    level.current_scene = s;
    for (const Plane& p : planes) *plane_new() = p;
    EXPECT_TRUE(world_build(s));
    return s;
  }
  static Plane plane(uint8_t type, uint8_t x, uint8_t y, uint8_t z, uint8_t w, uint8_t h) {
    return Plane{type, x, y, z, w, h, 0, 0};
  }
  // The span an edge position links to.
  static uint16_t link(int plane, int edge, int q) {
    const Plane& p = world.planes[plane];
    const int begin[4] = {0, p.w, p.w + p.h, 2 * p.w + p.h};
    return world.link_table[p.link_offset + begin[edge] + q];
  }
  static uint16_t span(int plane, int edge) { return static_cast<uint16_t>(4 * plane + edge); }
};

// The cube of three faces: the top (xz) at y = 0, the left side (xy) at z = 0 and the
// right side (yz) at x = 3, all 3 by 3 from the same corner.
TEST_F(World, TheCubesFacesAreJoinedAlongTheirSharedEdges) {
  build({plane(plane_xz, 0, 0, 0, 3, 3), plane(plane_xy, 0, 0, 0, 3, 3),
         plane(plane_yz, 3, 0, 0, 3, 3)});
  for (int q = 0; q < 3; q++) {
    SCOPED_TRACE(q);
    EXPECT_EQ(link(0, 2, q), span(2, 0)) << "top's edge 2 to the right side's edge 0";
    EXPECT_EQ(link(2, 0, q), span(0, 2));
    EXPECT_EQ(link(0, 3, q), span(1, 0)) << "top's edge 3 to the left side's edge 0";
    EXPECT_EQ(link(1, 0, q), span(0, 3));
    EXPECT_EQ(link(1, 1, q), span(2, 3)) << "left side's edge 1 to the right side's edge 3";
    EXPECT_EQ(link(2, 3, q), span(1, 1));
    for (auto [p, e] : {std::pair{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}})
      EXPECT_EQ(link(p, e, q), no_link) << "plane " << p << " edge " << e;
  }
}

TEST_F(World, AWormGoesRoundTheCube) {
  Scene* s = build({plane(plane_xz, 0, 0, 0, 3, 3), plane(plane_xy, 0, 0, 0, 3, 3),
                    plane(plane_yz, 3, 0, 0, 3, 3)});
  Plane* top = &s->planes[0];
  Plane* left = &s->planes[1];
  Plane* right = &s->planes[2];
  struct Case {
    const char* what;
    Position from;
    uint8_t dir;  // the direction of travel, which is also the edge left through
    Position to;
    uint8_t new_dir;
  } cases[] = {
      {"up the left side onto the top, going right", {left, 1, 0}, dir_up, {top, 0, 1}, dir_right},
      {"left on the top onto the left side, going down",
       {top, 0, 2},
       dir_left,
       {left, 2, 0},
       dir_down},
      {"down the top onto the right side, still down",
       {top, 1, 2},
       dir_down,
       {right, 1, 0},
       dir_down},
      {"right on the left side onto the right side, still right",
       {left, 2, 1},
       dir_right,
       {right, 0, 1},
       dir_right},
      {"up the right side onto the top, still up", {right, 2, 0}, dir_up, {top, 2, 2}, dir_up},
      {"left on the right side onto the left side, still left",
       {right, 0, 2},
       dir_left,
       {left, 2, 2},
       dir_left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Position pos = c.from;
    const uint8_t q = (c.dir & 1) ? pos.row : pos.column;
    ASSERT_TRUE(edge_cross(c.dir, q, &pos));
    EXPECT_EQ(pos.plane, c.to.plane);
    EXPECT_EQ(pos.column, c.to.column);
    EXPECT_EQ(pos.row, c.to.row);
    uint8_t dir = c.dir;
    turn_remap(c.from.plane->type, pos.plane->type, &dir);
    EXPECT_EQ(dir, c.new_dir);
  }
}

TEST_F(World, TurnRemapChangesOnlyBetweenLeftSideAndTop) {
  // For each pair of types, the directions 0..3 become these.
  struct Case {
    uint8_t from, to;
    uint8_t dirs[4];
  } cases[] = {
      {plane_xy, plane_xz, {dir_right, dir_right, dir_left, dir_left}},
      {plane_xz, plane_xy, {dir_up, dir_up, dir_down, dir_down}},
      {plane_xy, plane_xy, {0, 1, 2, 3}},
      {plane_xy, plane_yz, {0, 1, 2, 3}},
      {plane_yz, plane_xy, {0, 1, 2, 3}},
      {plane_yz, plane_yz, {0, 1, 2, 3}},
      {plane_yz, plane_xz, {0, 1, 2, 3}},
      {plane_xz, plane_yz, {0, 1, 2, 3}},
      {plane_xz, plane_xz, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    for (uint8_t d = 0; d < 4; d++) {
      uint8_t dir = d;
      turn_remap(c.from, c.to, &dir);
      EXPECT_EQ(dir, c.dirs[d]) << int(c.from) << " to " << int(c.to) << ", direction " << int(d);
    }
  }
}

TEST_F(World, SideBySidePlanesContinueEachOther) {
  Scene* s = build({plane(plane_xy, 0, 2, 1, 4, 3), plane(plane_xy, 4, 2, 1, 4, 3)});
  for (uint8_t row = 0; row < 3; row++) {
    Position pos = {&s->planes[0], 3, row};
    ASSERT_TRUE(edge_cross(dir_right, row, &pos));
    EXPECT_EQ(pos.plane, &s->planes[1]);
    EXPECT_EQ(pos.column, 0);
    EXPECT_EQ(pos.row, row);
    ASSERT_TRUE(edge_cross(dir_left, row, &pos));
    EXPECT_EQ(pos.plane, &s->planes[0]);
    EXPECT_EQ(pos.column, 3);
    EXPECT_EQ(pos.row, row);
  }
}

TEST_F(World, PartlySharedEdgesAreLinkedWhereTheyMeet) {
  // Plane 0 covers rows y 0..4 at its right edge, plane 1 starts at y 2 and reaches y 6.
  Scene* s = build({plane(plane_xy, 0, 0, 0, 2, 4), plane(plane_xy, 2, 2, 0, 2, 4)});
  for (uint8_t q = 0; q < 4; q++) {
    Position pos = {&s->planes[0], 1, q};
    const bool crosses = q >= 2;
    EXPECT_EQ(edge_cross(dir_right, q, &pos), crosses) << int(q);
    EXPECT_EQ(pos.plane, &s->planes[crosses ? 1 : 0]);
    EXPECT_EQ(pos.row, crosses ? q - 2 : q);
    Position back = {&s->planes[1], 0, q};
    EXPECT_EQ(edge_cross(dir_left, q, &back), q < 2) << int(q);
    if (q < 2) {
      EXPECT_EQ(back.row, q + 2);
    }
  }
}

TEST_F(World, EdgesThatTouchAtOnePointAreNotLinked) {
  // Corner to corner: the right edge of the first ends at y 2 where the second's left edge
  // begins, and its bottom edge ends at x 2 where the second's top edge begins.
  build({plane(plane_xy, 0, 0, 0, 2, 2), plane(plane_xy, 2, 2, 0, 2, 2)});
  for (int p = 0; p < 2; p++)
    for (int e = 0; e < 4; e++)
      for (int q = 0; q < 2; q++) EXPECT_EQ(link(p, e, q), no_link) << p << e << q;
}

TEST_F(World, AWallKeepsThePosition) {
  Scene* s = build({plane(plane_xz, 5, 5, 5, 3, 2)});
  for (uint8_t e = 0; e < 4; e++) {
    Position pos = {&s->planes[0], 1, 1};
    EXPECT_FALSE(edge_cross(e, 1, &pos));
    EXPECT_EQ(pos.plane, &s->planes[0]);
    EXPECT_EQ(pos.column, 1);
    EXPECT_EQ(pos.row, 1);
  }
}

TEST_F(World, WhereThreeEdgesShareAStretchTheLastLinksWin) {
  // Plane 0's right edge, and the left edges of planes 1 and 2, all on the line x = 2.
  build({plane(plane_xy, 0, 0, 0, 2, 2), plane(plane_xy, 2, 0, 0, 2, 2),
         plane(plane_xy, 2, 0, 0, 3, 2)});
  for (int q = 0; q < 2; q++) {
    EXPECT_EQ(link(0, 1, q), span(2, 3)) << "relinked to the newest span";
    EXPECT_EQ(link(1, 3, q), span(2, 3));
    EXPECT_EQ(link(2, 3, q), span(1, 3)) << "the earlier span of highest index";
  }
}

TEST_F(World, AScenesOriginCentresItOrAlignsItsTopAndLeft) {
  struct Case {
    const char* what;
    Plane p;
    int origin_x, origin_y;
  } cases[] = {
      // left 0, right 2, top 0, bottom 6: 16 by 24 pixels.
      {"small, at the lattice origin", plane(plane_xy, 0, 0, 0, 2, 2), 312, 228},
      {"small, elsewhere", plane(plane_xy, 10, 5, 3, 2, 2), 312 - 8 * 13, 228 - 4 * 17},
      // top 17, bottom 10 + 2 + 2 * 65 - 3: 4 * 122 = 488 rows.
      {"too tall", plane(plane_xy, 10, 5, 3, 2, 60), 312 - 8 * 13, -4 * 17},
      // left 0, right 90: 720 columns; top 0 - 50, bottom 40: 360 rows.
      {"too wide", plane(plane_xz, 0, 0, 0, 50, 40), -8 * 0, (480 - 360) / 2 + 4 * 50},
      {"exactly as tall as the screen", plane(plane_xy, 0, 0, 0, 0, 60), 320, 0},
      {"exactly as wide as the screen", plane(plane_xy, 4, 0, 0, 80, 0), -8 * 4, 80 - 4 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    level_reset();
    build({c.p});
    EXPECT_EQ(world.origin_x, c.origin_x);
    EXPECT_EQ(world.origin_y, c.origin_y);
  }
}

TEST_F(World, CellsAreProjectedFromTheirLatticeCorner) {
  build({plane(plane_xy, 4, 5, 6, 3, 3)});
  world.origin_x = 100;
  world.origin_y = 50;
  struct Case {
    Plane p;
    uint8_t column, row;
    uint32_t x, y;
  } cases[] = {
      // (X, Y, Z) = (4, 5, 6): 8 * 10 + 100, 4 * (4 + 10 - 6) + 50.
      {plane(plane_xy, 4, 5, 6, 3, 3), 0, 0, 180, 82},
      {plane(plane_xy, 4, 5, 6, 3, 3), 1, 0, 188, 86},  // along x: 8 right, 4 down
      {plane(plane_xy, 4, 5, 6, 3, 3), 0, 1, 180, 90},  // along y: 8 down
      {plane(plane_yz, 4, 5, 6, 3, 3), 0, 0, 180, 78},  // 4 higher for a right side
      {plane(plane_yz, 4, 5, 6, 3, 3), 1, 0, 188, 74},  // along z: 8 right, 4 up
      {plane(plane_yz, 4, 5, 6, 3, 3), 0, 2, 180, 94},
      {plane(plane_xz, 4, 5, 6, 3, 3), 0, 0, 180, 78},  // 4 higher for a top
      {plane(plane_xz, 4, 5, 6, 3, 3), 2, 0, 196, 70},  // columns along z
      {plane(plane_xz, 4, 5, 6, 3, 3), 0, 2, 196, 86},  // rows along x
      // Above the screen: a huge unsigned position, which draws nothing.
      {plane(plane_xy, 0, 0, 20, 3, 3), 0, 0, 260, uint32_t(-30)},
  };
  for (const Case& c : cases) {
    cell_screen_pos(&c.p, c.column, c.row);
    EXPECT_EQ(v_state.x, c.x) << int(c.p.type) << " " << int(c.column) << "," << int(c.row);
    EXPECT_EQ(v_state.y, c.y) << int(c.p.type) << " " << int(c.column) << "," << int(c.row);
  }
}

TEST_F(World, BuildLaysOutCellsAndLinksInScriptOrder) {
  Scene* s = build({plane(plane_xy, 0, 0, 0, 2, 3), plane(plane_yz, 2, 0, 0, 4, 1),
                    plane(plane_xz, 0, 0, 0, 5, 5)});
  EXPECT_EQ(s->planes[1].cell_offset, 6u);
  EXPECT_EQ(s->planes[2].cell_offset, 10u);
  EXPECT_EQ(s->planes[1].link_offset, 10u);
  EXPECT_EQ(s->planes[2].link_offset, 20u);
  EXPECT_EQ(world.cell_count, 35u);
  EXPECT_EQ(world.link_count, 40u);
  EXPECT_EQ(world.span_count, 12);
  EXPECT_EQ(cell_at(&s->planes[1], 3, 0), world.cell_grid + 6 + 3);
  EXPECT_EQ(cell_at(&s->planes[2], 4, 4), world.cell_grid + 34);
  EXPECT_EQ(cell_at(&s->planes[1], 4, 0), nullptr) << "off the plane";
  EXPECT_EQ(cell_at(&s->planes[1], 0, 1), nullptr);
  for (uint32_t i = 0; i < world.cell_count; i++) EXPECT_EQ(world.cell_grid[i], cell_free);

  // A second build starts over: the grid is cleared and the spans counted anew.
  world.cell_grid[0] = 3;
  ASSERT_TRUE(world_build(s));
  EXPECT_EQ(world.cell_grid[0], cell_free);
  EXPECT_EQ(world.span_count, 12);
}

TEST_F(World, ASceneWithoutPlanesBuildsAnEmptyWorld) {
  Scene* s = build({});
  EXPECT_NE(world.cell_grid, nullptr);
  EXPECT_EQ(world.cell_count, 0u);
  EXPECT_EQ(world.span_count, 0);
  Plane stray = plane(plane_xy, 0, 0, 0, 2, 2);
  Position pos = {&stray, 0, 0};
  EXPECT_FALSE(edge_cross(0, 0, &pos)) << "a plane that is not the world's";
  EXPECT_EQ(cell_at(&stray, 0, 0), nullptr);
  EXPECT_FALSE(world_build(nullptr));
  EXPECT_NE(s, nullptr);
}

TEST_F(World, APositionPastItsEdgeOrOntoAPlaneWithoutCellsStays) {
  // Plane 1 has no columns: its left and right edges have cells to link, but no cell to
  // stand on.
  Scene* s = build({plane(plane_xy, 0, 0, 0, 2, 2), plane(plane_xy, 2, 0, 0, 0, 2)});
  EXPECT_EQ(link(0, 1, 0), span(1, 3));
  Position pos = {&s->planes[0], 1, 0};
  EXPECT_FALSE(edge_cross(dir_right, 0, &pos));
  EXPECT_EQ(pos.plane, &s->planes[0]);
  EXPECT_EQ(pos.column, 1);
  // q past the edge: 2 is no row of plane 0.
  EXPECT_FALSE(edge_cross(dir_right, 2, &pos));
  EXPECT_FALSE(edge_cross(4, 0, &pos)) << "no edge 4";
}

// Random scenes, planes anywhere in the lattice (8-bit sums wrapping included), of any size
// down to 0: every crossing from every edge position lands on a cell of a plane of the
// world, and every link names a span of another plane.
TEST_F(World, CrossingsNeverLeaveAPlane) {
  std::mt19937 rng(1234);
  auto pick = [&](int n) { return static_cast<uint8_t>(rng() % n); };
  for (int round = 0; round < 40; round++) {
    level_reset();
    Scene* s = scene_new(0, 0);
    level.current_scene = s;
    const int planes = 1 + pick(30);
    const bool crowded = round % 2;  // a small corner of the lattice: many shared lines
    const int range = crowded ? 4 : 256;
    for (int i = 0; i < planes; i++)
      *plane_new() =
          plane(pick(3), pick(range), pick(range), pick(range), pick(range), pick(range));
    ASSERT_TRUE(world_build(s));
    for (uint32_t i = 0; i < world.link_count; i++)
      ASSERT_TRUE(world.link_table[i] == no_link || world.link_table[i] < world.span_count);
    for (int p = 0; p < planes; p++) {
      for (uint8_t e = 0; e < 4; e++) {
        for (int q = 0; q < 256; q++) {
          Position pos = {&s->planes[p], 0, 0};
          if (!edge_cross(e, static_cast<uint8_t>(q), &pos)) continue;
          const int to = static_cast<int>(pos.plane - s->planes);
          ASSERT_GE(to, 0);
          ASSERT_LT(to, planes);
          ASSERT_NE(to, p) << "edges of one plane never link";
          ASSERT_LT(pos.column, pos.plane->w);
          ASSERT_LT(pos.row, pos.plane->h);
        }
      }
    }
  }
}

}  // namespace
