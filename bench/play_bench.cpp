// What play costs: one worm step (the head's and the tail's drawing and the grid), and a
// whole headless game run tick by tick through the play loop. Both need the game's data,
// tq.rhf, in the working folder (the build folder, where the suite runs).
#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

#include "archive/rhf.h"
#include "platform/headless/headless.h"
#include "platform/host_internal.h"
#include "shell/clock.h"
#include "shell/keyboard.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/objects.h"
#include "world/level.h"
#include "world/panel.h"
#include "world/placed.h"
#include "world/play.h"
#include "world/scene_draw.h"
#include "world/world.h"
#include "world/worm.h"

namespace {

// The display, the archive's pictures and a headless host reading `script`. False with the
// benchmark skipped when the data is missing.
bool setup(benchmark::State& state, const std::string& script) {
  static bool loaded = rhf_open("tq.rhf") && rhf_load() == 0;
  if (!loaded) {
    state.SkipWithError("tq.rhf is not in the working folder");
    return false;
  }
  timer_stop();
  host.options.mode = HostMode::Headless;
  host.virtual_time = 0;
  headless.script_next = 0;
  std::string error;
  script_parse(script + "\nwait 1000000\n", &headless.script, &error);
  key_state = KeyState{};
  if (!v_init() || !v_alloc_buffers() || !obj_patch() || !v_find_palette()) {
    state.SkipWithError("the display or the pictures did not start");
    return false;
  }
  level_reset();
  cfg_set_defaults();
  game = GameState{};
  worm = WormState{};
  timer_start(32, 10);
  return true;
}

// A strip of 40 cells whose ends are joined by teleports: a ring of 38 cells (1 to 38) the
// worm runs round for ever. No charges are needed and nothing grows, so no exit comes.
Scene* ring() {
  Scene* s = scene_new(0, 0);
  level.current_scene = s;
  Plane* p = plane_new();
  *p = Plane{plane_xy, 0, 0, 0, 40, 1, 0, 0};
  level.current_plane = p;
  s->charges = 0;
  s->growth = 0;
  for (auto [column, id, target] : {std::tuple{39, 'a', 'b'}, {0, 'b', '\0'}}) {
    SceneObject* t = object_from_template(teleport_template);
    t->column = static_cast<uint8_t>(column);
    t->id = id;
    t->target = target;
  }
  s->start_plane = p;
  s->start_column = 1;
  s->start_direction = dir_right;
  return s;
}

void BM_WormStep(benchmark::State& state) {
  if (!setup(state, "")) return;
  Scene* s = ring();
  world_build(s);
  scene_panel_frame = panel_frame;
  scene_draw(true);
  worm.head = {s->start_plane, 1, 0, dir_right};
  worm.tail = worm.head;
  worm.heading = dir_right;
  worm.worm_length = 2;
  worm_head_step();
  worm.growth_pending = 10;  // a worm of twelve cells
  for (auto _ : state) {
    worm_head_step();
    worm_tail_step();
    benchmark::DoNotOptimize(cell_at(worm.head.plane, worm.head.column, worm.head.row));
  }
  timer_stop();
  level_reset();
  host.options.mode = HostMode::Window;
}
BENCHMARK(BM_WormStep);

// 10,000 ticks of play after the brief and the start; the counter is virtual ticks run per
// second of real time.
void BM_HeadlessGame(benchmark::State& state) {
  constexpr int play_ticks = 10000;
  uint64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!setup(state, "wait 80\nkey Space\nwait 30\nkey Space\nwait " + std::to_string(play_ticks) +
                          "\nkey Esc"))
      return;
    ring();
    scene_new(0, 0);  // the help scene's place
    game_prepare();
    state.ResumeTiming();
    const uint32_t t0 = host_virtual_time();
    if (play_game() != PlayOutcome::Left || game.lives != start_lives) {
      state.SkipWithError("the game did not run its course");
      return;
    }
    ticks += host_virtual_time() - t0;
  }
  timer_stop();
  level_reset();
  host.options.mode = HostMode::Window;
  state.counters["score"] = game.score;  // one a step, eight a charge: the game was played
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
