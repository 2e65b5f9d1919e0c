#include "analemma/program.h"

ProgramState Prog;
StartOptions StartWith;

void ResetProgram() { Prog = ProgramState{}; }
