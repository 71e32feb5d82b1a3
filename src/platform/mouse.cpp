// The mouse, for the level editor: the game itself never takes it. Every backend hands the
// pointer's events through host_mouse_event, which keeps one set of rules for all of them.
#include <algorithm>

#include "platform/host_internal.h"

namespace {

bool is_mouse(const HostEvent& event) {
  return host_event_is_mouse(event.kind);
}

}  // namespace

void host_take_mouse(bool take) {
  host.mouse_taken = take;
  host.mouse_held = 0;
  if (!take) {
    std::erase_if(host.pending, is_mouse);
    std::erase_if(host.due, is_mouse);
  }
  if (host.initialised) host_backend()->take_mouse(take);
}

bool host_mouse_event(HostEventKind kind, uint8_t button, int x, int y, HostEvent* event) {
  if (!host.mouse_taken) return false;
  const bool inside = x >= 0 && x < display_width && y >= 0 && y < display_height;
  *event = {kind, 0, static_cast<int16_t>(std::clamp(x, 0, display_width - 1)),
            static_cast<int16_t>(std::clamp(y, 0, display_height - 1))};
  switch (kind) {
    case HostEventKind::MouseMove: event->code = host.mouse_held; return true;
    case HostEventKind::MouseDown:
      if (!inside || (button != mouse_left && button != mouse_right)) return false;
      host.mouse_held |= button;
      event->code = button;
      return true;
    case HostEventKind::MouseUp:
      if (button != mouse_left && button != mouse_right) return false;
      if (!(host.mouse_held & button)) return false;
      host.mouse_held &= static_cast<uint8_t>(~button);
      event->code = button;
      return true;
    default: return false;
  }
}
