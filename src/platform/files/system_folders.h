// What the system says about where a program's files may live; app/paths decides from it.
// Each system answers in its own folder (posix/, windows/).
#pragma once
#include <string>

struct SystemFolders {
  bool windows = false;      // Windows' rules for the places, else the XDG rules
  std::string exe_dir;       // the running program's folder, links resolved; "" unknown
  std::string account_home;  // POSIX: the account's home in the user database
  std::string app_data;      // Windows: the roaming application data folder
  std::string pictures;      // Windows: the Pictures folder
};

SystemFolders system_folders();
// A plain file at PATH that can be read.
bool file_readable(const std::string& path);
// Whether the file at PATH (there or to be made) could be written: its folder takes new
// files, and the file itself, when there, is not read-only.
bool file_writable(const std::string& path);
