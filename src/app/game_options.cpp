/*
 * Reads the game's own options out of one command line string, and builds such a string from
 * separate arguments. cmdline_join quotes arguments so that the word reader used by cmdline_read
 * gives each one back whole.
 */
#include "app/game_options.h"

#include <cstdio>
#include <cstring>

#include "shell/log.h"
#include "shell/process.h"
#include "shell/words.h"

void cmdline_read(const char* line) {
  TokenReader words;
  words.p = line;
  while (next_token(&words)) {
    if (words.token[0] != '-') continue;
    const char* option = words.token + 1;
    if (std::strcmp(option, "file") == 0) {
      // "-file" with nothing after it names no file and is passed over.
      if (!next_token(&words)) break;
      // snprintf cuts a name longer than the buffer instead of writing past it.
      std::snprintf(proc.ext_level_file, sizeof proc.ext_level_file, "%s", words.token);
      char note[token_capacity + 40];
      std::snprintf(note, sizeof note, "* using external file: %s\n", proc.ext_level_file);
      log_print(note);
      // A counter rather than a flag: each repeat adds one.
      proc.ext_file_count++;
    } else if (std::strcmp(option, "nosound") == 0) {
      log_print("* sound is disabled\n");
      proc.sound_off++;
    }
  }
}

std::string cmdline_join(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    // An empty argument is quoted too, so it survives the join. Commas count as separators:
    // {"-file", "a b"} gives -file "a b".
    bool quote = a.empty() || a.find_first_of(" \t,\r\n") != std::string::npos;
    if (quote) {
      line += '"';
      line += a;
      line += '"';
    } else {
      line += a;
    }
  }
  return line;
}
