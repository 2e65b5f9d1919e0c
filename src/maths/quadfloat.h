// Addition, subtraction and multiplication of IEEE binary128 numbers (the
// 128-bit long double of WebAssembly) on their bits, rounded to nearest with
// ties to even: the same results, bit for bit, as the compiler's own
// run-time functions (__addtf3, __subtf3, __multf3 of compiler-rt, NaNs
// included), in 64-bit integer arithmetic only. WebAssembly has no 128-bit
// integers: compiler-rt's versions, written over them, make a call for every
// variable shift and spend most of a page's time step there. The page's
// build puts these in their place (web/quadfloat_builtins.cpp); the desktop
// computes in the 80-bit hardware type and never uses them. Only
// round-to-nearest and no status flags: WebAssembly has neither other
// rounding modes nor flags.
#pragma once

#include <cstdint>

namespace Quad {

// The common paths inlined into the page's run-time functions, the rare ones
// kept out of their way.
#if defined(__GNUC__)
#define QUAD_INLINE inline __attribute__((always_inline))
#define QUAD_RARE __attribute__((noinline))
#else
#define QUAD_INLINE inline
#define QUAD_RARE
#endif

// One number's bits: Hi holds the sign, the 15 exponent bits and the top 48
// bits of the fraction, Lo the fraction's other 64 bits.
struct Bits {
    uint64_t Lo = 0, Hi = 0;
};

namespace Detail {

constexpr uint64_t SignBit = 1ULL << 63;
constexpr uint64_t FractionHiMask = (1ULL << 48) - 1;
constexpr uint64_t ImplicitHi = 1ULL << 48;  // the leading 1 of a normal number
constexpr uint64_t InfinityHi = 0x7fffULL << 48;
constexpr uint64_t QuietHi = 1ULL << 47;
constexpr int MaxExponent = 0x7fff;
constexpr int ExponentBias = 16383;

// A 128-bit unsigned number in two halves.
struct U128 {
    uint64_t Hi = 0, Lo = 0;
};

inline bool IsZero(U128 x) { return (x.Hi | x.Lo) == 0; }
inline bool Less(U128 a, U128 b) { return a.Hi < b.Hi || (a.Hi == b.Hi && a.Lo < b.Lo); }

// x shifted left or right by n, 0 <= n < 128.
inline U128 Shl(U128 x, int n) {
    if (n == 0) return x;
    if (n < 64) return {(x.Hi << n) | (x.Lo >> (64 - n)), x.Lo << n};
    return {x.Lo << (n - 64), 0};
}
inline U128 Shr(U128 x, int n) {
    if (n == 0) return x;
    if (n < 64) return {x.Hi >> n, (x.Lo >> n) | (x.Hi << (64 - n))};
    return {0, x.Hi >> (n - 64)};
}
// x shifted right by n >= 0, the lowest bit set when a 1 was shifted out.
inline U128 ShrSticky(U128 x, int n) {
    if (n == 0) return x;
    if (n >= 128) return {0, IsZero(x) ? 0u : 1u};
    const bool sticky = !IsZero(Shl(x, 128 - n));
    U128 r = Shr(x, n);
    r.Lo |= sticky ? 1 : 0;
    return r;
}

inline int CountLeadingZeros(U128 x) {
    return x.Hi != 0 ? __builtin_clzll(x.Hi) : 64 + __builtin_clzll(x.Lo);
}

inline U128 Add(U128 a, U128 b) {
    const uint64_t lo = a.Lo + b.Lo;
    return {a.Hi + b.Hi + (lo < a.Lo ? 1 : 0), lo};
}
inline U128 Sub(U128 a, U128 b) {
    return {a.Hi - b.Hi - (a.Lo < b.Lo ? 1 : 0), a.Lo - b.Lo};
}

// How far the significand of a subnormal number (no leading 1) must be
// shifted up for its leading 1 to stand where a normal number's does; the
// exponent that makes up for the shift is 1 - shift.
inline int NormalizeShift(U128 significand) {
    return CountLeadingZeros(significand) - CountLeadingZeros(U128{ImplicitHi, 0});
}

// Branch-free forms for the common case, where the branches would be
// mispredicted half of the time: a choice between two values, and shifts
// by a variable 0 <= n < 128 (WebAssembly shifts a 64-bit number by n
// modulo 64; the C++ here never shifts by 64 or more).
inline uint64_t Choose(bool c, uint64_t x, uint64_t y) { return c ? x : y; }
inline U128 Choose(bool c, U128 x, U128 y) { return {Choose(c, x.Hi, y.Hi), Choose(c, x.Lo, y.Lo)}; }
inline U128 ShlAny(U128 x, int n) {
    const int m = n & 63;
    const uint64_t hi = (x.Hi << m) | ((x.Lo >> 1) >> (63 - m)), lo = x.Lo << m;
    return Choose((n & 64) != 0, U128{lo, 0}, U128{hi, lo});
}
inline U128 ShrAny(U128 x, int n) {
    const int m = n & 63;
    const uint64_t lo = (x.Lo >> m) | ((x.Hi << 1) << (63 - m)), hi = x.Hi >> m;
    return Choose((n & 64) != 0, U128{0, hi}, U128{hi, lo});
}
// Whether any of the lowest n bits of x is set.
inline bool AnyBelow(U128 x, int n) {
    const int m = n & 63;
    const uint64_t part = (1ULL << m) - 1;
    const bool big = (n & 64) != 0;
    return ((x.Lo & Choose(big, ~0ULL, part)) | (x.Hi & Choose(big, part, 0))) != 0;
}

inline bool IsNaN(uint64_t absHi, uint64_t lo) { return absHi > InfinityHi || (absHi == InfinityHi && lo != 0); }
inline bool IsInfinity(uint64_t absHi, uint64_t lo) { return absHi == InfinityHi && lo == 0; }

}  // namespace Detail

// Every case of the addition, the rare ones included (zeros, infinities,
// NaNs, subnormal operands and results, overflow), with branches.
QUAD_RARE inline Bits AddGeneral(Bits a, Bits b) {
    using namespace Detail;
    uint64_t aAbsHi = a.Hi & ~SignBit, bAbsHi = b.Hi & ~SignBit;
    const bool aZero = (aAbsHi | a.Lo) == 0, bZero = (bAbsHi | b.Lo) == 0;
    // Zero, infinity or NaN on either side.
    if (aZero || bZero || aAbsHi >= InfinityHi || bAbsHi >= InfinityHi) {
        if (IsNaN(aAbsHi, a.Lo)) return {a.Lo, a.Hi | QuietHi};
        if (IsNaN(bAbsHi, b.Lo)) return {b.Lo, b.Hi | QuietHi};
        if (IsInfinity(aAbsHi, a.Lo)) {
            // Infinities of opposite signs: the quiet NaN.
            if (IsInfinity(bAbsHi, b.Lo) && ((a.Hi ^ b.Hi) == SignBit)) return {0, InfinityHi | QuietHi};
            return a;
        }
        if (IsInfinity(bAbsHi, b.Lo)) return b;
        if (aZero) return bZero ? Bits{a.Lo & b.Lo, a.Hi & b.Hi} : b;
        if (bZero) return a;
    }
    // a the larger in magnitude.
    if (bAbsHi > aAbsHi || (bAbsHi == aAbsHi && b.Lo > a.Lo)) {
        const Bits t = a;
        a = b;
        b = t;
        const uint64_t h = aAbsHi;
        aAbsHi = bAbsHi;
        bAbsHi = h;
    }
    int aExponent = int(aAbsHi >> 48), bExponent = int(bAbsHi >> 48);
    U128 aSig{aAbsHi & FractionHiMask, a.Lo}, bSig{bAbsHi & FractionHiMask, b.Lo};
    if (aExponent == 0) {
        const int shift = NormalizeShift(aSig);
        aSig = Shl(aSig, shift);
        aExponent = 1 - shift;
    }
    if (bExponent == 0) {
        const int shift = NormalizeShift(bSig);
        bSig = Shl(bSig, shift);
        bExponent = 1 - shift;
    }
    const uint64_t sign = a.Hi & SignBit;
    const bool subtraction = ((a.Hi ^ b.Hi) & SignBit) != 0;
    // Three bits below the last place: guard, round and sticky.
    aSig.Hi |= ImplicitHi;
    bSig.Hi |= ImplicitHi;
    aSig = Shl(aSig, 3);
    bSig = Shl(bSig, 3);
    bSig = ShrSticky(bSig, aExponent - bExponent);
    constexpr uint64_t LeadHi = ImplicitHi << 3;  // the leading 1, three places up
    if (subtraction) {
        aSig = Sub(aSig, bSig);
        if (IsZero(aSig)) return {0, 0};
        if (aSig.Hi < LeadHi) {
            const int shift = CountLeadingZeros(aSig) - CountLeadingZeros(U128{LeadHi, 0});
            aSig = Shl(aSig, shift);
            aExponent -= shift;
        }
    } else {
        aSig = Add(aSig, bSig);
        if (aSig.Hi & (LeadHi << 1)) {
            const uint64_t sticky = aSig.Lo & 1;
            aSig = Shr(aSig, 1);
            aSig.Lo |= sticky;
            aExponent += 1;
        }
    }
    if (aExponent >= MaxExponent) return {0, InfinityHi | sign};
    if (aExponent <= 0) {
        aSig = ShrSticky(aSig, 1 - aExponent);
        aExponent = 0;
    }
    const unsigned roundGuardSticky = unsigned(aSig.Lo & 7);
    U128 result = Shr(aSig, 3);
    result.Hi = (result.Hi & FractionHiMask) | (uint64_t(aExponent) << 48) | sign;
    if (roundGuardSticky > 4 || (roundGuardSticky == 4 && (result.Lo & 1)))
        result = Add(result, U128{0, 1});
    return {result.Lo, result.Hi};
}

// The addition: the common case (two normal numbers, a normal result) in
// straight-line code, the others through AddGeneral.
QUAD_INLINE Bits Add(Bits a, Bits b) {
    using namespace Detail;
    const uint64_t aAbsHi = a.Hi & ~SignBit, bAbsHi = b.Hi & ~SignBit;
    const int aExponent = int(aAbsHi >> 48), bExponent = int(bAbsHi >> 48);
    if (unsigned(aExponent - 1) >= unsigned(MaxExponent - 1) ||
        unsigned(bExponent - 1) >= unsigned(MaxExponent - 1))
        return AddGeneral(a, b);
    // The larger magnitude first.
    const bool swap = bAbsHi > aAbsHi || (bAbsHi == aAbsHi && b.Lo > a.Lo);
    const uint64_t bigHi = Choose(swap, b.Hi, a.Hi), bigLo = Choose(swap, b.Lo, a.Lo);
    const uint64_t smallHi = Choose(swap, a.Hi, b.Hi), smallLo = Choose(swap, a.Lo, b.Lo);
    const int bigExponent = Choose(swap, uint64_t(bExponent), uint64_t(aExponent));
    const int distance = bigExponent - int((smallHi & ~SignBit) >> 48);
    // The smaller one less than an eighth of the larger's last place: the
    // larger is the rounded result.
    if (distance >= 116) return {bigLo, bigHi};
    // Three bits below the last place: guard, round and sticky.
    const U128 bigSig = Shl(U128{(bigHi & FractionHiMask) | ImplicitHi, bigLo}, 3);
    const U128 smallFull = Shl(U128{(smallHi & FractionHiMask) | ImplicitHi, smallLo}, 3);
    U128 smallSig = ShrAny(smallFull, distance);
    smallSig.Lo |= AnyBelow(smallFull, distance) ? 1 : 0;
    const bool subtraction = ((a.Hi ^ b.Hi) & SignBit) != 0;
    const U128 sum = Choose(subtraction, Sub(bigSig, smallSig), Add(bigSig, smallSig));
    if (IsZero(sum)) return {0, 0};
    // The leading 1 back to bit 115: one place down after a carry (the
    // dropped bit kept as sticky), or up after a cancellation.
    const int lead = 127 - CountLeadingZeros(sum);
    const bool carry = lead == 116;
    U128 down = Shr(sum, 1);
    down.Lo |= sum.Lo & 1;
    const U128 normal = Choose(carry, down, ShlAny(sum, carry ? 0 : 115 - lead));
    const int exponent = bigExponent + lead - 115;
    if (exponent >= MaxExponent || exponent <= 0) return AddGeneral(a, b);
    const uint64_t roundGuardSticky = normal.Lo & 7;
    U128 result = Shr(normal, 3);
    result.Hi = (result.Hi & FractionHiMask) | (uint64_t(exponent) << 48) | (bigHi & SignBit);
    const uint64_t up = uint64_t(roundGuardSticky > 4) | (uint64_t(roundGuardSticky == 4) & result.Lo);
    const uint64_t lo = result.Lo + up;
    return {lo, result.Hi + uint64_t(lo < up)};
}

inline Bits Sub(Bits a, Bits b) { return Add(a, Bits{b.Lo, b.Hi ^ Detail::SignBit}); }

QUAD_INLINE Bits Mul(Bits a, Bits b) {
    using namespace Detail;
    const int aExponent = int((a.Hi >> 48) & MaxExponent), bExponent = int((b.Hi >> 48) & MaxExponent);
    const uint64_t sign = (a.Hi ^ b.Hi) & SignBit;
    U128 aSig{a.Hi & FractionHiMask, a.Lo}, bSig{b.Hi & FractionHiMask, b.Lo};
    int scale = 0;
    // Zero, subnormal, infinity or NaN on either side.
    if (unsigned(aExponent - 1) >= unsigned(MaxExponent - 1) ||
        unsigned(bExponent - 1) >= unsigned(MaxExponent - 1)) {
        const uint64_t aAbsHi = a.Hi & ~SignBit, bAbsHi = b.Hi & ~SignBit;
        if (IsNaN(aAbsHi, a.Lo)) return {a.Lo, a.Hi | QuietHi};
        if (IsNaN(bAbsHi, b.Lo)) return {b.Lo, b.Hi | QuietHi};
        const bool aZero = (aAbsHi | a.Lo) == 0, bZero = (bAbsHi | b.Lo) == 0;
        if (IsInfinity(aAbsHi, a.Lo)) return bZero ? Bits{0, InfinityHi | QuietHi} : Bits{0, InfinityHi | sign};
        if (IsInfinity(bAbsHi, b.Lo)) return aZero ? Bits{0, InfinityHi | QuietHi} : Bits{0, InfinityHi | sign};
        if (aZero || bZero) return {0, sign};
        if (aExponent == 0) {
            const int shift = NormalizeShift(aSig);
            aSig = Shl(aSig, shift);
            scale += 1 - shift;
        }
        if (bExponent == 0) {
            const int shift = NormalizeShift(bSig);
            bSig = Shl(bSig, shift);
            scale += 1 - shift;
        }
    }
    aSig.Hi |= ImplicitHi;
    bSig.Hi |= ImplicitHi;
    // The product of the two 113-bit significands in places of 28 bits: a
    // and b in four pieces each (the top one of 29 bits), the 16 products of
    // at most 57 bits summed by place without overflow, then the carries
    // passed up. r[k] holds bits 28k to 28k+27 of the product, r[6] the rest.
    constexpr uint64_t Piece = (1ULL << 28) - 1;
    const uint64_t a0 = aSig.Lo & Piece, a1 = (aSig.Lo >> 28) & Piece;
    const uint64_t a2 = ((aSig.Lo >> 56) | (aSig.Hi << 8)) & Piece, a3 = aSig.Hi >> 20;
    const uint64_t b0 = bSig.Lo & Piece, b1 = (bSig.Lo >> 28) & Piece;
    const uint64_t b2 = ((bSig.Lo >> 56) | (bSig.Hi << 8)) & Piece, b3 = bSig.Hi >> 20;
    uint64_t c0 = a0 * b0;
    uint64_t c1 = a0 * b1 + a1 * b0;
    uint64_t c2 = a0 * b2 + a1 * b1 + a2 * b0;
    uint64_t c3 = a0 * b3 + a1 * b2 + a2 * b1 + a3 * b0;
    uint64_t c4 = a1 * b3 + a2 * b2 + a3 * b1;
    uint64_t c5 = a2 * b3 + a3 * b2;
    uint64_t c6 = a3 * b3;
    c1 += c0 >> 28;
    c2 += c1 >> 28;
    c3 += c2 >> 28;
    c4 += c3 >> 28;
    c5 += c4 >> 28;
    c6 += c5 >> 28;
    const uint64_t r0 = c0 & Piece, r1 = c1 & Piece, r2 = c2 & Piece, r3 = c3 & Piece;
    const uint64_t r4 = c4 & Piece, r5 = c5 & Piece, r6 = c6;
    // The product lies in [2^224, 2^226); its bits from 112 up, 113 or 114
    // of them, are the result's significand before rounding.
    U128 upper{r6 >> 8, r4 | (r5 << 28) | (r6 << 56)};
    int exponent = aExponent + bExponent - ExponentBias + scale;
    const bool carried = (upper.Hi >> 49) != 0;  // the product at 2^225 or more
    if (carried) exponent += 1;
    if (exponent >= MaxExponent) return {0, InfinityHi | sign};
    if (exponent <= 0) {
        // A subnormal result: the product's words, shifted further down.
        const int shift = 1 - exponent;
        if (shift >= 128) return {0, sign};
        const uint64_t words[4] = {r0 | (r1 << 28) | (r2 << 56), (r2 >> 8) | (r3 << 20) | (r4 << 48),
                                   (r4 >> 16) | (r5 << 12) | (r6 << 40), r6 >> 24};
        const int drop = (carried ? 113 : 112) + shift;  // < 241
        auto word = [&](int i) { return i < 4 ? words[i] : 0; };
        const int q = drop >> 6, bit = drop & 63;
        U128 significand{word(q + 1), word(q)};
        if (bit != 0) {
            significand.Lo = (word(q) >> bit) | (word(q + 1) << (64 - bit));
            significand.Hi = (word(q + 1) >> bit) | (word(q + 2) << (64 - bit));
        }
        const int roundAt = drop - 1;
        const bool round = ((words[roundAt >> 6] >> (roundAt & 63)) & 1) != 0;
        bool sticky = false;
        for (int i = 0; i < 4; ++i) {
            if (64 * (i + 1) <= roundAt) sticky = sticky || words[i] != 0;
            else if (64 * i < roundAt) sticky = sticky || (words[i] & ((1ULL << (roundAt - 64 * i)) - 1)) != 0;
        }
        U128 result{significand.Hi | sign, significand.Lo};
        if (round && (sticky || (result.Lo & 1))) result = Add(result, U128{0, 1});
        return {result.Lo, result.Hi};
    }
    // The bit below the last place and whether any below it is set; after
    // a carry the significand is one place shorter.
    const uint64_t round = Choose(carried, upper.Lo & 1, r3 >> 27);
    const bool sticky = ((r3 & Choose(carried, Piece, Piece >> 1)) | r2 | r1 | r0) != 0;
    upper = Choose(carried, Shr(upper, 1), upper);
    U128 result{(upper.Hi & FractionHiMask) | (uint64_t(exponent) << 48) | sign, upper.Lo};
    // Round to nearest, ties to even.
    const uint64_t up = round & (uint64_t(sticky) | result.Lo);
    const uint64_t lo = result.Lo + up;
    return {lo, result.Hi + uint64_t(lo < up)};
}

// Comparison as compiler-rt's __letf2 (and __lttf2, __eqtf2, __netf2) and
// __getf2 (and __gttf2) give it: -1 for less, 0 for equal, 1 for greater;
// unordered (a NaN on either side) is 1 for the first and -1 for the second.
inline int CompareLe(Bits a, Bits b) {
    using namespace Detail;
    const uint64_t aAbsHi = a.Hi & ~SignBit, bAbsHi = b.Hi & ~SignBit;
    if (IsNaN(aAbsHi, a.Lo) || IsNaN(bAbsHi, b.Lo)) return 1;
    if ((aAbsHi | a.Lo | bAbsHi | b.Lo) == 0) return 0;  // +0 and -0
    if (a.Hi == b.Hi && a.Lo == b.Lo) return 0;
    // The bits as signed 128-bit numbers: in their order for two
    // non-negative numbers, in the reverse order otherwise.
    const bool less = int64_t(a.Hi) < int64_t(b.Hi) || (a.Hi == b.Hi && a.Lo < b.Lo);
    const bool bothNonNegative = ((a.Hi & b.Hi) & SignBit) == 0;
    return (less == bothNonNegative) ? -1 : 1;
}
inline int CompareGe(Bits a, Bits b) {
    using namespace Detail;
    if (IsNaN(a.Hi & ~SignBit, a.Lo) || IsNaN(b.Hi & ~SignBit, b.Lo)) return -1;
    return CompareLe(a, b);
}
inline bool Unordered(Bits a, Bits b) {
    using namespace Detail;
    return IsNaN(a.Hi & ~SignBit, a.Lo) || IsNaN(b.Hi & ~SignBit, b.Lo);
}

// A whole number to binary128, exactly (compiler-rt's __floatditf, and
// __floatsitf for the 32-bit ones).
inline Bits FromInt64(int64_t value) {
    using namespace Detail;
    if (value == 0) return {0, 0};
    const uint64_t sign = value < 0 ? SignBit : 0;
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    const int top = 63 - __builtin_clzll(magnitude);  // the leading 1's place
    // The leading 1 moved to bit 112 of the 128 (bit 48 of Hi), then hidden.
    const U128 significand = Shl(U128{0, magnitude}, 112 - top);
    return {significand.Lo, sign | (uint64_t(ExponentBias + top) << 48) | (significand.Hi & FractionHiMask)};
}

// binary128 to a whole number, the fraction cut off, as compiler-rt's
// __fixtfdi (bits 64) and __fixtfsi (bits 32, narrowed by the caller) do
// it: from 2^bits on in magnitude (and for NaN) the type's largest or
// smallest value by the sign; between 2^(bits-1) and 2^bits the whole
// part's lower bits (compiler-rt narrows it without a check).
inline int64_t ToInt(Bits a, int bits) {
    using namespace Detail;
    const bool negative = (a.Hi & SignBit) != 0;
    const int exponent = int((a.Hi >> 48) & MaxExponent) - ExponentBias;
    if (exponent < 0) return 0;
    if (exponent >= bits) {
        const int64_t largest = bits == 64 ? INT64_MAX : INT32_MAX;
        return negative ? -largest - 1 : largest;
    }
    // exponent < 64: the whole part fits in 64 bits.
    const U128 significand{(a.Hi & FractionHiMask) | ImplicitHi, a.Lo};
    const uint64_t whole = Shr(significand, 112 - exponent).Lo;
    return negative ? int64_t(0 - whole) : int64_t(whole);
}

// Rounding to a whole number in binary128, as the C library's rintl (to
// nearest, ties to even), floorl, ceill, truncl and roundl (ties away from
// zero) of the page's library give it: infinities and NaNs unchanged, a
// zero result with the sign of the argument (floorl of a positive fraction
// gives +0, ceill of a negative one -0).
enum class Rounding { NearestEven, Down, Up, TowardZero, NearestAway };

inline Bits RoundToWhole(Bits x, Rounding mode) {
    using namespace Detail;
    const int exponent = int((x.Hi >> 48) & MaxExponent);
    if (exponent >= ExponentBias + 112) return x;  // whole already, or not finite
    const uint64_t sign = x.Hi & SignBit;
    const bool negative = sign != 0;
    const bool zero = ((x.Hi & ~SignBit) | x.Lo) == 0;
    if (zero) return x;
    // Whether the magnitude goes up to the next whole number, from the part
    // cut off: above, at or below one half, and whether it is zero.
    auto roundsUp = [&](bool aboveHalf, bool atHalf, bool nonzeroCut, bool wholeOdd) {
        switch (mode) {
            case Rounding::NearestEven: return aboveHalf || (atHalf && wholeOdd);
            case Rounding::NearestAway: return aboveHalf || atHalf;
            case Rounding::Down: return negative && nonzeroCut;
            case Rounding::Up: return !negative && nonzeroCut;
            default: return false;
        }
    };
    if (exponent < ExponentBias) {
        // |x| < 1: the result is 0 or 1 in magnitude.
        const bool atHalf = exponent == ExponentBias - 1 && (x.Hi & FractionHiMask) == 0 && x.Lo == 0;
        const bool aboveHalf = exponent == ExponentBias - 1 && !atHalf;
        if (roundsUp(aboveHalf, atHalf, true, false)) return {0, sign | (uint64_t(ExponentBias) << 48)};
        return {0, sign};
    }
    // 1 <= |x| < 2^112: the lowest `cut` bits of the fraction lie below 1.
    const int cut = 112 - (exponent - ExponentBias);
    const U128 bits{x.Hi, x.Lo};
    const U128 ones = Sub(Shl(U128{0, 1}, cut), U128{0, 1});
    const U128 part{bits.Hi & ones.Hi, bits.Lo & ones.Lo};
    const U128 half = Shl(U128{0, 1}, cut - 1);
    U128 whole{bits.Hi & ~ones.Hi, bits.Lo & ~ones.Lo};
    // The whole part's last bit; for 1 <= |x| < 2 it is the hidden leading 1.
    const U128 unit = Shl(U128{0, 1}, cut);
    const bool wholeOdd = cut == 112 || !IsZero(U128{whole.Hi & unit.Hi, whole.Lo & unit.Lo});
    const bool atHalf = part.Hi == half.Hi && part.Lo == half.Lo;
    if (roundsUp(Less(half, part), atHalf, !IsZero(part), wholeOdd)) {
        // One more in the last whole place: a carry into the exponent gives
        // the next power of two, as it should.
        whole = Add(whole, unit);
    }
    return {whole.Lo, whole.Hi};
}

}  // namespace Quad
