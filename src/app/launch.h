// The program: what main does, open to tools that run the game with something of their
// own installed first (a robot player's step hook, say).
#pragma once

// Takes the command line, starts the host and runs the game, which ends the process.
// Returns only when the game never started: the exit status (a bad option, --help, ...).
int tq_main(int argc, char** argv);
