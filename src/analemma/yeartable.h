// The year's numbers as a CSV table: what a program start with the given
// answers computes, and the 123 steps of one pass of the year. The command
// line prints it (`analemma --table`), the page offers it as a download.
// Pure computation, no Qt.
#pragma once

#include <string>

#include "analemma/observer.h"
#include "analemma/year.h"
#include "maths/maths.h"

// The table's two forms with the same values:
// - Machine: comma-separated, decimal points, the column names below, the
//   same bytes in every locale and language.
// - Spreadsheet: for a spreadsheet in the reader's language: UTF-8 with a
//   byte-order mark, the language's separator and decimal mark (German: ";"
//   and ","; English: "," and "."), the column titles in the language.
// Cells without a value stay empty: in step 0 the daily motions and the
// true solar day's deviation, which need the step before.
enum class YearTableForm { Machine, Spreadsheet };


// The table's text, a header line and one line per step. The daily motions
// are taken from the rows' longitudes and right ascensions, across 0°/360°
// the short way round, the true solar day's deviation from the rows'
// equations of time, across a whole day's jump. The last three columns are
// the Sun's noon altitude, sunrise and sunset (hours of local mean time) at
// the latitude (degrees).
std::string YearTableText(const YearRow (&rows)[StepsPerPass],
                          YearTableForm form = YearTableForm::Machine,
                          Real latitude = DefaultLatitude);

// The table of a start with these inputs (ComputeYearRows). Reads and
// changes no module state. Raises FloatError where the model fails.
std::string ComputeYearTable(const YearInputs& inputs,
                             YearTableForm form = YearTableForm::Machine);
