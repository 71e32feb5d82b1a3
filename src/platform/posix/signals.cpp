// SIGTERM, SIGHUP and SIGINT (the session ends, the system shuts down, a kill, Ctrl+C in the
// terminal) close the game as the window's close button does, so the player's settings are
// saved on the way out. A handler may do next to nothing safely: it notes the request, and
// the pumps pass it on.
#include <signal.h>

#include <atomic>

#include "platform/host.h"

namespace {

std::atomic<int> close_requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void note_close(int sig) {
  close_requested.store(sig);
}

}  // namespace

void host_catch_close_signals() {
  struct sigaction action = {};
  action.sa_handler = note_close;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    // A signal ignored from the start (nohup) stays ignored: whoever started us asked so.
    struct sigaction before = {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

const char* host_close_signalled() {
  switch (close_requested.exchange(0)) {
    case 0: return nullptr;
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "SIGINT";
  }
}

// Standard output and error are the terminal's or whatever the caller gave. The log is
// echoed to standard output; a reader that goes away (tq | head) must not kill the game.
void host_console_open() {
  signal(SIGPIPE, SIG_IGN);
}
