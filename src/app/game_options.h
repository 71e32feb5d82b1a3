// The game's own options, as it has always read them from its command line string:
// -file NAME (an external level script) and -nosound. The host's options are taken off
// before (host_options.h).
#pragma once
#include <string>
#include <vector>

// Reads the command line string (the arguments without the program's name) and notes
// each option in the log. Option names are case-sensitive; other words are ignored.
void cmdline_read(const char* line);
// Joins arguments into one command line string, quoting those that hold separators, so
// the word reader gives every argument back whole.
std::string cmdline_join(const std::vector<std::string>& args);
