#include "platform/files/folders.h"

#include <sys/stat.h>

#include <cerrno>

bool make_folders(const std::string& folder, unsigned mode) {
  if (folder.empty()) {
    errno = ENOENT;
    return false;
  }
  // Each prefix that ends before a slash, then the whole path: the parents come first.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    struct stat st;
    if (stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
      }
    } else if (mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      return false;
    }
    if (end == std::string::npos) return true;
  }
}
