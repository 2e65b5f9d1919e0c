// The drawings the page's address asks a start to begin with: called by the
// page before main() runs (?months=1).

#include "analemma/program.h"

extern "C" {

void AnalemmaStartWithMonths() { StartSwitches.Months = true; }

}  // extern "C"
