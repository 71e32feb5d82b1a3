/*
 * Reads a whole regular file into a string and tests whether a file can be created, each returning
 * an errno value with 0 for success.
 */
#include <windows.h>

#include <cerrno>

#include "platform/files/file_read.h"
#include "platform/windows/wide.h"

int file_read_regular(const std::string& path, std::string* bytes) {
  bytes->clear();
  // Backup semantics let a folder be opened too, so it is told apart from a missing file.
  HANDLE file = CreateFileW(win_wide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win_path_errno(path, GetLastError());
  int error = 0;
  BY_HANDLE_FILE_INFORMATION info;
  // Pipes, consoles and devices are refused as EINVAL, so only files on a disk are read.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    error = EINVAL;
  } else if (!GetFileInformationByHandle(file, &info)) {
    error = win_errno(GetLastError());
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    error = EISDIR;
  }
  char buffer[65536];
  // Reads in 64 KiB chunks until ReadFile reports zero bytes at the end; on a read error, bytes
  // keeps the chunks read before it.
  while (error == 0) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
      error = win_errno(GetLastError());
    } else if (n == 0) {
      break;
    } else {
      bytes->append(buffer, n);
    }
  }
  CloseHandle(file);
  return error;
}

int file_try_create(const std::string& path) {
  // CREATE_NEW fails on an existing file (EEXIST), and delete-on-close removes the new file at
  // CloseHandle, so nothing is left behind.
  HANDLE file = CreateFileW(win_wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win_path_errno(path, GetLastError());
  CloseHandle(file);
  return 0;
}
