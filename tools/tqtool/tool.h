// What every tqtool subcommand shares with the dispatcher.
#pragma once
#include "platform/printf_format.h"

// Prints one subcommand's usage line; returns the status for wrong arguments (2).
int tool_usage(const char* name);
// Prints "tqtool: " and the message on standard error; returns the failure status (1).
TQ_PRINTF_FORMAT(1, 2) int tool_fail(const char* format, ...);
