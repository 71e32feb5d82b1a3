// The editor's own words: the keys F1 shows.
#pragma once

// The lines of the help, nullptr after the last; a line beginning with '-' is a heading.
extern const char* const editor_help_lines[];
