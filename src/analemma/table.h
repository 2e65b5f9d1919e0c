// The program's command line: `analemma --table [...]` prints the year's
// numbers as CSV without opening a window; --help and --version; the options
// of a prepared lesson start the window program with them.
#pragma once

// Handles a command line with at least one argument and returns the exit
// status: 0 on success, 1 when the Sun model fails, 2 for a bad command line;
// for a prepared lesson the window program's.
int RunCommandLine(int argc, char** argv);
