// Reading a decimal number as the dialog and the command line accept it.
//
// The text is checked character by character here, so that only plain
// decimal numbers pass (no "nan", "inf", hexadecimal numbers or locale
// dependent forms); the value of the checked text is then converted with the
// C locale.
//
// Accepted: leading blanks, "+" or "-", digits with an optional "." and
// fraction digits (at least one digit before or after the point, so "5." and
// ".5" are numbers, "." is not), an optional exponent "E" or "e" with an
// optional sign and at least one digit, and nothing after it.
//
// A number whose magnitude lies beyond the extended range does not parse.
// Its error position is the position of the exponent letter, which is where
// the number becomes too large, or, when it has no exponent (a number of
// more than 4932 digits), position 1. Numbers too small to be told from 0
// are accepted as 0 (or as the nearest tiny value).

#include "text/parsereal.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

#if defined(_WIN32)
// mingw-w64's own strtold (correctly rounded to the 80-bit type); the
// Windows program never leaves the C locale it starts in.
long double ReadChecked(const char* number) { return std::strtold(number, nullptr); }
#else
// The C locale, created once: the conversion must not depend on the user's
// language settings (a German locale would expect a decimal comma).
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}
long double ReadChecked(const char* number) { return strtold_l(number, nullptr, CLocale()); }
#endif

}  // namespace

void ParseReal(const std::string& text, Real& value, int32_t& errorPos) {
    const size_t n = text.size();
    size_t i = 0;
    // Positions are 1-based: the character at index i has position i + 1.
    auto fail = [&](size_t index) { errorPos = int32_t(index + 1); };

    while (i < n && text[i] == ' ') ++i;
    const size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;

    size_t digits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) {
        // Nothing that makes a number yet: an empty text is wrong at its
        // first position, a text that stops too early one past its end.
        fail(n == 0 ? 0 : i);
        return;
    }

    size_t exponent = n;  // index of the exponent letter, if any
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        exponent = i;
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) {
            fail(i);
            return;
        }
    }
    if (i < n) {
        fail(i);
        return;
    }

    // The checked text is a plain decimal number; strtold reads all of it.
    const std::string number = text.substr(start);
    const Real result = ReadChecked(number.c_str());
    if (std::isinf(result)) {
        fail(exponent < n ? exponent : 0);
        return;
    }
    value = result;
    errorPos = 0;
}
