// The year's numbers as a CSV table: what a program start with the given
// answers computes, and the 123 steps of one pass of the year. The command
// line prints it (`analemma --table`), the page offers it as a download.
// Pure computation, no Qt.
#pragma once

#include <string>

#include "analemma/year.h"
#include "maths/maths.h"

// The table's text, a header line and one line per step.
std::string YearTableText(const YearRow (&rows)[StepsPerPass]);

// The table of a start with these answers (changeOrbit false: the orbit as
// it is, the factors and the shift unused). Leaves the Sun model and the
// year in the state such a start leaves them. Raises FloatError where the
// model fails.
std::string ComputeYearTable(bool changeOrbit, Real obliquityFactor, Real eccentricityFactor,
                             Real perihelionShiftDays);
