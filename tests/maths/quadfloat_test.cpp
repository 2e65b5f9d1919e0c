// Quad's binary128 arithmetic against the compiler's __float128 (GCC's
// run-time library, rounded to nearest): every result the same bit for bit,
// NaNs as NaNs (their bits are the page's check against compiler-rt's:
// tests/web/quadfloat_check.cpp).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "maths/quadfloat.h"
#include "maths/quadfloat_cases.h"

#if defined(__SIZEOF_FLOAT128__) && defined(__GNUC__) && !defined(__clang__)
namespace {

// The 16 bytes are copied as they lie in memory, so the value keeps its exact bit pattern,
// including the sign of a zero and a NaN's fraction. This relies on Quad::Bits having the memory
// layout of __float128.
__float128 ToFloat(Quad::Bits b) {
    __float128 x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}
Quad::Bits ToBits(__float128 x) {
    Quad::Bits b;
    std::memcpy(static_cast<void*>(&b), &x, sizeof b);
    return b;
}
// A NaN has the largest exponent and a fraction that isn't zero. The first comparison finds a
// fraction bit in the high word, the second one that lies in the low word alone. Infinity has
// neither and is not taken for a NaN.
bool IsNaN(Quad::Bits b) {
    const uint64_t absHi = b.Hi & ~(1ULL << 63);
    return absHi > (0x7fffULL << 48) || (absHi == (0x7fffULL << 48) && b.Lo != 0);
}
std::string Hex(Quad::Bits b) {
    // 32 hex digits and the closing zero need 33 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx", (unsigned long long)b.Hi, (unsigned long long)b.Lo);
    return text;
}

// The lambdas in the table capture nothing, which is what lets them convert to these plain
// function pointers.
struct Operation {
    const char* name;
    Quad::Bits (*quad)(Quad::Bits, Quad::Bits);
    __float128 (*reference)(__float128, __float128);
};

TEST(QuadFloat, AddSubMulEqualTheLibrarysFloat128) {
    const Operation operations[] = {
        {"add", Quad::Add, [](__float128 x, __float128 y) { return x + y; }},
        {"sub", Quad::Sub, [](__float128 x, __float128 y) { return x - y; }},
        {"mul", Quad::Mul, [](__float128 x, __float128 y) { return x * y; }},
    };
    QuadCases cases(1);
    int failures = 0;
    // The limit is looked at between pairs, not between operations, so a run that stands at 9
    // failures can still report three more and end at 12.
    for (int i = 0; i < 3000000 && failures < 10; ++i) {
        Quad::Bits a, b;
        cases.Next(a, b);
        for (const Operation& op : operations) {
            const Quad::Bits got = op.quad(a, b);
            const Quad::Bits want = ToBits(op.reference(ToFloat(a), ToFloat(b)));
            // Comparing words and not values tells +0 from -0, which == on the floats would call
            // equal. For NaNs the kind is enough.
            const bool same = IsNaN(want) ? IsNaN(got) : (got.Hi == want.Hi && got.Lo == want.Lo);
            if (!same) {
                ADD_FAILURE() << op.name << "(" << Hex(a) << ", " << Hex(b) << ") = " << Hex(got)
                              << ", the library gives " << Hex(want);
                ++failures;
            }
        }
    }
}

// The C library's whole-number roundings as the page's library (musl)
// computes them for binary128, in __float128: the reference for Quad's.
constexpr int Bias = 16383;
// The 15 exponent bits lie just below the sign. Zeros and subnormals give 0, infinities and NaNs
// 0x7fff, which is above Bias + 112, so the roundings below return those early.
int BiasedExponent(__float128 x) { return int((ToBits(x).Hi >> 48) & 0x7fff); }
bool Negative(__float128 x) { return (ToBits(x).Hi >> 63) != 0; }
// From 2^112 on, neighbouring binary128 numbers are 1 apart, so adding this to a smaller positive
// number rounds its fraction away, to nearest with ties to even. Subtracting it again leaves the
// whole number: 2.5 becomes 2, 3.5 becomes 4. The product is needed because 2^112 does not fit a
// 64-bit integer.
const __float128 ToInt = __float128(1ULL << 56) * __float128(1ULL << 56);  // 2^112

__float128 MuslRint(__float128 x) {
    if (BiasedExponent(x) >= Bias + 112) return x;
    const __float128 y = Negative(x) ? x - ToInt + ToInt : x + ToInt - ToInt;
    // -0.3 - 2^112 + 2^112 comes out as +0. Multiplying zero by x gives the zero x's sign, here
    // -0.
    return y == 0 ? 0 * x : y;
}
__float128 MuslFloor(__float128 x) {
    if (BiasedExponent(x) >= Bias + 112 || x == 0) return x;
    // y is the nearest whole number minus x. For 2.7 it is 0.3, so the rounding went up and 1 is
    // taken off: 2. For 2.3 it is -0.3, and x + y is already the floor.
    const __float128 y = Negative(x) ? x - ToInt + ToInt - x : x + ToInt - ToInt - x;
    // Zero has returned above with its sign kept, so x is a fraction below 1 in size here, and its
    // sign alone decides the result.
    if (BiasedExponent(x) <= Bias - 1) return Negative(x) ? -1 : 0;
    return y > 0 ? x + y - 1 : x + y;
}
__float128 MuslCeil(__float128 x) {
    if (BiasedExponent(x) >= Bias + 112 || x == 0) return x;
    const __float128 y = Negative(x) ? x - ToInt + ToInt - x : x + ToInt - ToInt - x;
    // The zero is negated as a __float128, because an integer -0 is plain 0 and would lose the
    // sign that the bitwise comparison looks at.
    if (BiasedExponent(x) <= Bias - 1) return Negative(x) ? -__float128(0) : 1;
    return y < 0 ? x + y + 1 : x + y;
}
__float128 MuslTrunc(__float128 x) {
    if (BiasedExponent(x) >= Bias + 112) return x;
    // Anything below 1 in size becomes a zero with x's sign.
    if (BiasedExponent(x) <= Bias - 1) return x * 0;
    const bool negative = Negative(x);
    if (negative) x = -x;
    __float128 y = x + ToInt - ToInt - x;
    // With the sign set aside, a positive y means the rounding went up, past the truncated value.
    // 2.7 gives y = 0.3, then -0.7, and x + y = 2.
    if (y > 0) y -= 1;
    x += y;
    return negative ? -x : x;
}
__float128 MuslRound(__float128 x) {
    const __float128 original = x;
    if (BiasedExponent(x) >= Bias + 112) return x;
    if (Negative(x)) x = -x;
    // The biased exponent Bias - 1 covers 1/2 up to 1, so what returns here is below 1/2 and
    // becomes a signed zero. Exactly 1/2 goes on and becomes 1.
    if (BiasedExponent(x) < Bias - 1) return 0 * original;
    // Ties go to even in this step and are put right below: 2.5 rounds to 2, y is -0.5, and the
    // added 1 gives 3. 3.5 rounds to 4 with y = 0.5 and stays 4.
    __float128 y = x + ToInt - ToInt - x;
    if (y > __float128(0.5)) y = y + x - 1;
    else if (y <= -__float128(0.5)) y = y + x + 1;
    else y = y + x;
    return Negative(original) ? -y : y;
}

// Numbers around the whole numbers: from below 1/2 up to beyond 2^112,
// often with a short fraction (halves, quarters), and the special ones.
Quad::Bits Roundable(QuadCases& cases, uint64_t& state) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint64_t r = state;
    Quad::Bits a, b;
    cases.Next(a, b);
    if (r % 5 == 0) return a;
    // Biased exponents from Bias - 3 to Bias + 116, so sizes from 1/8 to just below 2^117, past
    // the point where a fraction can exist.
    const int exponent = Bias - 3 + int((r >> 8) % 120);
    const int keep = int((r >> 20) % 113);  // fraction bits kept from the top
    const uint64_t hi = b.Hi & ((1ULL << 48) - 1), lo = b.Lo;
    // Fraction bits below `keep` cleared.
    const int cleared = 112 - keep;
    uint64_t clearedHi = hi, clearedLo = lo;
    // The low word holds 64 of the 112 fraction bits. With keep = 10, 102 bits are cleared: the
    // whole low word and the lower 38 of the high word's 48. A shift by 64 is undefined, so
    // exactly 64 belongs to this branch too.
    if (cleared >= 64) {
        clearedLo = 0;
        clearedHi = cleared - 64 >= 48 ? 0 : hi & ~((1ULL << (cleared - 64)) - 1);
    } else if (cleared > 0) {
        clearedLo = lo & ~((1ULL << cleared) - 1);
    }
    // The low word comes first in Quad::Bits. The sign is a random bit of its own.
    return {clearedLo, ((r >> 40) & 1) << 63 | uint64_t(exponent) << 48 | clearedHi};
}

