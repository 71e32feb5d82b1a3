/*
 * Finds the executable's folder and the account's home folder, and answers whether this process
 * can read or write a path.
 */
#include "platform/files/system_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

SystemFolders system_folders() {
  SystemFolders folders;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) folders.exe_dir = exe.parent_path().string();
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) folders.account_home = pw->pw_dir;
  return folders;
}

bool file_readable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

bool file_writable(const std::string& path) {
  if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
  // A file not there yet needs write and search rights on its folder; a bare name such as
  // "save.cfg" has an empty parent and is checked against ".".
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}
