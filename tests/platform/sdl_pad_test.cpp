// The real gamepad path: the SDL backend running (on SDL's dummy video driver) while SDL's
// virtual joystick, mapped as a game controller, is plugged in, pressed, pulled out and
// plugged in again. What comes out is what the game's window procedure receives.
#include "platform/sdl/sdl_pad.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_internal.h"
#include "platform/pad_buttons.h"
#include "platform/sdl/sdl_backend.h"
#include "support/sdl_window.h"

namespace {

using Events = std::vector<std::pair<HostEventKind, int>>;
constexpr HostEventKind down = HostEventKind::PadDown;
constexpr HostEventKind up = HostEventKind::PadUp;

class SdlPad : public testing::Test {
 protected:
  void SetUp() override {
    // The dummy driver never gives its window the keyboard, and SDL, as the game wants it,
    // passes pads over while the window lacks it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(test_host::open_dummy_window(1)) << "the SDL backend on the dummy driver";
    events();  // the window's own events
    pads_before_ = sdl_pad_count();
  }
  void TearDown() override {
    for (int i = SDL_NumJoysticks() - 1; i >= 0; i--)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
    test_host::close_dummy_window();
  }

  // Every pad event the host hands out at the next step, in order; other events are passed
  // over.
  static Events events() {
    Events out;
    HostEvent e;
    host_idle();
    while (host_next_event(&e))
      if (e.kind == down || e.kind == up) out.push_back({e.kind, e.code});
    return out;
  }

  // Plugs in a virtual pad with every button and axis of a game controller; returns the
  // handle its buttons and axes are moved with.
  SDL_Joystick* plug_in() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "tq test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    if (index < 0) return nullptr;
    EXPECT_TRUE(SDL_IsGameController(index)) << "the virtual pad has a controller mapping";
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    opened_.push_back(j);
    return j;
  }
  void pull_out(SDL_Joystick* j) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    for (int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  // The virtual button or axis behind the controller's own, as SDL's mapping binds it.
  static int bound_button(SDL_Joystick* j, SDL_GameControllerButton b) {
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(j));
    if (!c) return -1;
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(c, b);
    return bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON ? bind.value.button : -1;
  }
  static int bound_axis(SDL_Joystick* j, SDL_GameControllerAxis a) {
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(j));
    if (!c) return -1;
    const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForAxis(c, a);
    return bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS ? bind.value.axis : -1;
  }
  static Events press(SDL_Joystick* j, SDL_GameControllerButton b, bool pressed) {
    const int button = bound_button(j, b);
    EXPECT_GE(button, 0) << SDL_GameControllerGetStringForButton(b);
    SDL_JoystickSetVirtualButton(j, button, pressed ? SDL_PRESSED : SDL_RELEASED);
    return events();
  }
  static Events move(SDL_Joystick* j, SDL_GameControllerAxis a, int value) {
    const int axis = bound_axis(j, a);
    EXPECT_GE(axis, 0) << SDL_GameControllerGetStringForAxis(a);
    SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(value));
    return events();
  }

  int pads_before_ = 0;
  std::vector<SDL_Joystick*> opened_;
};

TEST_F(SdlPad, EveryButtonOfOursHasItsSdlName) {
  for (int b = 0; b < pad_button_count; b++)
    EXPECT_NE(SDL_GameControllerGetButtonFromString(pad_button_names[b]),
              SDL_CONTROLLER_BUTTON_INVALID)
        << pad_button_names[b];
}

TEST_F(SdlPad, EachButtonGoesDownAndUpAsItsOwn) {
  SDL_Joystick* j = plug_in();
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(events(), Events{}) << "a pad arriving is no button";
  EXPECT_EQ(sdl_pad_count(), pads_before_ + 1);
  for (int b = 0; b < pad_button_count; b++) {
    SCOPED_TRACE(pad_button_names[b]);
    const auto sdl_button = SDL_GameControllerGetButtonFromString(pad_button_names[b]);
    EXPECT_EQ(press(j, sdl_button, true), (Events{{down, b}}));
    EXPECT_EQ(press(j, sdl_button, false), (Events{{up, b}}));
  }
  // Buttons the game has no use for say nothing.
  for (auto other : {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK,
                     SDL_CONTROLLER_BUTTON_RIGHTSTICK}) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(other));
    EXPECT_EQ(press(j, other, true), Events{});
    EXPECT_EQ(press(j, other, false), Events{});
  }
}

