// Where the suite finds the built programs (tq, tqtool, tools/mksysfont, tq.rhf) and the
// sources (assets, scripts). The build hands the two folders to tests/support/dirs.cpp
// alone: every other file of the suite compiles the same in any clone, so a compiler cache
// serves a checkout at another path.
#pragma once
#include <string>

namespace test_dirs {

// NAME in the build tree, e.g. build("tq.rhf").
std::string build(const std::string& name);
// NAME in the source tree, e.g. source("assets/levels.txt").
std::string source(const std::string& name);
// The built program NAME, e.g. program("tqtool"): with Windows' ".exe" on Windows.
std::string program(const std::string& name);

}  // namespace test_dirs
