// The checks a level author's scene must pass before it goes into the game: what
// `tqtool level-check` reports. They are the game's own, built on its world code.
#pragma once
#include <string>
#include <vector>

struct Scene;

struct LevelProblem {
  int scene;   // 1 = the first scene
  bool error;  // false: a warning only
  std::string text;
  int plane;  // the plane it is about (0 = the first), or -1
};

// Everything about one scene a level author must know: the projection leaving the screen or
// reaching under the status panel, a start outside its plane, teleports without a
// destination, planes that cannot be reached, planes listed front to back where they
// overlap, too many objects, an unknown song.
void level_check_scene(const Scene& scene, int number, std::vector<LevelProblem>* out);

// The songs a scene may name.
constexpr int level_song_count = 10;
extern const char* const level_songs[level_song_count];
bool level_known_music(const char* name);
