// ParseReal on any bytes, checked against a recogniser of its own: a text
// the recogniser accepts must parse to the value strtold gives in the C
// locale (or, when that is beyond the range, fail at the exponent letter or
// at position 1); a text it rejects must fail at the position of the first
// character the recogniser cannot take (one past the end when the text ends
// too early). A failed parse leaves the value alone.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "text/parsereal.h"

namespace {

// The grammar as a finite automaton: blanks, sign, integer digits, point,
// fraction digits, exponent letter, exponent sign, exponent digits.
enum class State { Blanks, Sign, Integer, Point, Fraction, Letter, ExponentSign, Exponent, Stuck };

bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

State Next(State s, unsigned char c, bool& mantissaDigits) {
    const bool sign = c == '+' || c == '-';
    const bool letter = c == 'e' || c == 'E';
    switch (s) {
    case State::Blanks:
        if (c == ' ') return State::Blanks;
        if (sign) return State::Sign;
        [[fallthrough]];
    case State::Sign:
        if (Digit(c)) return mantissaDigits = true, State::Integer;
        if (c == '.') return State::Point;
        return State::Stuck;
    case State::Integer:
        if (Digit(c)) return State::Integer;
        if (c == '.') return State::Point;
        if (letter) return State::Letter;
        return State::Stuck;
    case State::Point:
    case State::Fraction:
        if (Digit(c)) return mantissaDigits = true, State::Fraction;
        if (letter && mantissaDigits) return State::Letter;
        return State::Stuck;
    case State::Letter:
        if (sign) return State::ExponentSign;
        [[fallthrough]];
    case State::ExponentSign:
    case State::Exponent:
        if (Digit(c)) return State::Exponent;
        return State::Stuck;
    case State::Stuck: break;
    }
    return State::Stuck;
}

struct Verdict {
    bool accepted = false;
    size_t firstBad = 0;  // 1-based position of the first bad character
    size_t letter = 0;    // 1-based position of the exponent letter, 0 if none
    size_t start = 0;     // index of the first character after the blanks
};

Verdict Recognise(const std::string& text) {
    Verdict v;
    State s = State::Blanks;
    bool mantissaDigits = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const State before = s;
        s = Next(s, static_cast<unsigned char>(text[i]), mantissaDigits);
        if (s == State::Stuck) {
            v.firstBad = i + 1;
            return v;
        }
        if (before == State::Blanks && s != State::Blanks) v.start = i;
        if (s == State::Letter) v.letter = i + 1;
    }
    const bool final = s == State::Integer || (s == State::Point && mantissaDigits) ||
                       s == State::Fraction || s == State::Exponent;
    v.accepted = final;
    if (!final) v.firstBad = text.size() + 1;
    return v;
}

[[noreturn]] void Fail(const std::string& text, const char* what, long long expected, long long got) {
    std::fprintf(stderr, "ParseReal disagrees (%s): expected %lld, got %lld, text of %zu bytes:\n",
                 what, expected, got, text.size());
    for (unsigned char c : text) std::fprintf(stderr, "%02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

bool SameReal(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;  // the 80 bits of value, sign of zero included
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Verdict v = Recognise(text);

    constexpr long double Untouched = 271828.0L;  // no plausible result of a parse
    long double value = Untouched;
    int32_t errorPos = -1;
    ParseReal(text, value, errorPos);

    if (!v.accepted) {
        if (errorPos != int32_t(v.firstBad)) Fail(text, "error position", v.firstBad, errorPos);
        if (!SameReal(value, Untouched)) Fail(text, "value changed on failure", 0, 1);
        return 0;
    }

    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const std::string number = text.substr(v.start);
    char* end = nullptr;
    const long double expected = strtold_l(number.c_str(), &end, c);
    if (size_t(end - number.c_str()) != number.size())
        Fail(text, "strtold stopped early (recogniser too lax)", number.size(),
             end - number.c_str());
    if (std::isinf(expected)) {
        const long long where = v.letter ? v.letter : 1;
        if (errorPos != where) Fail(text, "out-of-range position", where, errorPos);
        if (!SameReal(value, Untouched)) Fail(text, "value changed on failure", 0, 1);
        return 0;
    }
    if (errorPos != 0) Fail(text, "rejected a number", 0, errorPos);
    if (!SameReal(value, expected)) Fail(text, "value", 0, 1);
    return 0;
}
