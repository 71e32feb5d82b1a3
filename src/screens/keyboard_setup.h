// The keyboard setup: the control type, ABSOLUTE or RELATIVE, and the redefinition of the
// twelve steering keys on the picture of a cube.
#pragma once
#include <cstdint>

// key_names covers the scan codes 0x00..0x53; key_name covers every code.
constexpr int key_name_count = 0x54;
extern const char* const key_names[key_name_count];
const char* key_name(uint8_t scan);

// The text of the control type in force, as the menu shows it.
const char* control_type_text();
// ABSOLUTE becomes RELATIVE and RELATIVE becomes ABSOLUTE.
void control_type_toggle();
// The framed control type beside the CONTROL TYPE item whose top row is y, joined to the
// pen at (pen, y + 11) that the item's selection mark ends at.
void menu_value(uint32_t pen, uint32_t y);
// The redefinition pass over all twelve keys, drawn over the menu on screen, and the final
// prompt: Esc there puts the default keys back, any other key keeps the new ones.
void key_redefine();
