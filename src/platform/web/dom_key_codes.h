// A browser's names of the physical keys (a keyboard event's `code`: "KeyA", "ArrowUp",
// "Numpad8") as the keys' USB usages (key_usage.h), so the page's keys reach the game as the
// same scan codes as the window's.
#pragma once
#include <cstdint>

// 0 for a name the game has no key for.
uint16_t dom_code_usage(const char* code);