TEST(QuadFloat, RoundingToWholeNumbersEqualsTheCLibrarysWay) {
    struct Mode {
        const char* name;
        Quad::Rounding rounding;
        __float128 (*reference)(__float128);
    };
    const Mode modes[] = {
        {"rint", Quad::Rounding::NearestEven, MuslRint}, {"floor", Quad::Rounding::Down, MuslFloor},
        {"ceil", Quad::Rounding::Up, MuslCeil},          {"trunc", Quad::Rounding::TowardZero, MuslTrunc},
        {"round", Quad::Rounding::NearestAway, MuslRound},
    };
    QuadCases cases(2);
    uint64_t state = 7;
    int failures = 0;
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        const Quad::Bits x = Roundable(cases, state);
        for (const Mode& mode : modes) {
            const Quad::Bits got = Quad::RoundToWhole(x, mode.rounding);
            const Quad::Bits want = ToBits(mode.reference(ToFloat(x)));
            const bool same = IsNaN(want) ? IsNaN(got) : (got.Hi == want.Hi && got.Lo == want.Lo);
            if (!same) {
                ADD_FAILURE() << mode.name << "(" << Hex(x) << ") = " << Hex(got) << ", the C library's way gives "
                              << Hex(want);
                ++failures;
            }
        }
    }
}

