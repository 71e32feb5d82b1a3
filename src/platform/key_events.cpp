#include "platform/key_events.h"

#include "platform/host_internal.h"
#include "platform/key_usage.h"

KeyRole key_event(uint16_t usage, bool down, bool alt_held) {
  const uint8_t scan = key_usage_to_set1(usage);
  if (!down) {
    // Releases matter only for Shift; let them through even with Alt, so Shift never sticks.
    if (scan) host.pending.push_back({HostEventKind::KeyUp, scan});
    return KeyRole::Game;
  }
  if (alt_held && (usage == usage_return || usage == usage_kp_enter)) return KeyRole::Fullscreen;
  if (alt_held || usage == usage_lalt || usage == usage_ralt || usage == usage_f10)
    return KeyRole::System;
  if (usage == usage_f12) return KeyRole::Shot;
  // A key without a code of its own (a media key, a key of a foreign layout) still counts
  // as a key where the game waits for any key: it goes down as code 0, which nothing reads.
  host.pending.push_back({HostEventKind::KeyDown, scan});
  if (uint8_t ch = key_usage_control_char(usage)) host.pending.push_back({HostEventKind::Char, ch});
  return KeyRole::Game;
}
