// Scripted input for headless runs: a text file of commands, one a line, '#' starts a
// comment. Time is counted in ticks of the virtual clock.
//   wait N           let N ticks pass
//   key NAME...      press and release each key in turn, one key a tick
//   down NAME        hold a key              up NAME    release it
//   type "TEXT"      type the characters, one a tick (each with its key where one exists)
//   shot FILE.png    write the screen as an indexed PNG
//   focus off|on     the window loses or regains the keyboard focus
//   hide, show       the window is minimised (or hidden) / shown again
//   close            close the window
//   pad BUTTON...    press and release each gamepad button in turn, one a tick
//   paddown BUTTON   hold a gamepad button   padup BUTTON    release it
//   mouse X Y        the pointer moves to X, Y; one tick
//   click X Y [right]  the pointer moves to X, Y and the left (or right) button is pressed
//                    and released there; one tick
//   drag X1 Y1 X2 Y2 the pointer moves to X1, Y1 and the left button goes down (one tick),
//                    the pointer moves to X2, Y2 in 8 even steps (one a tick), and the
//                    button comes up there (one tick)
// When the script ends the window is closed. Gamepad buttons go by SDL's names:
// a b x y back start leftshoulder rightshoulder dpup dpdown dpleft dpright. The mouse's
// positions are the frame's pixels, X 0..639 and Y 0..479; its events reach the game only
// while it takes the mouse (host_take_mouse).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

// An action of the script: an event of the host's, handed to the game at its tick as the
// window's would be, or a screenshot.
struct ScriptAction {
  uint32_t time;     // virtual tick at which it happens
  HostEvent event;   // the mouse's buttons as mouse_left, mouse_right; 0 for a move
  std::string shot;  // not empty: no event, the screen is written to this file instead
};

struct Script {
  std::vector<ScriptAction> actions;  // in time order
};

// Parses a whole script. On an error returns false and sets `error` to "line N: ...".
bool script_parse(const std::string& text, Script* script, std::string* error);
// Reads and parses a script file; the error names the file and line.
bool script_load(const char* path, Script* script, std::string* error);

// Key names: Esc Enter Space Backspace Tab LShift RShift LCtrl RCtrl LAlt RAlt Up Down Left
// Right Home End PgUp PgDn Ins Del KP+ KP-, F1..F12, letters, digits, Other (a key without a scan
// code of its own: code 0), or a scan code written as 0xNN. Returns the PC set-1 scan code, or -1
// for an unknown name. `ch` receives the character the key types (0: none).
int script_key_code(const std::string& name, uint8_t* ch);
// The key that types a character (for `type`), 0 when none.
uint8_t script_char_key(uint8_t ch);
