// The program's start: every step in its order, with its log lines and failure paths.
#pragma once

// Runs the start-up from the log on (the window exists) and then the game, or with
// EDIT_FILE the level editor on that file. Does not return: every end goes through
// sys_fatal or sys_shutdown.
[[noreturn]] void tq_run(const char* command_line, const char* edit_file = nullptr);
