// Painting a scene: cleared background, the panel hook, planes in script order with later
// ones in front, teleports at frame 0 and marked in the grid, and clipping at the screen's
// edges; with small made-up sprites, and with the game's own on the help scene.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/rhf.h"
#include "level_fixture.h"
#include "support/dirs.h"
#include "video/display.h"
#include "video/draw.h"
#include "video/objects.h"
#include "video/video_fixture.h"
#include "world/scene_draw.h"

namespace {

using level_test::LevelTest;
using video_test::Bytes;

// A w x h block of one colour.
Bytes solid(uint8_t w, uint8_t h, uint8_t color) {
  Bytes image = {w, 0, h, 0};
  for (int r = 0; r < h; r++) {
    const Bytes row = {static_cast<uint8_t>(256 - w), color, 0, 0};
    image.insert(image.end(), row.begin(), row.end());
  }
  return image;
}

constexpr uint8_t face_color[3] = {21, 22, 23};
constexpr uint8_t teleport_color[3] = {51, 52, 53};
constexpr uint8_t later_frame_color = 99;
constexpr uint8_t untouched = video_test::untouched;

class SceneDraw : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_NE(v_init(), 0u);
    ASSERT_TRUE(v_alloc_buffers());
    v_state = DrawState{};
    obj = ObjectTables{};
    for (int t = 0; t < 3; t++) {
      faces_[t] = solid(8, 12, face_color[t]);
      obj.face_tiles[t] = faces_[t].data();
      frame0_[t] = solid(2, 2, teleport_color[t]);
      for (int f = 0; f < 8; f++)
        obj.teleport_tiles[8 * t + f] = f == 0 ? frame0_[t].data() : later_.data();
    }
    std::memset(video.v_target, untouched, video.v_size);
    std::memset(video.background_image, 0x77, video.buffer_size);
  }
  void TearDown() override {
    obj = ObjectTables{};
    scene_panel_frame = nullptr;
    LevelTest::TearDown();
  }
  Scene* scene_of(std::initializer_list<Plane> planes) {
    Scene* s = level.current_scene = scene_new(0, 0);
    for (const Plane& p : planes) *(level.current_plane = plane_new()) = p;
    return s;
  }
  static uint8_t bg(uint32_t x, uint32_t y) {
    return video.background_image[y * video.v_pitch + x];
  }
  static uint8_t screen(uint32_t x, uint32_t y) { return video.v_target[y * video.v_pitch + x]; }

  Bytes faces_[3], frame0_[3];
  Bytes later_ = solid(2, 2, later_frame_color);
};

bool panel_drawn = false;
void mark_panel() {
  panel_drawn = true;
  video.background_image[600] = 7;
}

TEST_F(SceneDraw, ClearsTheBackgroundAndDrawsThePanelFrameOnlyWithTheFlag) {
  scene_of({});
  world_build(level.current_scene);
  scene_panel_frame = mark_panel;
  panel_drawn = false;
  scene_draw(false);
  EXPECT_FALSE(panel_drawn);
  EXPECT_EQ(bg(600, 0), 0);
  EXPECT_EQ(bg(639, 479), 0);
  scene_draw(true);
  EXPECT_TRUE(panel_drawn);
  EXPECT_EQ(bg(600, 0), 7) << "the frame is drawn after the clearing";
  scene_panel_frame = nullptr;
  scene_draw(true);  // no panel yet: nothing to call
  EXPECT_EQ(bg(600, 0), 0);
}

TEST_F(SceneDraw, EveryCellGetsItsFaceTile) {
  scene_of({Plane{plane_xz, 0, 0, 0, 3, 2, 0, 0}});
  world_build(level.current_scene);
  scene_draw(true);
  const Plane& p = level.current_scene->planes[0];
  for (uint8_t r = 0; r < 2; r++) {
    for (uint8_t c = 0; c < 3; c++) {
      cell_screen_pos(&p, c, r);
      EXPECT_EQ(bg(v_state.x, v_state.y), face_color[plane_xz]) << int(c) << "," << int(r);
    }
  }
  EXPECT_EQ(bg(0, 0), 0);
}