TEST(QuadFloat, ComparisonsAndConversionsEqualTheLibrarys) {
    QuadCases cases(3);
    uint64_t state = 11;
    int failures = 0;
    // The message is only put together for a failure: a million pairs'
    // strings were most of the test's time, under the sanitizers 15 s.
    auto check = [&](bool ok, const auto& what) {
        // The counter goes up for failures alone, and after ten of them the messages stop while
        // the checks go on.
        if (!ok && failures++ < 10) ADD_FAILURE() << what();
    };
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        Quad::Bits a, b;
        cases.Next(a, b);
        // Equal numbers are rare among random ones: every fourth pair equal
        // or of opposite zeros.
        if (i % 4 == 0) b = (i % 8 == 0) ? a : Quad::Bits{0, (a.Hi & (1ULL << 63)) ^ (1ULL << 63)};
        // This has to follow the line above, which takes the sign of b's zero from the old a. The
        // pair is then +0 against -0 or against +0, and both must compare equal.
        if (i % 8 == 4) a = Quad::Bits{0, 0};
        const __float128 x = ToFloat(a), y = ToFloat(b);
        // The two differ for NaNs: every ordered comparison is then false, so the checks want le
        // above 0 but ge below 0.
        const int le = Quad::CompareLe(a, b), ge = Quad::CompareGe(a, b);
        const auto pair = [&] { return Hex(a) + ", " + Hex(b); };
        check((le <= 0) == (x <= y) && (le < 0) == (x < y) && (le == 0) == (x == y),
              [&] { return "CompareLe(" + pair() + ")"; });
        check((ge >= 0) == (x >= y) && (ge > 0) == (x > y) && (ge == 0) == (x == y),
              [&] { return "CompareGe(" + pair() + ")"; });
        check(Quad::Unordered(a, b) == (x != x || y != y), [&] { return "Unordered(" + pair() + ")"; });
        // To whole numbers: the fraction cut off; from 2^bits on (and for
        // NaN) the limits by the sign; between 2^(bits-1) and 2^bits the
        // lower bits of the whole part, as compiler-rt leaves them.
        for (const int bits : {32, 64}) {
            // 2^bits, made by doubling half of it, since 2^64 has no 64-bit integer.
            const __float128 limit = __float128(bits == 64 ? 1ULL << 63 : 1ULL << 31) * 2;
            const int64_t largest = bits == 64 ? INT64_MAX : INT32_MAX;
            int64_t want;
            if (x != x || x >= limit || x <= -limit) want = Negative(x) ? -largest - 1 : largest;
            else if (x >= 0) want = int64_t(uint64_t(x));
            else want = int64_t(0 - uint64_t(-x));
            int64_t got = Quad::ToInt(a, bits);
            if (bits == 32) {
                // Both sides are cut to 32 bits, so the upper half of ToInt's result doesn't
                // count. For 3000000000 the expected value wraps to -1294967296.
                want = int32_t(want);
                got = int32_t(got);
            }
            check(got == want, [&] {
                return "ToInt(" + Hex(a) + ", " + std::to_string(bits) + ") = " + std::to_string(got) +
                       ", the library gives " + std::to_string(want);
            });
        }
        // From whole numbers, of every length.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // A shift of 0 to 63 bits gives numbers from full length down to 0 or -1. All fit
        // binary128's 113 significant bits, so the expected value is exact.
        const int64_t n = int64_t(state) >> (state % 64);
        const Quad::Bits converted = Quad::FromInt64(n), expected = ToBits(__float128(n));
        check(converted.Hi == expected.Hi && converted.Lo == expected.Lo,
              [&] { return "FromInt64(" + std::to_string(n) + ")"; });
    }
    for (const int64_t n : {INT64_MIN, INT64_MAX, int64_t(0), int64_t(-1), int64_t(1)}) {
        const Quad::Bits converted = Quad::FromInt64(n), expected = ToBits(__float128(n));
        check(converted.Hi == expected.Hi && converted.Lo == expected.Lo,
              [&] { return "FromInt64(" + std::to_string(n) + ")"; });
    }
}

}  // namespace
#endif
