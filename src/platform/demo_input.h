// A demo's input: every event the game was handed, stamped with the step of the idle
// function it was handed at, and the game's state digest every few steps. Recording keeps
// what the game takes; playing hands the game the recorded events at their steps instead
// of the player's (only a close of the window gets through: it stops the show), compares
// the digests, and ends the run at the recording's last step. The file around it is the
// program's (app/demo_file.h).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/host.h"

enum class DemoMode : uint8_t { Off, Record, Play };

struct DemoEvent {
  uint32_t step;  // host_virtual_time() when the game took it
  HostEvent event;
};

struct DemoInput {
  DemoMode mode = DemoMode::Off;
  std::vector<DemoEvent> events;  // recorded so far, or the ones to play
  size_t next = 0;                // playing: the first not handed out yet
  uint32_t checkpoint_every = 10;
  // The low 32 bits of the state digest at steps checkpoint_every, 2 * checkpoint_every...
  std::vector<uint32_t> checkpoints;
  uint32_t end_step = 0;          // playing: the step the recording ended at
  uint32_t first_difference = 0;  // playing: the first checkpoint step that differed (0: none)
  bool stopped = false;           // playing: the window was closed during the show
  uint64_t (*state_digest)() = nullptr;  // the game's state; installed by the program
};

extern DemoInput demo_input;

void demo_input_record(uint32_t checkpoint_every);
void demo_input_play(std::vector<DemoEvent> events, std::vector<uint32_t> checkpoints,
                     uint32_t checkpoint_every, uint32_t end_step);

// The host's side. An event the backend has for the game: recording notes it and returns
// true; playing returns true only for a close, which stops the show.
bool demo_input_pass(const HostEvent& event);
// Playing: the next recorded event due at this step, if any.
bool demo_input_next(HostEvent* event);
// After every step: the checkpoint, if one falls on this step.
void demo_input_step();
// Before every step: playing, the end of the show once the recording's last step has been
// played (the process ends there through host_exit).
void demo_input_before_step();
