// The ways out of the program: the orderly end, the save of the settings on the way, and
// what closing the window (or SIGTERM, SIGHUP) does.
#pragma once

struct ShutdownState {
  bool settings_loaded = false;  // cfg holds the player's settings: from here on they are saved
};
extern ShutdownState shutdown_state;

// Writes the settings to their file (game_paths.settings), making the per-user folder first.
// A failure is told on standard error with the path and the reason; any old file stays.
bool settings_save();

// The close handler the top installs: once the settings are loaded it saves them as QUIT
// does (not while a fatal prompt is up), then ends as sys_shutdown does.
void close_game();

// Fade, stop the timer, stop sound, release the display, show the cursor, exit with
// status 0. The master volume is only the gain of the game's own stream: there is no
// system volume to put back. While a fatal prompt is up it ends with status 1 instead.
[[noreturn]] void sys_shutdown();
