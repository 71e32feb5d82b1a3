// The program's start: every step in its order, with its log lines and failure paths.
#pragma once

// Runs the start-up from the log on (the window exists) and then the game. Does not
// return: every end goes through sys_fatal or sys_shutdown.
[[noreturn]] void tq_run(const char* command_line);

// Palette entry 250: the dark green-grey it has in play (and on the first screens), and a
// copy of entry 234 before the fades that lead to the menus and the end screens.
void set_play_colour();
void set_menu_colour();
