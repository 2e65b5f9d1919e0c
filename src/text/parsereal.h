// Reading a decimal number as the dialog and the command line accept it.
#pragma once

#include <string>

#include "maths/maths.h"

// Optional leading blanks, an optional sign, digits with an optional "." and
// fraction digits, an optional exponent (E or e, optional sign, at least one
// digit), and nothing after it. errorPos is 0 on success, otherwise the
// 1-based position of the first character that does not fit (one past the
// end when the text ends too early, 1 for an empty text). A number beyond the
// extended range does not parse: its error position is that of the exponent
// letter, or 1 when it has none. A comma is not a decimal point here; the
// callers turn commas into points first. value is changed only on success.
void ParseReal(const std::string& text, Real& value, int32_t& errorPos);
