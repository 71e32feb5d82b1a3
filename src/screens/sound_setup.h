// The sound setup: the three volumes shown as bars of cells and changed with Left and
// Right, heard at once, and the effect test.
#pragma once
#include <cstdint>

// Left (up false) or Right (up true) on a volume item (codes 9, 10, 11): the setting moves
// by one step within its range and the sound hears it at once. Other codes do nothing.
void sound_volume_change(uint16_t code, bool up);
// The volume bar of a volume item whose top row is y, joined to the pen at (pen, y + 11)
// that the item's selection mark ends at. Other codes draw nothing.
void sound_volume_bar(uint16_t code, uint32_t pen, uint32_t y);
// A bar of `capacity` cells holding value / step of them (never more than capacity).
void menu_bar(uint32_t pen, uint32_t y, uint8_t value, uint8_t step, uint8_t capacity);
// Enter on an effect item (codes 27..31): the effect on the main effect voice.
void sfx_test_play(uint16_t code);
