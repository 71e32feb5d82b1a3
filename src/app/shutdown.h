// The orderly end of the program.
#pragma once

// Fade, stop the timer, stop sound, release the display, show the cursor, exit with
// status 0. The master volume is only the gain of the game's own stream: there is no
// system volume to put back. While a fatal prompt is up it ends with status 1 instead.
[[noreturn]] void sys_shutdown();
