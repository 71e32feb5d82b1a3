// The system's requests to end reach the game as a close with their name, whichever system
// it is: a signal on Linux, a console event on Windows. The handler only notes them; the
// next step takes them (host_close_signalled), once each.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/host.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#endif

namespace {

// The request noted, waited for a second at most: Windows hands console events to a
// thread of their own.
std::string next_request() {
  for (int i = 0; i < 100; i++) {
    if (const char* name = host_close_signalled()) return name;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "(none)";
}

TEST(CloseRequests, EachIsNotedOnceAndNamed) {
  host_catch_close_signals();
  EXPECT_EQ(host_close_signalled(), nullptr);
#if defined(_WIN32)
  // Ctrl+C and Ctrl+Break in the console the tests run in. Without a console of its own
  // (output to a pipe) the run takes one, as a game started from a shell has.
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  const struct {
    DWORD event;
    const char* name;
  } cases[] = {{CTRL_C_EVENT, "Ctrl+C"}, {CTRL_BREAK_EVENT, "Ctrl+Break"}};
  // Wine's console makes Ctrl+C but not Ctrl+Break for a process group (its error 6): there
  // the second case is said to be passed over; on Windows both are made.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
  for (const auto& c : cases) {
    if (!GenerateConsoleCtrlEvent(c.event, 0) && wine && c.event == CTRL_BREAK_EVENT) {
      std::printf("note: Wine's console cannot make %s (error %lu); passed over\n", c.name,
                  GetLastError());
      continue;
    }
    EXPECT_EQ(next_request(), c.name);
    EXPECT_EQ(host_close_signalled(), nullptr) << c.name << " taken twice";
  }
#else
  const struct {
    int signal;
    const char* name;
  } cases[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
  for (const auto& c : cases) {
    ASSERT_EQ(raise(c.signal), 0) << c.name;
    EXPECT_EQ(next_request(), c.name);
    EXPECT_EQ(host_close_signalled(), nullptr) << c.name << " taken twice";
  }
  // The suite's own runner ends it with these as before.
  for (const auto& c : cases) signal(c.signal, SIG_DFL);
#endif
}

}  // namespace
