// Palette entry 250: the dark green-grey it has in play (and on the first screens), and a
// copy of entry 234 before the fades that lead to the brief, the menus and the end screens.
// Both change v_palette only; the next v_set_palette or fade shows them.
#pragma once

void set_play_colour();
void set_menu_colour();
