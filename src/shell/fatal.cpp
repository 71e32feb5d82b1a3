#include "shell/fatal.h"

#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/process.h"

void (*fatal_handler)() = nullptr;

void sys_fatal(const char* message) {
  proc.fatal_pending = true;
  // The log is in the window (and on standard output); standard error gets the one line
  // whoever started the game looks at.
  const char* text = message;
  while (*text == '\n' || *text == '!' || *text == ' ') text++;
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == '\n') n--;
  std::fprintf(stderr, "tq: the game cannot start: %.*s\n", static_cast<int>(n), text);
  if (fatal_handler) fatal_handler();
  log_print(message);
  log_print("  press any key to exit...\n");
  wait_key();
  host_exit(1);
}

void sys_warning(const char* message) {
  log_print(message);
  log_print("  press any key to continue...\n");
  wait_key();
}
