// The scene table's records: creating scenes, planes and objects within their limits,
// objects from the templates, taking objects out, and the help scene start-up appends.
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "video/objects.h"

namespace {

using level_test::LevelTest;

class Level : public LevelTest {};

// scene_new hands out the table entries in order and returns nullptr once all max_scenes are used;
// it does not change current_scene.
TEST_F(Level, TheTableHoldsSixtyFourScenes) {
  for (int i = 0; i < max_scenes; i++) {
    Scene* s = scene_new(0, 0);
    ASSERT_EQ(s, &level.scene_table[i]);
  }
  EXPECT_EQ(scene_new(0, 0), nullptr);
  EXPECT_EQ(level.scene_count, max_scenes);
  EXPECT_EQ(level.current_scene, nullptr) << "the caller makes a new scene current";
}

// Capacities asked of scene_new: 0 means the maximum, and values above the maximum (500 planes, 40
// objects) are held to it. plane_new and object_new return nullptr once the scene's capacity is
// used.
TEST_F(Level, CapacitiesBoundPlanesAndObjects) {
  struct Case {
    uint16_t planes, objects;
    int plane_slots, object_slots;
  } cases[] = {
      {0, 0, max_planes, max_objects}, {12, 12, 12, 12}, {500, 40, max_planes, max_objects}};
  for (const Case& c : cases) {
    level_reset();
    level.current_scene = scene_new(c.planes, c.objects);
    ASSERT_NE(level.current_scene, nullptr);
    for (int i = 0; i < c.plane_slots; i++) ASSERT_EQ(plane_new(), &level.current_scene->planes[i]);
    EXPECT_EQ(plane_new(), nullptr) << c.planes;
    for (int i = 0; i < c.object_slots; i++) ASSERT_NE(object_new(), nullptr);
    EXPECT_EQ(object_new(), nullptr) << c.objects;
    EXPECT_EQ(level.current_scene->plane_count, c.plane_slots);
    EXPECT_EQ(level.current_scene->object_count, c.object_slots);
  }
  // With no current scene, neither plane nor object creation has anywhere to put the new record.
  level.current_scene = nullptr;
  EXPECT_EQ(plane_new(), nullptr) << "no scene to add to";
  EXPECT_EQ(object_new(), nullptr);
}

TEST_F(Level, TemplatesMakeChargesTeleportsAndExitsOnTheCurrentPlane) {
  struct Case {
    const SceneObject& tmpl;
    uint8_t kind, delay, frames;
    const uint8_t* const* table;
  } cases[] = {{charge_template, kind_charge, 12, 4, obj.charge_tiles},
               {teleport_template, kind_teleport, 16, 8, obj.teleport_tiles},
               {exit_template, kind_exit, 14, 3, obj.exit_tiles}};
  level.current_scene = scene_new(0, 0);
  level.current_plane = plane_new();
  for (const Case& c : cases) {
    // The template is copied into a new object of the current scene, placed on the current plane,
    // with the position, id, target, frame and tick fields at 0.
    SceneObject* o = object_from_template(c.tmpl);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->plane, level.current_plane);
    EXPECT_EQ(o->kind, c.kind);
    EXPECT_EQ(o->frame_delay, c.delay);
    EXPECT_EQ(o->frame_count, c.frames);
    EXPECT_EQ(o->frames, c.table);
    // OR-ing the fields is 0 only when every one of them is 0.
    EXPECT_EQ(o->column | o->row | o->id | o->target | o->frame, 0);
    EXPECT_EQ(o->next_tick_or_y, 0u);
    EXPECT_EQ(c.tmpl.plane, nullptr) << "the template itself is left as it was";
  }
}

