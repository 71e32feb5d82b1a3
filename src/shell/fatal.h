// The two ways a failed step of the start is told: the fatal end and the warning.
#pragma once

// Runs just before a fatal message is written. Once the display runs the log is hidden
// behind it: the top installs the display's release here at start-up, so the player can
// read why the game ends.
extern void (*fatal_handler)();

// Runs fatal_handler, writes the message and "  press any key to exit...", waits for a key
// and ends the process with status 1: a failed start must not report success.
[[noreturn]] void sys_fatal(const char* message);
// Writes the message and "  press any key to continue...", waits for a key and returns.
void sys_warning(const char* message);
