#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/files/system_folders.h"
#include "platform/windows/wide.h"

namespace {

std::string known_folder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = win_utf8(path);
  CoTaskMemFree(path);
  return folder;
}

DWORD attributes_of(const std::string& path) {
  return GetFileAttributesW(win_wide(path).c_str());
}

}  // namespace

SystemFolders system_folders() {
  SystemFolders folders;
  folders.windows = true;
  // The program's own path, however long (the buffer grows until it fits).
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) {
      exe.clear();
      break;
    }
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  const size_t slash = exe.find_last_of(L"\\/");
  if (slash != std::wstring::npos) folders.exe_dir = win_utf8(exe.substr(0, slash).c_str());
  folders.app_data = known_folder(FOLDERID_RoamingAppData);
  folders.pictures = known_folder(FOLDERID_Pictures);
  return folders;
}

bool file_readable(const std::string& path) {
  const DWORD a = attributes_of(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Tried for real: permissions on Windows are lists that only an attempt reads rightly.
bool file_writable(const std::string& path) {
  const std::wstring wide = win_wide(path);
  const DWORD a = GetFileAttributesW(wide.c_str());
  if (a != INVALID_FILE_ATTRIBUTES) {
    if (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
  }
  // A save writes a new file beside it and renames it over: the folder must take one.
  HANDLE probe = CreateFileW((wide + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  CloseHandle(probe);
  return true;
}
