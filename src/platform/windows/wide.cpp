/*
 * Converts between the game's UTF-8 and Windows' UTF-16, and turns GetLastError codes into errno
 * values, with a path-aware variant that walks a failed path to find a file standing where a
 * folder should be.
 */
#include "platform/windows/wide.h"

#include <windows.h>

#include <cerrno>

std::wstring win_wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call, with no buffer, only counts the UTF-16 units; the explicit length means no
  // terminator is counted, and a failed count gives an empty string.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string win_utf8(const wchar_t* wide) {
  if (!wide || !*wide) return {};
  // A length of -1 makes the count include the terminating zero, so n of 1 means only the zero.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string utf8(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

int win_errno(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    // Any code not listed above becomes EIO.
    default: return EIO;
  }
}

int win_path_errno(const std::string& path, unsigned long error) {
  if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) {
    // The folders on the way, from the outermost: the first that is there but is a file.
    for (size_t end = path.find_first_of("/\\", 1); end != std::string::npos;
         end = path.find_first_of("/\\", end + 1)) {
      // Skips a separator right after a drive colon or another separator; for "C:\save\cfg.ini\x"
      // where cfg.ini is a file, "C:\save" is checked and passes, then "C:\save\cfg.ini" gives
      // ENOTDIR.
      if (path[end - 1] == ':' || path[end - 1] == '/' || path[end - 1] == '\\') continue;
      const DWORD a = GetFileAttributesW(win_wide(path.substr(0, end)).c_str());
      // A missing folder on the way means the path truly is not found, so the plain mapping
      // applies.
      if (a == INVALID_FILE_ATTRIBUTES) break;
      if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return ENOTDIR;
    }
  }
  return win_errno(error);
}

bool win_is_folder(const std::string& path) {
  const DWORD a = GetFileAttributesW(win_wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
