// F5: the scene shown, played in the game's own play loop with its song and rules, from its
// brief on. Its end (Esc, the last life, the exit) brings the author back to the same place.
#include <cstdio>

#include "editor/editor.h"
#include "platform/host.h"
#include "platform/scan_codes.h"
#include "shell/keyboard.h"
#include "shell/settings.h"
#include "sound/music.h"
#include "world/level.h"
#include "world/play.h"

namespace {

// The window closed during play: play ends as with Esc, and the editor asks then.
void close_in_play() {
  editor.close_asked = true;
  host_push_event({HostEventKind::KeyDown, scan_esc});
  host_push_event({HostEventKind::KeyUp, scan_esc});
}

}  // namespace

void editor_play() {
  if (!editor.level_ok)
    return edit_refused("the level reader refuses these scenes: nothing to play");
  if (edit_scene().planes.empty()) return edit_refused("the scene has no plane to play on");
  // A fresh level table: play changes its objects (the charge, the exit).
  editor_refresh();
  if (!game_prepare(static_cast<uint16_t>(editor.scene)))
    return edit_refused("the scene cannot be played");
  game.scenes_left = 0;  // the exit of this scene ends the game
  // What play may change of the player's settings (A and Z set the speed) is put back, and
  // nothing is written: the hall of fame never hears of a play-test.
  const Settings kept = cfg;
  host_take_mouse(false);
  host_show_cursor(false);
  void (*const before)() = close_handler;
  close_handler = close_in_play;
  const PlayOutcome outcome = play_game();
  close_handler = before;
  cfg = kept;
  music_play(nullptr);
  flush_keys();
  editor.ctrl = false;
  host_take_mouse(true);
  host_show_cursor(true);
  editor_refresh();
  edit_say(outcome == PlayOutcome::Finished   ? "play-test: the exit was reached"
           : outcome == PlayOutcome::GameOver ? "play-test: the last life was lost"
                                              : "play-test left");
}
