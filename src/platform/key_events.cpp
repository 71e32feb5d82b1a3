#include "platform/key_events.h"

#include "platform/host_internal.h"
#include "platform/key_usage.h"
#include "platform/scan_codes.h"

KeyRole key_role(uint8_t scan, bool down, bool alt_held) {
  if (!down) return KeyRole::Game;
  if (alt_held && scan == scan_enter) return KeyRole::Fullscreen;
  if (alt_held || scan == scan_alt || scan == scan_f10) return KeyRole::System;
  if (scan == scan_f12) return KeyRole::Shot;
  return KeyRole::Game;
}

KeyRole key_event(uint16_t usage, bool down, bool alt_held) {
  const uint8_t scan = key_usage_to_set1(usage);
  const KeyRole role = key_role(scan, down, alt_held);
  if (role != KeyRole::Game) return role;
  if (!down) {
    if (scan) host.pending.push_back({HostEventKind::KeyUp, scan});
    return role;
  }
  // A key without a code of its own (a media key, a key of a foreign layout) still counts
  // as a key where the game waits for any key: it goes down as code 0, which nothing reads.
  host.pending.push_back({HostEventKind::KeyDown, scan});
  if (uint8_t ch = key_usage_control_char(usage)) host.pending.push_back({HostEventKind::Char, ch});
  return role;
}
