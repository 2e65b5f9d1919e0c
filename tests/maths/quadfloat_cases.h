// Pairs of binary128 operands for checking Quad's arithmetic against a
// reference: every class of number (zeros, subnormals, normals, infinities,
// quiet and signalling NaNs), exponents that make results overflow or
// become subnormal, operands of nearly equal size (cancellation) and short
// significands (exact ties). The same sequence for every seed.
#pragma once

#include <cstdint>

#include "maths/quadfloat.h"

class QuadCases {
public:
    explicit QuadCases(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ULL + 1) {}

    // The next pair.
    void Next(Quad::Bits& a, Quad::Bits& b) {
        a = Number(-1, Quad::Bits{});
        b = Number(int(Random() % 6), a);
    }

private:
    uint64_t state_;

    uint64_t Random() {  // xorshift64*
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dULL;
    }

    static Quad::Bits Make(uint64_t sign, int exponent, uint64_t fracHi, uint64_t fracLo) {
        return {fracLo, (sign << 63) | (uint64_t(exponent & 0x7fff) << 48) | (fracHi & ((1ULL << 48) - 1))};
    }

    static Quad::Bits Special(unsigned i) {
        constexpr uint64_t F = (1ULL << 48) - 1;
        const Quad::Bits list[] = {
            Make(0, 0, 0, 0), Make(0, 0x7fff, 0, 0),                   // zero, infinity
            Make(0, 0x7fff, 1ULL << 47, 0), Make(0, 0x7fff, 0, 1),     // quiet, signalling NaN
            Make(0, 0x7fff, 0x1234, 0x5678),                           // NaN with a payload
            Make(0, 0, 0, 1), Make(0, 0, F, ~0ULL),                    // smallest, largest subnormal
            Make(0, 1, 0, 0), Make(0, 0x7ffe, F, ~0ULL),               // smallest normal, largest finite
            Make(0, 16383, 0, 0), Make(0, 16383, 0, 1), Make(0, 16383, F, ~0ULL),  // 1, 1+ulp, 2-ulp
            Make(0, 16382, F, ~0ULL), Make(0, 16384, 0, 0),            // 1-ulp/2, 2
        };
        const Quad::Bits& s = list[(i >> 1) % (sizeof list / sizeof list[0])];
        return {s.Lo, s.Hi | (uint64_t(i & 1) << 63)};
    }

    // A number of the chosen kind: -1 for one on its own, else one related
    // to `other` in the way numbered.
    Quad::Bits Number(int kind, const Quad::Bits& other) {
        const uint64_t choice = Random() % 100;
        if (kind < 0) {
            if (choice < 8) return Special(unsigned(Random()));
            if (choice < 30) return {Random(), Random()};
            int exponent;
            switch (Random() % 4) {
                case 0: exponent = int(Random() % 8); break;             // subnormal and the smallest
                case 1: exponent = 0x7fff - 1 - int(Random() % 8); break; // the largest
                case 2: exponent = 16383 + int(Random() % 64) - 32; break; // near 1
                default: exponent = int(Random() % 0x7fff); break;
            }
            return Make(Random() & 1, exponent, Significand(), Random() >> Short());
        }
        const int otherExponent = int((other.Hi >> 48) & 0x7fff);
        const uint64_t sign = Random() & 1;
        switch (kind) {
            case 0:
                return Special(unsigned(Random()));
            case 1: {  // the same size, a few units apart: cancellation
                const uint64_t delta = Random() % 16;
                const uint64_t lo = other.Lo + ((Random() & 1) ? delta : -delta);
                return {lo, (other.Hi & ~(1ULL << 63)) | (sign << 63)};
            }
            case 2:  // a few binary places apart
                return Make(sign, otherExponent + int(Random() % 9) - 4, Significand(), Random() >> Short());
            case 3:  // up to 130 places apart (alignment beyond the significand)
                return Make(sign, otherExponent + int(Random() % 261) - 130, Significand(), Random());
            case 4:  // a product near the bounds of the exponent range
                return Make(sign, 2 * 16383 - otherExponent + int(Random() % 17) - 8, Significand(), Random());
            default: {  // a product near the subnormals and below
                const int wanted = int(Random() % 140) - 120;
                return Make(sign, wanted + 16383 - otherExponent, Significand(), Random() >> Short());
            }
        }
    }

    // A fraction's upper 48 bits, sometimes with only its first few set.
    uint64_t Significand() { return Random() & ~((1ULL << (Random() % 2 ? 0 : Random() % 48)) - 1); }
    // A shift that leaves only the first few of the lower 64 bits, sometimes.
    int Short() { return Random() % 3 == 0 ? int(Random() % 64) : 0; }
};
