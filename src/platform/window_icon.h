// The window's icon: the game's own art, drawn by the build (tools/mkicon).
#pragma once
#include <cstdint>

constexpr int window_icon_size = 64;
// 0xAARRGGBB, row by row from the top; the background is transparent (alpha 0).
extern const uint32_t window_icon_argb[window_icon_size * window_icon_size];