TEST_F(SdlPad, TheLeftStickIsTheDpadWithADeadZoneAndHysteresis) {
  SDL_Joystick* j = plug_in();
  ASSERT_NE(j, nullptr);
  events();
  struct Case {
    SDL_GameControllerAxis axis;
    int value;
    Events out;
  } cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 3000, {}},  // a drifting stick steers nothing
      {SDL_CONTROLLER_AXIS_LEFTX, -9000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 16000, {}},  // not yet beyond the press mark
      {SDL_CONTROLLER_AXIS_LEFTX, 16001, {{down, pad_dpad_right}}},
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, {}},  // held: one press, no stream
      {SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},  // back inside the press mark: still held
      {SDL_CONTROLLER_AXIS_LEFTX, 8000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 7999, {{up, pad_dpad_right}}},
      {SDL_CONTROLLER_AXIS_LEFTX, 15000, {}},  // the press mark again, not the release's
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, {{down, pad_dpad_left}}},
      // Flicked across: the one side lets go before the other presses.
      {SDL_CONTROLLER_AXIS_LEFTX, 20000, {{up, pad_dpad_left}, {down, pad_dpad_right}}},
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, {{down, pad_dpad_up}}},  // a diagonal holds both
      {SDL_CONTROLLER_AXIS_LEFTX, 0, {{up, pad_dpad_right}}},
      {SDL_CONTROLLER_AXIS_LEFTY, 20000, {{up, pad_dpad_up}, {down, pad_dpad_down}}},
      {SDL_CONTROLLER_AXIS_LEFTY, -5000, {{up, pad_dpad_down}}},
      // The other stick and the triggers steer nothing.
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
      {SDL_CONTROLLER_AXIS_RIGHTY, -32768, {}},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GameControllerGetStringForAxis(c.axis)) + " " +
                 std::to_string(c.value));
    EXPECT_EQ(move(j, c.axis, c.value), c.out);
  }
}

TEST_F(SdlPad, ADirectionHeldByTheDpadAndTheStickIsOnePress) {
  SDL_Joystick* j = plug_in();
  ASSERT_NE(j, nullptr);
  events();
  EXPECT_EQ(press(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), (Events{{down, pad_dpad_left}}));
  EXPECT_EQ(move(j, SDL_CONTROLLER_AXIS_LEFTX, -30000), Events{});
  EXPECT_EQ(press(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), Events{}) << "the stick holds it";
  EXPECT_EQ(move(j, SDL_CONTROLLER_AXIS_LEFTX, 0), (Events{{up, pad_dpad_left}}));
}

TEST_F(SdlPad, PadsComeAndGoAtAnyTimeAndAnyOfThemPlays) {
  SDL_Joystick* first = plug_in();
  ASSERT_NE(first, nullptr);
  events();
  // Pulled out with the boost held: the boost lets go, so it never sticks.
  EXPECT_EQ(press(first, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
            (Events{{down, pad_right_shoulder}}));
  EXPECT_EQ(move(first, SDL_CONTROLLER_AXIS_LEFTY, 32767), (Events{{down, pad_dpad_down}}));
  pull_out(first);
  const Events gone = events();
  EXPECT_EQ(gone.size(), 2u);
  for (auto e : {std::pair{up, int{pad_right_shoulder}}, std::pair{up, int{pad_dpad_down}}})
    EXPECT_NE(std::find(gone.begin(), gone.end(), e), gone.end()) << e.second;
  EXPECT_EQ(sdl_pad_count(), pads_before_);

  // Plugged in again, and a second one beside it: both play.
  SDL_Joystick* again = plug_in();
  ASSERT_NE(again, nullptr);
  SDL_Joystick* second = plug_in();
  ASSERT_NE(second, nullptr);
  events();
  EXPECT_EQ(sdl_pad_count(), pads_before_ + 2);
  EXPECT_EQ(press(again, SDL_CONTROLLER_BUTTON_A, true), (Events{{down, pad_a}}));
  EXPECT_EQ(press(second, SDL_CONTROLLER_BUTTON_START, true), (Events{{down, pad_start}}));
  EXPECT_EQ(press(second, SDL_CONTROLLER_BUTTON_START, false), (Events{{up, pad_start}}));
  EXPECT_EQ(press(again, SDL_CONTROLLER_BUTTON_A, false), (Events{{up, pad_a}}));
  pull_out(second);
  EXPECT_EQ(events(), Events{}) << "nothing was held";
  EXPECT_EQ(sdl_pad_count(), pads_before_ + 1);
  EXPECT_EQ(press(again, SDL_CONTROLLER_BUTTON_B, true), (Events{{down, pad_b}}));
}

}  // namespace