TEST_F(SceneDraw, APlaneLaterInTheScriptIsSeenInFront) {
  // A left side and a right side from the same corner: the right side's cell is drawn 4
  // rows higher, so the two 8 x 12 tiles share 8 rows.
  const Plane left = {plane_xy, 5, 5, 5, 1, 1, 0, 0}, right = {plane_yz, 5, 5, 5, 1, 1, 0, 0};
  struct Case {
    Plane first, second;
    uint8_t seen;
  } cases[] = {{left, right, face_color[plane_yz]}, {right, left, face_color[plane_xy]}};
  for (const Case& c : cases) {
    level_reset();
    scene_of({c.first, c.second});
    world_build(level.current_scene);
    scene_draw(true);
    cell_screen_pos(&left, 0, 0);
    for (uint32_t y = v_state.y; y < v_state.y + 8; y++)
      EXPECT_EQ(bg(v_state.x + 3, y), c.seen) << y;
    EXPECT_EQ(bg(v_state.x, v_state.y + 10), face_color[plane_xy]) << "below the overlap";
    EXPECT_EQ(bg(v_state.x, v_state.y - 2), face_color[plane_yz]) << "above it";
  }
}

TEST_F(SceneDraw, TeleportsShowFrameZeroAndMarkTheirCells) {
  Scene* s = scene_of({});
  for (uint8_t t = 0; t < 3; t++) {
    *(level.current_plane = plane_new()) = Plane{t, static_cast<uint8_t>(10 * t), 0, 0, 3, 3, 0, 0};
    SceneObject* o = object_from_template(teleport_template);
    o->column = 1;
    o->row = 2;
    o->frame = 5;  // drawn at frame 0 whatever its next frame is
    if (t == plane_yz) o->frame_count = 0;
  }
  // A charge is not drawn by the scene: it appears with the animation.
  object_from_template(charge_template)->column = 0;
  world_build(s);
  for (bool panel : {true, false}) {
    SCOPED_TRACE(panel ? "with the panel: into the background" : "without: onto the screen");
    std::memset(video.v_target, untouched, video.v_size);
    std::memset(world.cell_grid, 0, world.cell_count);
    scene_draw(panel);
    for (uint8_t t = 0; t < 3; t++) {
      const Plane* p = &s->planes[t];
      EXPECT_EQ(*cell_at(p, 1, 2), kind_teleport);
      cell_screen_pos(p, 1, 2);
      const uint32_t x = v_state.x, y = v_state.y;
      EXPECT_EQ(panel ? bg(x + 1, y + 1) : screen(x + 1, y + 1), teleport_color[t]);
      EXPECT_EQ(panel ? screen(x, y) : bg(x, y), panel ? untouched : face_color[t]);
      cell_screen_pos(p, 0, 0);
      EXPECT_EQ(bg(v_state.x, v_state.y), face_color[t]) << "no charge drawn";
    }
    uint32_t marked = 0;
    for (uint32_t i = 0; i < world.cell_count; i++) marked += world.cell_grid[i] != 0;
    EXPECT_EQ(marked, 3u);
  }
}

TEST_F(SceneDraw, AnotherScenesWorldIsNotMarked) {
  Scene* built = scene_of({Plane{plane_xy, 0, 0, 0, 4, 4, 0, 0}});
  world_build(built);
  scene_of({Plane{plane_xy, 0, 0, 0, 2, 2, 0, 0}});
  object_from_template(teleport_template)->column = 1;
  scene_draw(true);
  for (uint32_t i = 0; i < world.cell_count; i++) EXPECT_EQ(world.cell_grid[i], 0) << i;
}

TEST_F(SceneDraw, AScenePastTheScreensEdgesIsClipped) {
  video_test::GuardedFrame frame;
  uint8_t* saved = video.background_image;
  video.background_image = frame.frame();
  scene_of({Plane{plane_xz, 0, 0, 0, 255, 255, 0, 0}, Plane{plane_xy, 200, 0, 0, 255, 255, 0, 0},
            Plane{plane_yz, 0, 200, 255, 255, 255, 0, 0}});
  object_from_template(teleport_template)->row = 254;
  ASSERT_TRUE(world_build(level.current_scene));
  // The built origin puts the world's top at the screen's top, far right of the left
  // edge; the others move it across every edge of the screen, or past the right one.
  struct Case {
    int16_t x, y;
    bool seen;
  } cases[] = {{world.origin_x, world.origin_y, false},
               {-100, -50, true},
               {500, 400, true},
               {-4, 470, true},
               {636, -6, false}};
  for (const Case& c : cases) {
    world.origin_x = c.x;
    world.origin_y = c.y;
    scene_draw(true);
    int painted = 0;
    for (uint32_t y = 0; y < 480; y++)
      for (uint32_t x = 0; x < 640; x++) painted += frame.at(x, y) != 0;
    EXPECT_EQ(painted > 0, c.seen) << c.x << "," << c.y;
    scene_draw(false);
    EXPECT_EQ(frame.damaged_guards(), 0) << c.x << "," << c.y;
  }
  video.background_image = saved;
}

