// A level author's run of one small scene: the real binary started with -warp 1 and a level
// script of one floor of 8 by 3 cells, whose brief reads "EIGHT CELLS TO THE WALL". The worm
// starts in its corner heading right and runs into the far edge, which leads nowhere, seven
// steps later.
#pragma once
#include <fstream>
#include <string>

#include "support/game_run.h"

namespace test_run {

class FloorRun : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    std::ofstream(dir_ / "levels.txt") << "scene\n"
                                          "name \"FLOOR\"\n"
                                          "brief \"EIGHT CELLS TO THE WALL\"\n"
                                          "time 100\n"
                                          "charges 3\n"
                                          "plane xz 0 0 0 8 3\n"
                                          "start 0 0 1\n";
  }
  static constexpr const char* warp_options = "-seed 7 -warp 1 -file levels.txt";
  int warp(const std::string& script) { return run(warp_options, script); }
};

}  // namespace test_run
