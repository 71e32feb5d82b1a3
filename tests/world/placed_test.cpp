// The objects play places: charges and exits on free cells, moved, cleared, and the
// animation of everything animated.
#include "world/placed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "play_fixture.h"

namespace {

using play_test::PlayTest;

class Placed : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    make_scene({plane(plane_xy, 0, 0, 0, 5, 4), plane(plane_xz, 0, 0, 0, 3, 2)});
    build_and_draw();
    place_worm(&level.current_scene->planes[0], 0, 0, dir_right);
  }
  static Scene& scene() { return *level.current_scene; }
  // Every cell taken by worm body except the given ones.
  static void fill_but(std::initializer_list<std::pair<int, int>> free_cells_of_plane1) {
    std::fill(world.cell_grid, world.cell_grid + world.cell_count, dir_up + 1);
    for (auto [c, r] : free_cells_of_plane1)
      *cell_at(&scene().planes[1], static_cast<uint8_t>(c), static_cast<uint8_t>(r)) = 0;
  }
};

TEST_F(Placed, ANewObjectTakesAFreeCellOtherThanTheHeadsAndMarksIt) {
  for (int i = 0; i < 20; i++) {
    SceneObject* o = object_place_random(exit_template);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->kind, kind_exit);
    EXPECT_FALSE(o->plane == worm.head.plane && o->column == 0 && o->row == 0) << "the head";
    ASSERT_NE(cell_at(o->plane, o->column, o->row), nullptr);
    EXPECT_EQ(*cell_at(o->plane, o->column, o->row), kind_exit);
    EXPECT_EQ(o->next_tick_or_y, 0u) << "drawn at the next animation pass";
    object_remove(o);
  }
}

// The guesses of object_place_random, replayed from a seed: (plane, column, row) each.
std::vector<std::tuple<int, int, int>> guesses(uint32_t seed, int planes, int w, int h) {
  const uint32_t saved = rnd_seed;
  rnd_seed = seed;
  std::vector<std::tuple<int, int, int>> out;
  for (int i = 0; i < place_random_tries; i++) {
    const int p = static_cast<int>(rnd(planes));
    const int c = static_cast<int>(rnd(w));
    const int r = static_cast<int>(rnd(h));
    out.push_back({p, c, r});
  }
  rnd_seed = saved;
  return out;
}

TEST_F(Placed, AFullSceneFallsBackToTheFirstFreeCellInSceneOrder) {
  // 128 planes of 32 by 32 cells, all taken but two cells that no guess lands on: the
  // guesses give up, and the first free cell in plane, row, column order is taken.
  level_reset();
  Scene* s = scene_new(0, 0);
  level.current_scene = s;
  for (int i = 0; i < max_planes; i++) *plane_new() = plane(plane_xy, 0, 0, 0, 32, 32);
  ASSERT_TRUE(world_build(s));
  place_worm(&s->planes[0], 0, 0, dir_right);
  std::fill(world.cell_grid, world.cell_grid + world.cell_count, dir_up + 1);
  auto guessed = guesses(rnd_seed, max_planes, 32, 32);
  auto unguessed = [&](int p, int from_row) {
    for (int r = from_row; r < 32; r++)
      for (int c = 0; c < 32; c++)
        if (std::find(guessed.begin(), guessed.end(), std::tuple{p, c, r}) == guessed.end())
          return std::pair{c, r};
    return std::pair{-1, -1};
  };
  const auto late = unguessed(90, 20), early = unguessed(12, 5);
  ASSERT_GE(late.first, 0);
  ASSERT_GE(early.first, 0);
  *cell_at(&s->planes[90], late.first, late.second) = 0;
  *cell_at(&s->planes[12], early.first, early.second) = 0;

  SceneObject* o = object_place_random(charge_template);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->plane, &s->planes[12]);
  EXPECT_EQ(o->column, early.first);
  EXPECT_EQ(o->row, early.second);
  EXPECT_EQ(*cell_at(o->plane, o->column, o->row), kind_charge);

  // Next the other one, then nothing is left.
  o = object_place_random(exit_template);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->plane, &s->planes[90]);
  EXPECT_EQ(object_place_random(charge_template), nullptr);
  EXPECT_EQ(s->object_count, 2);
}

TEST_F(Placed, NoFreeCellButTheHeadsPlacesNothing) {
  fill_but({});
  *cell_at(worm.head.plane, 0, 0) = 0;  // the head's own cell is free but never chosen
  const uint16_t before = scene().object_count;
  EXPECT_EQ(object_place_random(charge_template), nullptr);
  EXPECT_EQ(scene().object_count, before);
  EXPECT_EQ(*cell_at(worm.head.plane, 0, 0), 0);
}

