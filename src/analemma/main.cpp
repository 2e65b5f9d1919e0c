// The program's entry: without arguments the window program, with arguments
// the command line (the year as a table, help, version).

#include "analemma/program.h"
#include "analemma/table.h"

int main(int argc, char** argv) {
    if (argc > 1) return RunCommandLine(argc, argv);
    return ProgramStart(argc, argv);
}
