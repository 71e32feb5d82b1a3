// Painting a whole scene into the background buffer: every plane's cells in script order,
// each plane's teleports right after its cells. No depth sorting: a plane listed later is
// painted over the ones before it.
#pragma once

// Draws the status panel's frame into the background buffer. The panel fills it in; until
// it does, scene_draw paints no frame.
extern void (*scene_panel_frame)();

// Clears the background buffer, draws the panel frame when `panel` is set, then paints
// current_scene: face_tiles[type] on every cell; every teleport's cell is marked in the
// cell grid (when the world is built for this scene) and frame 0 of its plane type is
// drawn, into the background buffer with the panel, straight onto the draw target without.
// Sprites are clipped to the screen. Nothing happens before the display has its buffers.
void scene_draw(bool panel);
