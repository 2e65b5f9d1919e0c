// The program's entry: without arguments the window program, with arguments
// the command line (the year as a table, help, version).

#include <cstdio>

#include "analemma/table.h"

namespace {

// ---- The window program ---------------------------------------------------
// Not built in yet: says so and ends.
int RunWindowProgram(int /*argc*/, char** /*argv*/) {
    std::fputs("analemma: Das Fensterprogramm ist noch nicht eingebaut; "
               "die Jahrestabelle gibt es mit --table.\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return RunCommandLine(argc, argv);
    return RunWindowProgram(argc, argv);
}
