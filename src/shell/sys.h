// The ways the program ends.
#pragma once

// Writes the message and "  press any key to exit...", waits for a key and ends the
// process with status 1: a failed start must not report success.
[[noreturn]] void sys_fatal(const char* message);
// Writes the message and "  press any key to continue...", waits for a key and returns.
void sys_warning(const char* message);
// The orderly end: fade, stop the timer, stop sound, restore the volume, release the
// display, show the cursor, exit with status 0.
[[noreturn]] void sys_shutdown();
