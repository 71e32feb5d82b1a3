// The game's paths are UTF-8; Windows' own calls take UTF-16. The two conversions, and
// Windows' errors as the errno values the game's callers look at.
#pragma once
#include <string>

std::wstring win_wide(const std::string& utf8);
std::string win_utf8(const wchar_t* wide);
// errno for GetLastError()'s value.
int win_errno(unsigned long error);
// errno for GetLastError()'s value after a call on PATH failed. Windows says a path that
// runs through a file is not found; it is ENOTDIR here, as on Linux, so the game's
// messages tell the same reason on both.
int win_path_errno(const std::string& path, unsigned long error);
// Whether PATH names a folder.
bool win_is_folder(const std::string& path);