TEST_F(Placed, AFullObjectTablePlacesNothingAndLeavesTheGridAlone) {
  while (object_new()) {
  }
  ASSERT_EQ(scene().object_count, max_objects);
  EXPECT_EQ(object_place_random(charge_template), nullptr);
  for (uint32_t i = 0; i < world.cell_count; i++) ASSERT_EQ(world.cell_grid[i], 0) << i;
  // A charge that cannot be placed still runs the charge timer.
  game.charge_timer = 0;
  charge_move(true);
  EXPECT_EQ(game.charge_timer, 5);
  EXPECT_EQ(panel_text(88), "5:0");
}

TEST_F(Placed, MovingTheChargeFreesItsCellAndAddsFiveSeconds) {
  game.charge_timer = 0;
  game.time_left = 123;
  charge_move(true);
  ASSERT_EQ(scene().object_count, 1);
  const SceneObject first = scene().objects[0];
  EXPECT_EQ(first.kind, kind_charge);
  EXPECT_EQ(panel_text(88), "5:123");
  for (int i = 0; i < 10; i++) charge_move(true);
  ASSERT_EQ(scene().object_count, 1) << "one charge at a time";
  EXPECT_EQ(game.charge_timer, 55);
  int charges = 0;
  for (uint32_t i = 0; i < world.cell_count; i++) charges += world.cell_grid[i] == kind_charge;
  EXPECT_EQ(charges, 1);
  // The old cell shows the plain surface again when the charge moves with a redraw, even
  // before anything else is drawn (a new charge shows at its first animation frame).
  poll_keys();  // a tick, so the charge's first frame is due
  objects_animate();
  const SceneObject old = scene().objects[0];
  ASSERT_TRUE(cell_shows(old.plane, old.column, old.row, obj.charge_tiles[old.plane->type * 4]));
  charge_move(true);
  EXPECT_TRUE(cell_shows(old.plane, old.column, old.row, obj.face_tiles[old.plane->type]));
}

TEST_F(Placed, ClearingTakesEveryChargeAndExitAndKeepsTheRestInOrder) {
  teleport(0, 4, 3, 'a', 'b');
  teleport(1, 2, 1, 'b', 'a');
  SceneObject* scope = object_new();
  *scope = SceneObject{};
  scope->kind = kind_scope;
  ASSERT_NE(object_place_random(charge_template), nullptr);
  ASSERT_NE(object_place_random(exit_template), nullptr);
  ASSERT_NE(object_place_random(exit_template), nullptr);  // two, after the secret
  placed_objects_clear();
  ASSERT_EQ(scene().object_count, 3);
  EXPECT_EQ(scene().objects[0].id, 'a');
  EXPECT_EQ(scene().objects[1].id, 'b');
  EXPECT_EQ(scene().objects[2].kind, kind_scope);
}

TEST_F(Placed, AChargeShowsANewFrameEveryThirteenTicksInPingPongOrder) {
  SceneObject* charge = object_place_random(charge_template);
  ASSERT_NE(charge, nullptr);
  const uint8_t type = charge->plane->type;
  std::vector<std::pair<uint32_t, int>> frames;  // (tick, sprite index) as drawn
  const uint32_t t0 = tick_count;
  for (int i = 0; i < 60; i++) {
    const uint8_t frame = charge->frame;
    objects_animate();
    if (charge->frame != frame) frames.push_back({tick_count - t0, frame});
    poll_keys();
  }
  ASSERT_GE(frames.size(), 5u);
  for (size_t i = 0; i < 5; i++) {
    EXPECT_EQ(frames[i].second, static_cast<int>(i % 4)) << i;
    if (i > 0) {
      EXPECT_EQ(frames[i].first - frames[i - 1].first, 13u) << i;
    }
  }
  // The last frame drawn stands on the cell: index 1 of the four is "EA1", like index 3.
  const uint8_t* shown = obj.charge_tiles[type * 4 + frames.back().second];
  EXPECT_TRUE(cell_shows(charge->plane, charge->column, charge->row, shown));
  EXPECT_STREQ(charge_tile_names[type * 4 + 3], charge_tile_names[type * 4 + 1]);
}

TEST_F(Placed, AStillTeleportIsNeverRedrawnAndAScopeIsDrawnEveryPass) {
  SceneObject* still = teleport(0, 3, 3, 's', 0);
  still->frame_count = 0;
  SceneObject* scope = object_new();
  *scope = SceneObject{};
  scope->kind = kind_scope;
  scope->screen_x = 16;
  scope->next_tick_or_y = 400;
  for (uint32_t y = 400; y < 416; y++)
    for (uint32_t x = 16; x < 144; x++) video.v_target[y * video.v_pitch + x] = 7;
  objects_animate();
  EXPECT_EQ(still->frame, 0);
  EXPECT_EQ(still->next_tick_or_y, 0u);
  int dots = 0;
  for (uint32_t y = 400; y < 416; y++)
    for (uint32_t x = 16; x < 144; x++) {
      ASSERT_TRUE(at(x, y) == 0 || at(x, y) == 163) << x << "," << y;
      dots += at(x, y) == 163;
    }
  EXPECT_EQ(dots, 128) << "one dot a column";
}

}  // namespace
