// Any bytes as a headless script (a file players write to drive the game): parsing must not
// crash, and an accepted script must hold its actions in time order, end with the window's
// close, and carry only codes its commands can make.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless/script.h"
#include "platform/pad_buttons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Script script;
  std::string error;
  if (!script_parse(text, &script, &error)) {
    if (error.compare(0, 5, "line ") != 0) {
      std::fprintf(stderr, "script_fuzz: an error without its line: %s\n", error.c_str());
      std::abort();
    }
    return 0;
  }
  if (script.actions.empty() || script.actions.back().event.kind != HostEventKind::Close ||
      !script.actions.back().shot.empty()) {
    std::fprintf(stderr, "script_fuzz: an accepted script does not end with a close\n");
    std::abort();
  }
  for (size_t i = 0; i < script.actions.size(); i++) {
    const ScriptAction& a = script.actions[i];
    if (i > 0 && a.time < script.actions[i - 1].time) {
      std::fprintf(stderr, "script_fuzz: action %zu goes back in time\n", i);
      std::abort();
    }
    const bool pad = a.shot.empty() && (a.event.kind == HostEventKind::PadDown ||
                                        a.event.kind == HostEventKind::PadUp);
    if (pad && a.event.code >= pad_button_count) {
      std::fprintf(stderr, "script_fuzz: pad button %u does not exist\n", a.event.code);
      std::abort();
    }
    const bool flag = a.shot.empty() && (a.event.kind == HostEventKind::Activate ||
                                         a.event.kind == HostEventKind::Focus);
    if (flag && a.event.code > 1) {
      std::fprintf(stderr, "script_fuzz: a window state of %u\n", a.event.code);
      std::abort();
    }
  }
  return 0;
}
