// Gamepads through SDL's game controller interface. Every pad that is plugged in, at
// start or at any time later, is opened, and each one that leaves is closed; any of them
// drives the game. Their buttons and left stick become the host's PadDown and PadUp
// events (pad_buttons.h): the stick acts as the d-pad.
#pragma once
#include <SDL.h>

#include <cstdint>

// Starts SDL's game controller part; the pads already plugged in arrive as events. False,
// with a line on standard error, when it cannot start: the game then plays without pads.
bool sdl_pad_init();
// Takes an event that belongs to the pads (one arriving or leaving, a button, an axis)
// and turns it into host events. False for every other event.
bool sdl_pad_event(const SDL_Event& e);
// Closes every pad and stops the game controller part.
void sdl_pad_done();
// Pads open now.
int sdl_pad_count();

// The left stick's dead zone: an axis presses its direction beyond stick_press and lets
// it go below stick_release, so a resting or slightly drifting stick never steers and a
// held one gives a single press.
constexpr int stick_press = 16000;
constexpr int stick_release = 8000;
