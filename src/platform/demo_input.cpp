#include "platform/demo_input.h"

#include <utility>

DemoInput demo_input;

namespace {

void demo_input_reset(DemoMode mode, uint32_t checkpoint_every) {
  uint64_t (*digest)() = demo_input.state_digest;
  demo_input = DemoInput{};
  demo_input.mode = mode;
  demo_input.checkpoint_every = checkpoint_every ? checkpoint_every : 10;
  demo_input.state_digest = digest;
}

}  // namespace

void demo_input_record(uint32_t checkpoint_every) {
  demo_input_reset(DemoMode::Record, checkpoint_every);
}

void demo_input_play(std::vector<DemoEvent> events, std::vector<uint32_t> checkpoints,
                     uint32_t checkpoint_every, uint32_t end_step) {
  demo_input_reset(DemoMode::Play, checkpoint_every);
  demo_input.events = std::move(events);
  demo_input.checkpoints = std::move(checkpoints);
  demo_input.end_step = end_step;
}

bool demo_input_pass(const HostEvent& event) {
  switch (demo_input.mode) {
    case DemoMode::Off: return true;
    case DemoMode::Record:
      // The game never reads the mouse (only the editor takes it), and a demo keeps the
      // game's input alone: the mouse's events go by unrecorded, and a demo file has no
      // room for them.
      if (!host_event_is_mouse(event.kind))
        demo_input.events.push_back({host_virtual_time(), event});
      return true;
    case DemoMode::Play:
      if (event.kind != HostEventKind::Close) return false;
      demo_input.stopped = true;
      return true;
  }
  return true;
}

bool demo_input_next(HostEvent* event) {
  if (demo_input.mode != DemoMode::Play || demo_input.next >= demo_input.events.size())
    return false;
  const DemoEvent& e = demo_input.events[demo_input.next];
  if (e.step > host_virtual_time()) return false;
  demo_input.next++;
  *event = e.event;
  return true;
}

void demo_input_step() {
  if (demo_input.mode == DemoMode::Off) return;
  const uint32_t step = host_virtual_time();
  if (step % demo_input.checkpoint_every == 0 && demo_input.state_digest) {
    const uint32_t digest = static_cast<uint32_t>(demo_input.state_digest());
    if (demo_input.mode == DemoMode::Record) {
      demo_input.checkpoints.push_back(digest);
    } else {
      const size_t i = step / demo_input.checkpoint_every - 1;
      if (demo_input.first_difference == 0 && i < demo_input.checkpoints.size() &&
          demo_input.checkpoints[i] != digest)
        demo_input.first_difference = step;
    }
  }
}

void demo_input_before_step() {
  // The recording ended within this step or at its end; a show that has not ended by itself
  // by now ends where it did.
  if (demo_input.mode == DemoMode::Play && host_virtual_time() >= demo_input.end_step) host_exit(0);
}
