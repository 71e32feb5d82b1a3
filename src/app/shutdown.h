// The ways out of the program: the orderly end, the save of the settings on the way, and
// what closing the window (or SIGTERM, SIGHUP, SIGINT) does.
#pragma once

struct ShutdownState {
  bool settings_loaded = false;  // cfg holds the player's settings: from here on they are saved
};
extern ShutdownState shutdown_state;

// Writes the settings to their file (game_paths.settings), making the per-user folder first.
// A failure is told on standard error with the path and the reason; any old file stays.
bool settings_save();

// Saves the settings once they are loaded, and not while a fatal prompt is up: what every
// way out keeps, the display's loss included.
void save_settings_if_read();

// The close handler the top installs: saves as above, as QUIT does, then ends as
// sys_shutdown does.
void close_game();

// Fade, stop the timer, stop sound, release the display, show the cursor, exit with
// status 0. The master volume is only the gain of the game's own stream: there is no
// system volume to put back. While a fatal prompt is up it ends with status 1 instead.
[[noreturn]] void sys_shutdown();
