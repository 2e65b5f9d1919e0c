/*
 * Holds the program's shared state and its resets.
 */
#include "analemma/program.h"

ProgramState Prog;
StartOptions StartWith;

void ResetProgram() { Prog = ProgramState{}; }

void ResetRunSwitches() {
    // Assigns only the base part; Prog's other fields stay.
    static_cast<RunSwitches&>(Prog) = RunSwitches{};
    Prog.DrawParts = StartWith.Parts;
    Prog.ShowMonths = StartWith.Months;
}
