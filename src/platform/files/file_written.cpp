/*
 * Keeps the single hook file_written calls; a later set replaces it, and nullptr silences it.
 */
#include "platform/files/file_write.h"

namespace {

void (*written_hook)(const std::string& path) = nullptr;

}  // namespace

void file_write_set_hook(void (*written)(const std::string& path)) {
  written_hook = written;
}

void file_written(const std::string& path) {
  if (written_hook) written_hook(path);
}
