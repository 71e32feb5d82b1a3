#include "support/dirs.h"

namespace test_dirs {

std::string build(const std::string& name) {
  return std::string(TQ_BINARY_DIR "/") + name;
}
std::string source(const std::string& name) {
  return std::string(TQ_SOURCE_DIR "/") + name;
}

}  // namespace test_dirs
