// The author's changes to the scene shown and to the list of scenes. Each is checked first:
// one the level script or the game cannot hold is refused with a message on the screen,
// and nothing changes.
#pragma once
#include <cstdint>

#include "editor/editor.h"

// A scope strip is 128 x 16 pixels and stays on the screen.
constexpr int scope_max_x = 640 - 128;
constexpr int scope_max_y = 480 - 16;

// Why the plane cannot be so as plane INDEX of the scene (past the world's edge, a teleport
// or the start falling off it), or nullptr when it can.
const char* edit_plane_trouble(const DocScene& scene, int index, const DocPlane& plane);

void edit_cursor(int dc, int dr);
void edit_select_plane(int index, uint8_t column, uint8_t row);
void edit_next_plane(int step);
void edit_add_plane(uint8_t type);
void edit_delete_plane();
void edit_move_plane(int dx, int dy, int dz);
void edit_resize_plane(int dw, int dh);

void edit_toggle_teleport();
// The teleport on the cursor cell (an index into the scene's teleports), or -1 after saying
// there is none.
int edit_teleport_here();
void edit_teleport_char(bool target, uint8_t ch);
void edit_teleport_animation();
void edit_start_here();
void edit_start_turn();

void edit_add_scope();
void edit_move_scope(int dx, int dy);
void edit_delete_scope();

void edit_song(int step);

void edit_ask(EditAsk ask);
bool edit_answer_char(uint8_t ch);  // false when the character is not taken
void edit_answer_done();

void edit_go_scene(int step);
void edit_new_scene(bool duplicate);
void edit_delete_scene();
void edit_move_scene(int step);
