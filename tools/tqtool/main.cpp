// tqtool: the game's workshop tool. One subcommand per job; each lives in its own file
// and is listed once in the table below.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "tool.h"

// Each subcommand gets the arguments from its own name onward and returns the process status: 0 on
// success, 1 through tool_fail, 2 through tool_usage.
int archive_pack(int argc, char** argv);
int archive_list(int argc, char** argv);
int archive_extract(int argc, char** argv);
int data_make(int argc, char** argv);
int sheet_draw(int argc, char** argv);
int level_compile_cmd(int argc, char** argv);
int level_check_cmd(int argc, char** argv);
int level_preview_cmd(int argc, char** argv);
int music_compile_cmd(int argc, char** argv);
int render_music_cmd(int argc, char** argv);

namespace {

// One row of the dispatch table; `name` is matched exactly and case-sensitively against the first
// argument.
struct ToolCommand {
  const char* name;
  const char* args;  // shown in the usage text
  const char* what;
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's name
};

// The order of rows is the order usage lists them, and main takes the first row whose name
// matches.
const ToolCommand commands[] = {
    {"pack", "OUT.rhf FILE...", "store files in a new archive, named by their base names",
     archive_pack},
    {"list", "FILE.rhf", "print index, name, offset and size of every entry", archive_list},
    {"extract", "FILE.rhf DIR", "write every entry to DIR/NAME", archive_extract},
    {"data", "OUT.rhf FONT.ttf [--music DIR] [FILE...]",
     "make the game's archive: every generated entry (the archive font cut from FONT.ttf) "
     "and the FILEs",
     data_make},
    {"sheet", "FILE.rhf OUT.png",
     "draw every image of an archive with its name (small ones twice their size), and both "
     "fonts, on one picture",
     sheet_draw},
    {"level-compile", "IN.txt OUT.dat",
     "compile a level script from its text form into the form of LEVELS.DAT", level_compile_cmd},
    {"level-check", "IN.txt",
     "report every problem of every scene of a level script; status 1 when any is an error",
     level_check_cmd},
    {"level-preview", "IN.txt N OUT.png [GAME.rhf]",
     "draw scene N (1 = the first) as the game shows it at its start, panel and worm "
     "included; with the pictures of GAME.rhf (the tq.rhf beside tqtool if none is given)",
     level_preview_cmd},
    {"music-compile", "IN.txt OUT.NRM", "compile a song of assets/music into an NRM module",
     music_compile_cmd},
    {"render-music", "FILE.rhf NAME SECONDS OUT.wav",
     "render a song of an archive through the game's mixer at the loudest music volume "
     "(44,100 Hz 8-bit mono WAV)",
     render_music_cmd},
};

// Lists every row and returns 2, the status for wrong arguments.
int usage() {
  fprintf(stderr, "usage: tqtool COMMAND ARGS...\n");
  for (const ToolCommand& c : commands)
    fprintf(stderr, "  tqtool %s %s\n      %s\n", c.name, c.args, c.what);
  return 2;
}

}  // namespace

// Returns 1 so a subcommand can write `return tool_fail(...)`; the newline is added here, so
// formats should not end in one.
int tool_fail(const char* format, ...) {
  fprintf(stderr, "tqtool: ");
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  return 1;
}

// A name missing from the table falls back to the full listing, which still returns 2.
int tool_usage(const char* name) {
  for (const ToolCommand& c : commands) {
    if (strcmp(c.name, name) == 0) {
      fprintf(stderr, "usage: tqtool %s %s\n", c.name, c.args);
      return 2;
    }
  }
  return usage();
}

int main(int argc, char** argv) {
  // Runs before anything is printed, so every byte a subcommand writes goes out in binary mode.
  host_console_open();  // binary output: the same bytes as on Linux, not CR LF on Windows
  if (argc < 2) return usage();
  for (const ToolCommand& c : commands) {
    // The shift makes argv[0] the subcommand's name: "tqtool list a.rhf" runs archive_list with
    // argc 2 and argv {"list", "a.rhf"}, so tool_usage(argv[0]) finds its own row.
    if (strcmp(c.name, argv[1]) == 0) return c.run(argc - 1, argv + 1);
  }
  // An unknown command gets this message, then the full listing and status 2.
  fprintf(stderr, "tqtool: unknown command \"%s\"\n", argv[1]);
  return usage();
}