TEST_F(Level, RemovingAnObjectMovesTheLastIntoItsSlot) {
  Scene* s = level.current_scene = scene_new(0, 0);
  for (int i = 0; i < 4; i++) object_new()->column = static_cast<uint8_t>(i);
  // Removal swaps in the last object: [0, 1, 2, 3] minus index 1 gives [0, 3, 2], so object order
  // and indices are not stable across removals.
  object_remove(&s->objects[1]);
  ASSERT_EQ(s->object_count, 3);
  EXPECT_EQ(s->objects[0].column, 0);
  EXPECT_EQ(s->objects[1].column, 3);
  EXPECT_EQ(s->objects[2].column, 2);
  object_remove(&s->objects[2]);  // the last one: nothing moves
  EXPECT_EQ(s->object_count, 2);
  EXPECT_EQ(s->objects[1].column, 3);

  // Objects that are not current_scene's in-use ones are left alone.
  object_remove(&s->objects[2]);
  SceneObject stray{};
  object_remove(&stray);
  Scene* other = scene_new(0, 0);
  level.current_scene = other;
  object_remove(&s->objects[0]);
  EXPECT_EQ(s->object_count, 2);
}

TEST_F(Level, TheHelpSceneHoldsFourCubesAndNineObjects) {
  Scene* s = help_scene_append();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(level.current_scene, s);
  EXPECT_EQ(level.help_scene, s);
  EXPECT_EQ(s->plane_capacity, 12);
  EXPECT_EQ(s->object_capacity, 12);
  EXPECT_EQ(s->time, 128) << "the scene defaults";
  ASSERT_EQ(s->plane_count, 12);
  // Four cubes of three faces each: type is i % 3, each cube is 8 above the last, and the yz face
  // stands at x 3, the far edge of a 3-wide cube.
  for (int i = 0; i < 12; i++) {
    const Plane& p = s->planes[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.type, i % 3);
    EXPECT_EQ(p.x, p.type == plane_yz ? 3 : 0);
    EXPECT_EQ(p.y, 8 * (i / 3));
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(p.w, 3);
    EXPECT_EQ(p.h, 3);
  }
  ASSERT_EQ(s->object_count, 9);
  const uint8_t kinds[3] = {kind_charge, kind_teleport, kind_exit};
  for (int i = 0; i < 9; i++) {
    const SceneObject& o = s->objects[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(o.kind, kinds[i / 3]);
    // The nine objects sit on planes 3 to 11, so cube 0 (planes 0 to 2) stays empty. Kinds go in
    // threes: charges, then teleports, then exits.
    EXPECT_EQ(o.plane, &s->planes[3 + i]) << "cubes 1 to 3, each face";
    EXPECT_EQ(o.column, 1);
    EXPECT_EQ(o.row, 1);
  }
  // The help scene leaves current_plane on its last plane.
  EXPECT_EQ(level.current_plane, &s->planes[11]);
}

TEST_F(Level, TheHelpSceneTakesTheLastEntryAndNoMore) {
  // A script may fill max_script_scenes entries; the entry after them, the last of the table, is
  // kept for the help scene, and a second help scene finds no room.
  for (int i = 0; i < max_script_scenes; i++) scene_new(0, 0);
  EXPECT_EQ(help_scene_append(), &level.scene_table[max_scenes - 1]);
  EXPECT_EQ(help_scene_append(), nullptr);
}

TEST_F(Level, ResetForgetsEverything) {
  level.current_scene = scene_new(0, 0);
  level.current_plane = plane_new();
  *level.current_plane = Plane{0, 0, 0, 0, 2, 2, 0, 0};
  ASSERT_TRUE(world_build(level.current_scene));
  // Reset frees the world grids built from the scene as well as the scene's own tables.
  level_reset();
  EXPECT_EQ(level.scene_count, 0);
  EXPECT_EQ(level.current_scene, nullptr);
  EXPECT_EQ(level.current_plane, nullptr);
  EXPECT_EQ(world.cell_grid, nullptr);
  EXPECT_EQ(world.planes, nullptr);
  EXPECT_EQ(level.scene_table[0].planes, nullptr);
}

}  // namespace
