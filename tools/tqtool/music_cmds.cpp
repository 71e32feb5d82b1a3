// tqtool music-compile and render-music: the composer's side of the game's music. Songs
// are compiled exactly as `tqtool data` compiles them, and rendered through the game's
// own mixer and player.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../music/render.h"
#include "../music/song.h"
#include "platform/headless/wav_writer.h"
#include "tool.h"

int music_compile_cmd(int argc, char** argv) {
  if (argc != 3) return tool_usage(argv[0]);
  std::vector<uint8_t> module;
  std::string error;
  if (!song_compile_file(argv[1], &module, &error)) return tool_fail("%s", error.c_str());
  FILE* f = fopen(argv[2], "wb");
  if (!f) return tool_fail("%s: cannot be written", argv[2]);
  bool ok = fwrite(module.data(), 1, module.size(), f) == module.size();
  if (fclose(f) != 0 || !ok) return tool_fail("%s: cannot be written", argv[2]);
  return 0;
}

int render_music_cmd(int argc, char** argv) {
  if (argc != 5) return tool_usage(argv[0]);
  char* end = nullptr;
  double seconds = strtod(argv[3], &end);
  if (end == argv[3] || *end || !(seconds > 0 && seconds <= 3600))
    return tool_fail("%s: SECONDS must be a number from 0 to 3600", argv[3]);
  MusicRender render;
  std::string error;
  // The loudest the sound setup allows: what does not clip here never clips in the game.
  if (!music_render(argv[1], argv[2], seconds, 64, &render, &error))
    return tool_fail("%s", error.c_str());
  WavWriter wav;
  if (!wav_open(&wav, argv[4], 44100)) return tool_fail("%s: cannot be written", argv[4]);
  wav_write(&wav, render.samples.data(), static_cast<uint32_t>(render.samples.size()));
  if (!wav_close(&wav)) return tool_fail("%s: cannot be written", argv[4]);
  if (render.loop_seconds >= 0)
    printf("%s: the order list starts over at %.2f s\n", argv[2], render.loop_seconds);
  else
    printf("%s: the order list does not start over within %.2f s\n", argv[2], seconds);
  return 0;
}
