// A program of Windows' GUI subsystem opens no console window, and has no standard output
// unless its caller gave one (a redirection, a pipe). Started from a console, it joins that
// console: its Ctrl+C and Ctrl+Break then reach the game (windows/close_events.cpp), and
// what the caller did not redirect goes to it, so --help, --version, --paths, the headless
// runs' lines and every error reach the shell that started it, as on Linux.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/host.h"

namespace {

bool usable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void host_console_open() {
  const bool out = usable(STD_OUTPUT_HANDLE) && _fileno(stdout) >= 0;
  const bool err = usable(STD_ERROR_HANDLE) && _fileno(stderr) >= 0;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  // Line feeds as they are, not as carriage return and line feed: the lines are the same
  // bytes as the Linux build's.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
