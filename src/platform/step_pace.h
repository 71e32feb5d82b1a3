// The pace of the idle function's steps in real play: how many steps a call takes once the
// step it waited for is due, and when the next one is due. Kept apart from the backend so
// the rule is one piece of arithmetic, tested on its own.
#pragma once
#include <chrono>
#include <cstdint>

struct StepPace {
  uint32_t steps;                             // steps this call takes
  std::chrono::steady_clock::time_point due;  // when the next step is due
};

// At NOW the step due at DUE has come (NOW >= DUE). One step is taken, or with TOGETHER
// (a settled wait for a key) every step due by now, a hundred at most. A game behind by
// more than ten periods goes on from now: the time it lost is not made up. A game less
// behind finds its next steps due at once, and so catches up one tick a call.
inline StepPace step_pace(std::chrono::steady_clock::time_point now,
                          std::chrono::steady_clock::time_point due,
                          std::chrono::steady_clock::duration period, bool together) {
  uint32_t steps = 1;
  if (together) steps += static_cast<uint32_t>((now - due) / period);
  if (steps > 100) steps = 100;
  due += steps * period;
  if (now - due > 10 * period) due = now;
  return {steps, due};
}
