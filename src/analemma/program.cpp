#include "analemma/program.h"

ProgramState Prog;

void ResetProgram() { Prog = ProgramState{}; }

StartSwitchesState StartSwitches;
