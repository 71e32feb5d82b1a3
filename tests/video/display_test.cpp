// The display: start-up, the palette, clearing, the white-out fade with the music volume,
// and the draw-target switch when the game loses and regains the foreground.
#include "video/display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/host_internal.h"
#include "shell/clock.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "sound/mixer.h"
#include "video_fixture.h"

namespace {

using namespace video_test;

// A game palette: entry i is (i & 63, (i * 5) & 63, 63 - (i & 63)).
Bytes game_palette() {
  // 768 bytes: 256 entries of three 6-bit components, each in 0..63.
  Bytes p(768);
  for (int i = 0; i < 256; i++) {
    p[3 * i] = static_cast<uint8_t>(i & 63);
    p[3 * i + 1] = static_cast<uint8_t>((i * 5) & 63);
    p[3 * i + 2] = static_cast<uint8_t>(63 - (i & 63));
  }
  return p;
}

int palette_mismatches(const Bytes& table) {
  int wrong = 0;
  for (int i = 0; i < 256; i++) {
    // Each 6-bit component is expected shifted left by two, e.g. 63 becomes 252 and 1 becomes 4.
    for (int c = 0; c < 3; c++) wrong += display.palette[i][c] != (table[3 * i + c] << 2);
  }
  return wrong;
}

TEST_F(VideoTest, InitTakesTheHostFrameAndTheBuiltInFont) {
  // Cleared first, so the check below shows that v_init installs the built-in font itself.
  v_state.font = nullptr;
  EXPECT_EQ(v_init(), 640u * 480u);
  EXPECT_EQ(video.v_surface, display.frame);
  EXPECT_EQ(video.v_target, display.frame);
  EXPECT_EQ(video.v_pitch, 640u);
  EXPECT_EQ(video.v_height, 480u);
  EXPECT_EQ(video.v_size, 640u * 480u);
  EXPECT_EQ(v_state.font, sys_font);
  EXPECT_TRUE(host_display_active());
  EXPECT_EQ(activate_handler, &v_activate);
  // Red and green of every entry start at zero.
  for (int i = 0; i < 256; i++) ASSERT_EQ(display.palette[i][0] | display.palette[i][1], 0);
}

TEST_F(VideoTest, PaletteComponentsAreShiftedLeftByTwo) {
  Bytes table(768, 0);
  table[0] = 63;
  table[1] = 1;
  table[2] = 0;
  // The last entry's blue: 32 << 2 gives 128.
  table[3 * 255 + 2] = 32;
  v_set_palette(table.data());
  EXPECT_EQ(display.palette[0][0], 252);
  EXPECT_EQ(display.palette[0][1], 4);
  EXPECT_EQ(display.palette[0][2], 0);
  EXPECT_EQ(display.palette[255][2], 128);
  const Bytes p = game_palette();
  v_set_palette(p.data());
  EXPECT_EQ(palette_mismatches(p), 0);
}

TEST_F(VideoTest, ClearZeroesTheWholeTarget) {
  v_clear();
  EXPECT_EQ(Bytes(video.v_target, video.v_target + video.v_size), Bytes(video.v_size, 0));
}

TEST_F(VideoTest, DoneReleasesTheDisplayAndToleratesRepeats) {
  v_done();
  EXPECT_FALSE(host_display_active());
  // A second release must leave the display inactive without failing.
  v_done();
  EXPECT_FALSE(host_display_active());
}

// --- the fade ---------------------------------------------------------------------------------

// What the screen showed at each tick of a fade.
struct TickRecord {
  uint8_t volume;   // the mixer's: what is heard
  uint8_t setting;  // the player's, saved at QUIT or a close
  uint8_t low[3];   // entry 5
  uint8_t high[3];  // entry 200
};
// Filled by record_tick from the tick hook, one record per tick of the timer.
std::vector<TickRecord> ticks;

void record_tick() {
  ticks.push_back({mix.music_volume,
                   cfg.music_volume,
                   {display.palette[5][0], display.palette[5][1], display.palette[5][2]},
                   {display.palette[200][0], display.palette[200][1], display.palette[200][2]}});
}

// A headless host whose idle lets one tick pass, with the tick clock running.
class FadeTest : public VideoTest {
 protected:
  // A headless host with an empty script, so waiting only advances the virtual clock and each wait
  // lets one tick pass.
  void SetUp() override {
    VideoTest::SetUp();
    host.options.mode = HostMode::Headless;
    host.virtual_time = 0;
    headless.script = Script{};
    headless.script_next = 0;
    timer_start(32, 10);
    ticks.clear();
    // The hook runs on the timer's thread, recording what the screen and mixer hold at each tick.
    tick_hook.store(record_tick);
    palette_ = game_palette();
    // The palette the fade puts back when it ends.
    video.v_palette = palette_.data();
  }
  // The music's setting, and the mixer playing at it as the start-up leaves it.
  static void set_music_volume(uint8_t volume) {
    // Both are set because the test tells apart the mixer's heard volume from the saved setting.
    cfg.music_volume = volume;
    mix_set_music_volume(volume);
  }
  void TearDown() override {
    // The hook is cleared before the timer stops, so no last tick records while the fixture is
    // torn down.
    tick_hook.store(nullptr);
    timer_stop();
    host.options.mode = HostMode::Window;
    VideoTest::TearDown();
  }
  Bytes palette_;
};

TEST_F(FadeTest, FadeGoesThroughSixtyThreeGreysAndEndsClearedWithThePalette) {
  set_music_volume(48);
  v_fade(0);
  ASSERT_EQ(ticks.size(), 63u) << "one tick a step";
  for (int k = 1; k <= 63; k++) {
    SCOPED_TRACE("step " + std::to_string(k));
    const TickRecord& t = ticks[k - 1];
    // Step 1 gives 63 << 2 = 252 and step 63 gives 1 << 2 = 4, one grey lower each tick.
    const uint8_t grey = static_cast<uint8_t>((64 - k) << 2);
    EXPECT_EQ(t.low[0] | t.low[1] | t.low[2], 0) << "colours 0..127 are black";
    EXPECT_EQ(t.high[0], grey);
    EXPECT_EQ(t.high[1], grey);
    EXPECT_EQ(t.high[2], grey);
    EXPECT_EQ(t.volume, 48) << "music step 0 leaves the volume";
  }
  EXPECT_EQ(cfg.music_volume, 48);
  // After the fade the target is cleared and the game palette is restored.
  EXPECT_EQ(Bytes(video.v_target, video.v_target + video.v_size), Bytes(video.v_size, 0));
  EXPECT_EQ(palette_mismatches(palette_), 0);
}

TEST_F(FadeTest, MusicSinksOneAStepToZeroAndComesBack) {
  set_music_volume(48);
  v_fade(1);
  ASSERT_EQ(ticks.size(), 63u);
  for (int k = 1; k <= 63; k++) {
    // The heard volume drops one a step: step 10 gives 38, and from step 48 on it stays at 0.
    EXPECT_EQ(ticks[k - 1].volume, k <= 48 ? 48 - k : 0) << "step " << k;
    EXPECT_EQ(ticks[k - 1].setting, 48) << "a close now saves the setting; step " << k;
  }
  // Once the fade ends, the mixer is back at the setting.
  EXPECT_EQ(mix.music_volume, 48);
  EXPECT_EQ(cfg.music_volume, 48);
}

TEST_F(FadeTest, SilentMusicStaysSilent) {
  set_music_volume(0);
  v_fade(1);
  for (const TickRecord& t : ticks) ASSERT_EQ(t.volume, 0);
  EXPECT_EQ(cfg.music_volume, 0);
}

TEST_F(FadeTest, FadeInTheBackgroundClearsTheScratchBuffer) {
  memset(video.background_image, 3, video.v_size);
  memset(video.scratch_image, 4, video.v_size);
  // Deactivating sends drawing to the scratch buffer, so the fade must clear that buffer and not
  // the surface.
  v_activate(false);
  v_fade(0);
  EXPECT_EQ(Bytes(video.scratch_image, video.scratch_image + video.v_size), Bytes(video.v_size, 0));
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(video.v_surface[0], untouched) << "the surface is not the target";
}

// --- activation -------------------------------------------------------------------------------

class ActivateTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    palette_ = game_palette();
    video.v_palette = palette_.data();
    // A pattern different from the surface's, so a test can tell which picture comes back.
    for (uint32_t i = 0; i < video.v_size; i++)
      video.background_image[i] = static_cast<uint8_t>(i % 251);
  }
  Bytes palette_;
};

