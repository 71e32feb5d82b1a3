// The game's paths are UTF-8; Windows' own calls take UTF-16. The two conversions, and
// Windows' errors as the errno values the game's callers look at.
#pragma once
#include <string>

std::wstring win_wide(const std::string& utf8);
std::string win_utf8(const wchar_t* wide);
// errno for GetLastError()'s value.
int win_errno(unsigned long error);
