#include "shell/fatal.h"

#include "platform/host.h"
#include "shell/keyboard.h"
#include "shell/log.h"
#include "shell/process.h"

void (*fatal_handler)() = nullptr;

void sys_fatal(const char* message) {
  proc.fatal_pending = true;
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
