#include <windows.h>

#include <cerrno>

#include "platform/files/folders.h"
#include "platform/windows/wide.h"

namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

// MODE means nothing to Windows: a new folder takes its parent's permissions.
bool make_folders(const std::string& folder, unsigned) {
  if (folder.empty()) {
    errno = ENOENT;
    return false;
  }
  // The parts to make begin after the root: a drive ("C:\"), a share ("\\server\share\")
  // or the current drive's root ("\").
  size_t start = 0;
  if (folder.size() >= 2 && folder[1] == ':') {
    start = 2;
  } else if (folder.size() >= 2 && is_separator(folder[0]) && is_separator(folder[1])) {
    start = folder.find_first_of("/\\", 2);
    start = start == std::string::npos ? folder.size() : folder.find_first_of("/\\", start + 1);
    if (start == std::string::npos) start = folder.size();
  }
  while (start < folder.size() && is_separator(folder[start])) start++;
  for (size_t end = start; end <= folder.size(); end++) {
    if (end < folder.size() && !is_separator(folder[end])) continue;
    if (end == start || is_separator(folder[end - 1])) continue;  // doubled separators
    const std::wstring part = win_wide(folder.substr(0, end));
    const DWORD attributes = GetFileAttributesW(part.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return false;
      }
    } else if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      errno = win_errno(GetLastError());
      return false;
    }
  }
  return true;
}
