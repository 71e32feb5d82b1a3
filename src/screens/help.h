// The help screen: the four kinds of surface on a small animated scene of four cubes, each
// named in English and Russian, and the controls in both languages on a striped panel.
#pragma once

// Shows the screen until a key goes down; the key is used up. Leaves the help scene as the
// current scene and built world (a game builds its own).
void help_show();