TEST_F(ActivateTest, HiddenDrawingGoesOnInScratchAndShowsOnceTheWindowIsBack) {
  // A screen drawn only onto the surface, unlike the background picture.
  for (uint32_t i = 0; i < video.v_size; i++) video.v_surface[i] = static_cast<uint8_t>(i % 7);
  const Bytes screen(video.v_surface, video.v_surface + video.v_size);
  v_activate(false);
  EXPECT_EQ(video.v_target, video.scratch_image);
  video.v_surface[5] = 200;  // the frame changes meanwhile (it cannot, but it would not matter)
  v_activate(false);         // a second deactivation must not take the screen again
  EXPECT_EQ(Bytes(video.scratch_image, video.scratch_image + video.v_size), screen)
      << "the scratch buffer starts as the screen was";
  v_state.x = 10;
  v_state.y = 20;
  v_state.w = 30;
  v_state.h = 40;
  v_state.color = 9;
  // A 30 by 40 box at (10, 20) in colour 9, covering x 10..39 and y 20..59.
  v_box();
  EXPECT_EQ(video.v_surface[20 * 640 + 10], screen[20 * 640 + 10])
      << "nothing reaches the surface while hidden";

  // The version counts how often the palette is applied, so the reactivation must raise it by
  // exactly one.
  const uint32_t version = display.palette_version;
  v_activate(true);
  EXPECT_EQ(display.palette_version, version + 1) << "the palette is applied once";
  EXPECT_EQ(palette_mismatches(palette_), 0);
  EXPECT_EQ(video.v_target, video.v_surface);
  Bytes expected = screen;
  for (int y = 20; y < 60; y++)
    for (int x = 10; x < 40; x++) expected[y * 640 + x] = 9;
  EXPECT_EQ(Bytes(video.v_surface, video.v_surface + video.v_size), expected)
      << "the screen as it went, with what was drawn meanwhile; not the background picture";

  // A second reactivation finds the game in the foreground: nothing happens.
  video.v_surface[0] = 77;
  v_activate(true);
  EXPECT_EQ(video.v_surface[0], 77);
  EXPECT_EQ(display.palette_version, version + 1);
}

TEST_F(ActivateTest, ReactivationInTheForegroundChangesNothing) {
  const uint32_t version = display.palette_version;
  v_activate(true);
  EXPECT_EQ(video.v_target, video.v_surface);
  EXPECT_EQ(display.palette_version, version);
  EXPECT_EQ(video.v_surface[12345], untouched);
}

TEST_F(ActivateTest, TheWindowProcedureReachesTheSwitchOnceGraphicsAreActive) {
  proc.gfx_active = 0;
  // With graphics inactive, the procedure does not pass activation on to the switch.
  window_proc({HostEventKind::Activate, 0});
  EXPECT_EQ(video.v_target, video.v_surface) << "before gfx_active nothing switches";
  proc.gfx_active = 1;
  window_proc({HostEventKind::Activate, 0});
  EXPECT_EQ(video.v_target, video.scratch_image);
  window_proc({HostEventKind::Activate, 1});
  EXPECT_EQ(video.v_target, video.v_surface);
  EXPECT_EQ(video.v_surface[12345], untouched) << "the screen comes back as it went";
  // Put back so that later tests start with graphics inactive.
  proc.gfx_active = 0;
}

}  // namespace
