/*
 * Builds paths by joining a name to the build or source folder fixed at compile time; programs add
 * .exe on Windows.
 */
#include "support/dirs.h"

namespace test_dirs {

std::string build(const std::string& name) {
  return std::string(TQ_BINARY_DIR "/") + name;
}
std::string source(const std::string& name) {
  return std::string(TQ_SOURCE_DIR "/") + name;
}
std::string program(const std::string& name) {
#ifdef _WIN32
  return build(name) + ".exe";
#else
  return build(name);
#endif
}

}  // namespace test_dirs
