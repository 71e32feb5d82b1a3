// Windows' way of replacing a file whole: the temporary file is flushed to the disk
// (FlushFileBuffers), then takes the old one's name in one step (MoveFileEx with
// MOVEFILE_REPLACE_EXISTING, written through), so a crash or a power cut leaves the old
// file or the new one.
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "platform/files/file_write.h"
#include "platform/windows/wide.h"

bool file_write_atomic(const std::string& path, const void* data, size_t size) {
  const std::wstring target = win_wide(path);
  const std::wstring temp = win_wide(path + ".tmp");
  // A temporary file left by a save that was cut off is stale: start afresh. Windows will
  // not delete a read-only file, where Linux takes any file out of a folder it may write.
  const DWORD stale = GetFileAttributesW(temp.c_str());
  if (stale != INVALID_FILE_ATTRIBUTES && !(stale & FILE_ATTRIBUTE_DIRECTORY)) {
    if (stale & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(temp.c_str(), stale & ~DWORD{FILE_ATTRIBUTE_READONLY});
    DeleteFileW(temp.c_str());
  }
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Not ours (say, a folder of that name): leave it.
    errno = win_path_errno(path + ".tmp", GetLastError());
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  bool ok = true;
  while (ok && size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    ok = WriteFile(file, p, chunk, &written, nullptr) && written > 0;
    p += written;
    size -= written;
  }
  ok = ok && FlushFileBuffers(file);
  DWORD error = ok ? 0 : GetLastError();
  ok = CloseHandle(file) && ok;
  if (ok && !MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = GetLastError();
  }
  if (!ok) {
    DeleteFileW(temp.c_str());
    // A folder in the file's place is "access denied" to Windows; Linux's rename says what
    // it is.
    errno = win_is_folder(path) ? EISDIR : win_errno(error);
    return false;
  }
  file_written(path);
  return true;
}
