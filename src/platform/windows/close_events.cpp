// The console's requests to end (Ctrl+C, Ctrl+Break, its window closed; log off and shut
// down where a console program gets them) close the game as the window's close button
// does, so the player's settings are saved on the way out. The handler runs on a thread
// of its own: it notes the request, and the pumps pass it on.
#include <windows.h>

#include <atomic>

#include "platform/host.h"

namespace {

std::atomic<int> close_requested{0};  // the event's number + 1; 0 none

BOOL WINAPI on_console_event(DWORD event) {
  close_requested.store(static_cast<int>(event) + 1);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The console closed, or the session ends: the process is ended once this returns.
  // Waiting here gives the main thread the time Windows allows (five seconds and more) to
  // save and end the game itself, which ends this thread too.
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void host_catch_close_signals() {
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

const char* host_close_signalled() {
  switch (close_requested.exchange(0)) {
    case 0: return nullptr;
    case CTRL_C_EVENT + 1: return "Ctrl+C";
    case CTRL_BREAK_EVENT + 1: return "Ctrl+Break";
    case CTRL_CLOSE_EVENT + 1: return "the console closed";
    case CTRL_LOGOFF_EVENT + 1: return "log off";
    default: return "shut down";
  }
}
