// The worm: one cell at a time over planes and their edges, through teleports, growing,
// drawing its pieces and leaving the grid in step with its body.
#include "world/worm.h"

#include <gtest/gtest.h>

#include <string>

#include "play_fixture.h"
#include "world/placed.h"

namespace {

using play_test::PlayTest;

class Worm : public PlayTest {
 protected:
  // One xy plane of w by h cells, built and drawn.
  Scene* strip(uint8_t w, uint8_t h) {
    Scene* s = make_scene({plane(plane_xy, 0, 0, 0, w, h)});
    build_and_draw();
    return s;
  }
  static Plane* plane_at(int i) { return &level.current_scene->planes[i]; }
  static void expect_head(int p, int column, int row) {
    EXPECT_EQ(worm.head.plane, plane_at(p));
    EXPECT_EQ(worm.head.column, column);
    EXPECT_EQ(worm.head.row, row);
  }
};

TEST_F(Worm, AHeadStepMarksTheCellItLeavesAndLeavesItsNewCellUnmarked) {
  strip(6, 4);
  place_worm(plane_at(0), 1, 1, dir_right);
  worm_head_step();
  expect_head(0, 2, 1);
  EXPECT_EQ(cell(0, 1, 1), dir_right + 1);
  EXPECT_EQ(cell(0, 2, 1), 0);
  worm.heading = dir_down;
  worm_head_step();
  expect_head(0, 2, 2);
  EXPECT_EQ(cell(0, 2, 1), dir_down + 1);
  EXPECT_EQ(worm.head.direction, dir_down);
  EXPECT_TRUE(cell_shows(plane_at(0), 2, 2, obj.head_tiles[plane_xy * 4 + dir_down]));
}

TEST_F(Worm, AnEdgeWithoutALinkKeepsTheHeadOnItsOwnMarkedCell) {
  strip(3, 3);
  for (uint8_t dir = 0; dir < 4; dir++) {
    SCOPED_TRACE(static_cast<int>(dir));
    // From the corner or side that faces the wall in that direction.
    const uint8_t column = dir == dir_right ? 2 : 0;
    const uint8_t row = dir == dir_down ? 2 : 0;
    std::fill(world.cell_grid, world.cell_grid + world.cell_count, 0);
    place_worm(plane_at(0), column, row, dir);
    worm_head_step();
    expect_head(0, column, row);
    EXPECT_EQ(cell(0, column, row), dir + 1) << "a body cell under the head: a collision";
  }
}

TEST_F(Worm, ALinkedEdgeLeadsOntoTheNextPlane) {
  // Two xy planes side by side: walking right off the first enters the second.
  make_scene({plane(plane_xy, 0, 0, 0, 4, 3), plane(plane_xy, 4, 0, 0, 4, 3)});
  build_and_draw();
  place_worm(plane_at(0), 3, 1, dir_right);
  worm_head_step();
  expect_head(1, 0, 1);
  EXPECT_EQ(worm.heading, dir_right);
}

TEST_F(Worm, GoingUpASideOntoTheTopTurnsTheHeading) {
  // A cube's left side (xy) and top (xz): up the side comes out going right on the top.
  make_scene({plane(plane_xz, 0, 0, 0, 3, 3), plane(plane_xy, 0, 0, 0, 3, 3)});
  build_and_draw();
  place_worm(plane_at(1), 1, 0, dir_up);
  worm_head_step();
  expect_head(0, 0, 1);
  EXPECT_EQ(worm.heading, dir_right);
  EXPECT_EQ(worm.head.direction, dir_right);
  EXPECT_EQ(cell(1, 1, 0), dir_up + 1) << "the side's cell keeps the direction it was left by";
  EXPECT_TRUE(cell_shows(plane_at(0), 0, 1, obj.head_tiles[plane_xz * 4 + dir_right]));
}

// Teleports on a 10 by 3 plane; the worm walks right along row 1 onto the one at column 2.
class Teleports : public Worm {
 protected:
  void walk_onto(std::initializer_list<SceneObject> teleports) {
    make_scene({plane(plane_xy, 0, 0, 0, 10, 3)});
    for (const SceneObject& t : teleports) teleport(0, t.column, t.row, t.id, t.target);
    build_and_draw();
    place_worm(plane_at(0), 1, 1, dir_right);
    worm_head_step();
  }
  static SceneObject tp(uint8_t column, uint8_t row, char id, char target) {
    SceneObject o = teleport_template;
    o.column = column;
    o.row = row;
    o.id = id;
    o.target = target;
    return o;
  }
};

TEST_F(Teleports, AChainIsFollowedToItsEnd) {
  // a sends to b, and the cell right of b is plain surface.
  walk_onto({tp(2, 1, 'a', 'b'), tp(6, 0, 'b', 'c'), tp(8, 2, 'c', 0)});
  expect_head(0, 7, 0);

  walk_onto({tp(2, 1, 'a', 'b'), tp(5, 2, 'b', 'c'), tp(6, 2, 'c', 'd'), tp(1, 0, 'd', 0)});
  // a -> b, one right lands on c, c -> d, one right: (2, 0).
  expect_head(0, 2, 0);
  EXPECT_EQ(cell(0, 1, 1), dir_right + 1);
}

TEST_F(Teleports, ATeleportNamingItselfIsPassedOver) {
  walk_onto({tp(2, 1, 's', 's')});
  expect_head(0, 3, 1);
}

TEST_F(Teleports, NoTargetOrAMissingOneHoldsTheHeadOnTheTeleport) {
  walk_onto({tp(2, 1, 'a', 0)});
  expect_head(0, 2, 1);
  EXPECT_EQ(cell(0, 2, 1), kind_teleport) << "a collision for the play loop";

  walk_onto({tp(2, 1, 'a', 'z'), tp(5, 1, 'b', 'a')});
  expect_head(0, 2, 1);
  EXPECT_EQ(cell(0, 2, 1), kind_teleport);
}

TEST_F(Teleports, ADestinationAgainstALinkedEdgeIsLeftOverThatEdge) {
  make_scene({plane(plane_xy, 0, 0, 0, 4, 3), plane(plane_xy, 4, 0, 0, 4, 3)});
  teleport(0, 1, 1, 'a', 'b');
  teleport(0, 3, 2, 'b', 0);
  build_and_draw();
  place_worm(plane_at(0), 0, 1, dir_right);
  worm_head_step();
  expect_head(1, 0, 2);
}

TEST_F(Teleports, ALoopThatNeverEndsStopsOnATeleport) {
  // A teleport naming itself against a wall sends the worm back onto itself for ever, and
  // so do two that send into each other's walls. The head ends on a teleport cell.
  walk_onto({tp(9, 1, 's', 's')});
  place_worm(plane_at(0), 8, 1, dir_right);
  worm_head_step();
  expect_head(0, 9, 1);
  EXPECT_EQ(cell(0, 9, 1), kind_teleport);

  walk_onto({tp(9, 0, 'a', 'b'), tp(9, 2, 'b', 'a')});
  place_worm(plane_at(0), 8, 2, dir_right);
  worm_head_step();
  EXPECT_EQ(cell(0, worm.head.column, worm.head.row), kind_teleport);
}

TEST_F(Worm, TheTailFollowsTheBodyAndFreesTheCellsItLeaves) {
  strip(8, 4);
  place_worm(plane_at(0), 1, 1, dir_right);
  worm_head_step();
  for (uint8_t heading : {dir_right, dir_down, dir_down, dir_left}) {
    worm.heading = heading;
    worm_head_step();
    worm_tail_step();
  }
  // Body: (1,1) r (2,1) r (3,1) d (3,2) d (3,3) l -> head (2,3); the tail walked four cells.
  EXPECT_EQ(worm.tail.column, 3);
  EXPECT_EQ(worm.tail.row, 3);
  for (auto [c, r] : {std::pair{1, 1}, {2, 1}, {3, 1}, {3, 2}}) {
    EXPECT_EQ(cell(0, c, r), 0) << c << "," << r;
    EXPECT_TRUE(cell_shows(plane_at(0), static_cast<uint8_t>(c), static_cast<uint8_t>(r),
                           obj.face_tiles[plane_xy]))
        << c << "," << r;
  }
  EXPECT_EQ(cell(0, 3, 3), dir_left + 1);
  EXPECT_EQ(worm.worm_length, 2);
}

// A worm of four going round a square of two by two: its head steps into the cell its tail
// is just leaving, and stays to be seen there.
TEST_F(Worm, TheHeadStaysSeenInTheCellTheTailIsLeaving) {
  strip(4, 4);
  place_worm(plane_at(0), 1, 1, dir_right);
  worm_head_step();
  worm.growth_pending = 2;
  for (uint8_t heading : {dir_down, dir_left, dir_up}) {
    worm.heading = heading;
    worm_head_step();
    worm_tail_step();
  }
  expect_head(0, 1, 1);
  EXPECT_EQ(worm.tail.column, 2);
  EXPECT_EQ(worm.tail.row, 1);
  EXPECT_EQ(cell(0, 1, 1), 0) << "the head's own cell is unmarked, so nothing died";
  EXPECT_TRUE(cell_shows(plane_at(0), 1, 1, obj.head_tiles[plane_xy * 4 + dir_up]));
}

TEST_F(Worm, TheTailPassesThroughTeleportsLikeTheHead) {
  make_scene({plane(plane_xy, 0, 0, 0, 10, 3)});
  teleport(0, 3, 1, 'a', 'b');
  teleport(0, 6, 0, 'b', 0);
  build_and_draw();
  place_worm(plane_at(0), 2, 1, dir_right);
  worm_head_step();  // onto a, out beside b
  worm_head_step();
  worm_tail_step();  // from (2,1) through a to (7,0)
  EXPECT_EQ(worm.tail.column, 7);
  EXPECT_EQ(worm.tail.row, 0);
  EXPECT_EQ(cell(0, 2, 1), 0);
  EXPECT_EQ(cell(0, 3, 1), kind_teleport) << "the teleport stays";
}

TEST_F(Worm, GrowthOfThreeHoldsTheTailForThreeStepsAndShowsEachCell) {
  strip(10, 2);
  place_worm(plane_at(0), 0, 0, dir_right);
  worm_head_step();
  worm.growth_pending = 3;
  for (int step = 1; step <= 4; step++) {
    worm_head_step();
    worm_tail_step();
    const int length = step <= 3 ? 2 + step : 5;
    EXPECT_EQ(worm.worm_length, length) << "step " << step;
    EXPECT_EQ(worm.tail.column, step <= 3 ? 0 : 1) << "step " << step;
    EXPECT_EQ(panel_text(62), std::to_string(length)) << "step " << step;
  }
  EXPECT_EQ(worm.growth_pending, 0);
}

TEST_F(Worm, UpThenRightDrawsTheBodyPieceJoiningBelowAndRight) {
  strip(6, 6);
  place_worm(plane_at(0), 2, 4, dir_up);
  worm_head_step();  // to (2,3), going up
  worm.heading = dir_right;
  worm_head_step();  // the turn on (2,3)
  const int piece = plane_xy * 16 + dir_up * 4 + dir_right;
  ASSERT_STREQ(body_tile_names[piece], "LS_W0110");
  // Only the part of the piece the head (drawn after it) does not cover.
  cell_screen_pos(plane_at(0), 3, 3);
  const auto head = sprite_pixels(obj.head_tiles[plane_xy * 4 + dir_right], v_state.x, v_state.y);
  cell_screen_pos(plane_at(0), 2, 3);
  int seen = 0;
  for (auto [offset, index] : sprite_pixels(obj.body_tiles[piece], v_state.x, v_state.y)) {
    bool covered = false;
    for (auto h : head) covered |= h.first == offset;
    if (covered) continue;
    ASSERT_EQ(video.v_target[offset], index) << offset % 640 << "," << offset / 640;
    seen++;
  }
  EXPECT_GT(seen, 20);
}

TEST_F(Worm, ShrinkTakesOneCellATickFromTheTail) {
  strip(10, 2);
  place_worm(plane_at(0), 0, 0, dir_right);
  worm_head_step();
  worm.growth_pending = 3;
  for (int i = 0; i < 3; i++) {
    worm_head_step();
    worm_tail_step();
  }
  ASSERT_EQ(worm.worm_length, 5);
  std::vector<int> marked;  // body cells left at each tick
  play_test::probe = [&] {
    int n = 0;
    for (uint32_t i = 0; i < world.cell_count; i++) n += world.cell_grid[i] != 0;
    marked.push_back(n);
  };
  worm.growth_pending = 7;  // forgotten: a shrinking worm does not grow
  const uint32_t t0 = tick_count;
  worm_shrink();
  EXPECT_EQ(tick_count - t0, 5u);
  EXPECT_EQ(marked, (std::vector<int>{3, 2, 1, 0, 0}));
  EXPECT_EQ(worm.worm_length, 0);
  EXPECT_EQ(worm.growth_pending, 0);
  for (uint32_t i = 0; i < world.cell_count; i++) ASSERT_EQ(world.cell_grid[i], 0) << i;
  for (uint8_t c = 0; c < 5; c++)
    EXPECT_TRUE(cell_shows(plane_at(0), c, 0, obj.face_tiles[plane_xy])) << int(c);
  EXPECT_EQ(panel_text(62), "0");
}

}  // namespace
