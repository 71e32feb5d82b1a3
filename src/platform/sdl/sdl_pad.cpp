#include "platform/sdl/sdl_pad.h"

#include <cstdio>

#include "platform/host_internal.h"
#include "platform/pad_buttons.h"

namespace {

// More pads than anyone holds at once; a further one is left closed.
constexpr int max_pads = 8;

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  uint16_t buttons = 0;  // our buttons held on the pad itself, a bit each
  uint16_t stick = 0;    // the d-pad directions the left stick holds, as button bits
};

struct PadState {
  bool started = false;
  int sdl_button[pad_button_count] = {};  // SDL's button for each of ours
  Pad pads[max_pads];
};

PadState pad;

constexpr uint16_t bit(int button) {
  return static_cast<uint16_t>(1u << button);
}

Pad* find(SDL_JoystickID id) {
  for (Pad& p : pad.pads)
    if (p.controller && p.id == id) return &p;
  return nullptr;
}

// The pad's buttons and stick change to the given masks: a press for every button held
// now and not before, a release for every one let go. A direction that the d-pad and the
// stick both hold is one press, released when neither holds it. Releases go first, so a
// stick flicked across from one side to the other lets go before it presses.
void change(Pad& p, uint16_t buttons, uint16_t stick) {
  const uint16_t before = p.buttons | p.stick;
  p.buttons = buttons;
  p.stick = stick;
  const uint16_t after = p.buttons | p.stick;
  for (int b = 0; b < pad_button_count; b++)
    if ((before & ~after) & bit(b))
      host.pending.push_back({HostEventKind::PadUp, static_cast<uint8_t>(b)});
  for (int b = 0; b < pad_button_count; b++)
    if ((after & ~before) & bit(b))
      host.pending.push_back({HostEventKind::PadDown, static_cast<uint8_t>(b)});
}

// Whether a stick direction is held after the axis moved to `push` (the axis value with
// its sign turned so that the direction's way is positive), given whether it was held.
bool stick_held(bool was_held, int push) {
  return was_held ? push >= stick_release : push > stick_press;
}

// One axis of the left stick moved: its two directions, negative and positive side.
uint16_t stick_axis(uint16_t stick, int value, int negative, int positive) {
  const bool neg = stick_held(stick & bit(negative), -value);
  const bool pos = stick_held(stick & bit(positive), value);
  stick = static_cast<uint16_t>(stick & ~(bit(negative) | bit(positive)));
  return static_cast<uint16_t>(stick | (neg ? bit(negative) : 0) | (pos ? bit(positive) : 0));
}

void arrived(int device_index) {
  if (!SDL_IsGameController(device_index)) return;
  // At start-up the pads already plugged in arrive as events too: never open one twice.
  if (find(SDL_JoystickGetDeviceInstanceID(device_index))) return;
  for (Pad& p : pad.pads) {
    if (p.controller) continue;
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
      std::fprintf(stderr, "tq: cannot open the gamepad: %s\n", SDL_GetError());
      return;
    }
    p = Pad{c, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)), 0, 0};
    return;
  }
}

// A pad pulled out with a button held lets go of it first, so the speed boost never
// sticks.
void left(SDL_JoystickID id) {
  Pad* p = find(id);
  if (!p) return;
  change(*p, 0, 0);
  SDL_GameControllerClose(p->controller);
  *p = Pad{};
}

void button(SDL_JoystickID id, int sdl_button, bool down) {
  Pad* p = find(id);
  if (!p) return;
  for (int b = 0; b < pad_button_count; b++) {
    if (pad.sdl_button[b] != sdl_button) continue;
    change(*p, static_cast<uint16_t>(down ? p->buttons | bit(b) : p->buttons & ~bit(b)), p->stick);
    return;
  }
}

void axis(SDL_JoystickID id, int which, int value) {
  Pad* p = find(id);
  if (!p) return;
  if (which == SDL_CONTROLLER_AXIS_LEFTX)
    change(*p, p->buttons, stick_axis(p->stick, value, pad_dpad_left, pad_dpad_right));
  else if (which == SDL_CONTROLLER_AXIS_LEFTY)  // down is positive
    change(*p, p->buttons, stick_axis(p->stick, value, pad_dpad_up, pad_dpad_down));
}

}  // namespace

bool sdl_pad_init() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "tq: no gamepads: %s\n", SDL_GetError());
    return false;
  }
  for (int b = 0; b < pad_button_count; b++)
    pad.sdl_button[b] = SDL_GameControllerGetButtonFromString(pad_button_names[b]);
  pad.started = true;
  return true;
}

bool sdl_pad_event(const SDL_Event& e) {
  if (!pad.started) return false;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: arrived(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: left(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      button(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION: axis(e.caxis.which, e.caxis.axis, e.caxis.value); return true;
    default: return false;
  }
}

void sdl_pad_done() {
  if (!pad.started) return;
  for (Pad& p : pad.pads) {
    if (p.controller) SDL_GameControllerClose(p.controller);
    p = Pad{};
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pad.started = false;
}

int sdl_pad_count() {
  int n = 0;
  for (const Pad& p : pad.pads)
    if (p.controller) n++;
  return n;
}
