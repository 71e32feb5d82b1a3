// The objects play puts into a scene and takes out again (the charge and the exit), and the
// animation of every animated object and scope strip of the scene in play.
#pragma once

#include "world/level.h"

// Random cells tried before object_place_random gives up guessing.
constexpr int place_random_tries = 4096;

// A new object copied from tmpl on a free cell of the scene other than the head's, its kind
// written into the cell; not drawn (objects_animate draws it at its first frame). The cell
// is drawn at random: a plane, then a column and a row on it. After place_random_tries
// cells that were taken, the first free cell in scene order (plane, row, column) is used
// instead. nullptr, with nothing placed, when no cell is free or the scene holds 32
// objects already.
SceneObject* object_place_random(const SceneObject& tmpl);
// Takes the charge away (drawing the plain surface over it when redraw is set), places a
// new one and gives the charge timer 5 more seconds. A scene with no room for the charge
// goes on without one, and the timer still runs.
void charge_move(bool redraw);
// Takes every charge and exit out of the scene; teleports and scopes keep their order.
void placed_objects_clear();
// Draws every animation frame that is due, and every scope strip.
void objects_animate();
