/*
 * Alternates the main menu and games until proc.quit_requested is set. Each game is bracketed by
 * demo_run_game calls; its outcome picks the ending or game-over screen, each followed by the hall
 * of fame, before the menu runs again.
 */
#include "app/main_loop.h"

#include "app/demo_run.h"
#include "screens/hall_of_fame.h"
#include "screens/menu.h"
#include "screens/story.h"
#include "shell/process.h"
#include "sound/music.h"
#include "video/display.h"
#include "video/palette_250.h"
#include "world/play.h"

void main_loop(bool game_ready) {
  if (!game_ready) {
    set_menu_colour();
    v_fade(0);
    menu_current = main_menu;
    menu_run();
  }
  while (!proc.quit_requested) {
    demo_run_game(true);
    PlayOutcome outcome = play_game();
    demo_run_game(false);
    // Any other outcome skips both screens and returns straight to the menu.
    if (outcome == PlayOutcome::Finished) {
      set_menu_colour();
      v_fade(1);
      music_play("TQ_RAIN");
      finished_screen();
      hof_show();
    } else if (outcome == PlayOutcome::GameOver) {
      set_menu_colour();
      v_fade(1);
      music_play("TQ_DEATH");
      game_over_screen();
      v_fade(1);
      music_play("TQ_THEME");
      hof_show();
    }
    set_menu_colour();
    v_fade(0);
    menu_current = main_menu;
    menu_run();
  }
}
