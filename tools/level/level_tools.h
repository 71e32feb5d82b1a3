// The level author's tools: the compiled form written from the scene table, and the checks
// a scene must pass before it goes into the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Scene;

// The scenes of the level state (the help scene excluded) in the compiled form of
// LEVELS.DAT, ending with the end code. Reading it back with level_parse_compiled gives the
// same scene table.
std::vector<uint8_t> level_compile();

struct LevelProblem {
  int scene;   // 1 = the first scene
  bool error;  // false: a warning only
  std::string text;
};

// Everything about one scene a level author must know: the projection leaving the screen or
// reaching under the status panel, a start outside its plane, teleports without a
// destination, planes that cannot be reached, planes listed front to back where they
// overlap, too many objects, an unknown song.
void level_check_scene(const Scene& scene, int number, std::vector<LevelProblem>* out);

// The songs a scene may name.
bool level_known_music(const char* name);