// The game's own sprites on the help scene, placed as the help screen places it.
class HelpSceneDraw : public SceneDraw {
 protected:
  void SetUp() override {
    SceneDraw::SetUp();
    rhf_reset();
    ASSERT_NE(rhf_open(test_dirs::build("tq.rhf").c_str()), 0);
    ASSERT_EQ(rhf_load(), 0u);
    rhf_close();
    ASSERT_TRUE(obj_patch()) << obj.first_failed;
    ASSERT_NE(help_scene_append(), nullptr);
    ASSERT_TRUE(world_build(level.help_scene));
    world.origin_x = 64;
    world.origin_y = 128;
  }
  void TearDown() override {
    rhf_reset();
    SceneDraw::TearDown();
  }
  // Where a sprite drawn alone at the cell sets pixels, and to what: drawn over two
  // different grounds, a pixel that differs from its ground is set.
  struct Alone {
    Bytes over_a, over_b;
    bool set(size_t i) const { return over_a[i] != 0x00 || over_b[i] != 0xFF; }
  };
  static Alone alone(const uint8_t* sprite, const Plane* p, uint8_t column, uint8_t row) {
    Alone a{Bytes(video.v_size, 0x00), Bytes(video.v_size, 0xFF)};
    cell_screen_pos(p, column, row);
    v_sprite_to(sprite, a.over_a.data());
    v_sprite_to(sprite, a.over_b.data());
    return a;
  }
};

TEST_F(HelpSceneDraw, TeleportsAppearAtFrameCA0OfTheirFaceOnTheScreen) {
  scene_draw(false);
  // Without the panel flag the teleports alone are drawn on the screen.
  Bytes expected(video.v_size, untouched);
  int objects = 0;
  for (int i = 0; i < level.help_scene->object_count; i++) {
    const SceneObject& o = level.help_scene->objects[i];
    if (o.kind != kind_teleport) continue;
    objects++;
    cell_screen_pos(o.plane, o.column, o.row);
    v_sprite_to(obj.teleport_tiles[o.plane->type * 8], expected.data());
    EXPECT_EQ(*cell_at(o.plane, 1, 1), kind_teleport);
  }
  EXPECT_EQ(objects, 3);
  EXPECT_EQ(obj.teleport_tiles[0], rhf_find("LS_CA0.HPX"));
  EXPECT_EQ(obj.teleport_tiles[16], rhf_find("TS_CA0.HPX"));
  EXPECT_TRUE(Bytes(video.v_target, video.v_target + video.v_size) == expected)
      << "the screen holds exactly the three CA0 sprites";
}

TEST_F(HelpSceneDraw, TheTopTeleportCoversItsFaceInTheBackground) {
  scene_draw(true);
  const Plane* top = &level.help_scene->planes[8];  // cube 2's top: nothing is drawn after it
  ASSERT_EQ(top->type, plane_xz);
  const Alone a = alone(obj.teleport_tiles[16], top, 1, 1);
  const Alone face = alone(obj.face_tiles[plane_xz], top, 0, 0);
  int set = 0;
  for (size_t i = 0; i < video.v_size; i++) {
    if (!a.set(i)) continue;
    set++;
    ASSERT_EQ(video.background_image[i], a.over_a[i]) << "pixel " << i % 640 << "," << i / 640;
  }
  EXPECT_GT(set, 20);
  int face_pixels = 0;
  for (size_t i = 0; i < video.v_size; i++)
    if (face.set(i) && !a.set(i)) face_pixels += video.background_image[i] != 0;
  EXPECT_GT(face_pixels, 20) << "the top's corner cell is painted";
}

}  // namespace
