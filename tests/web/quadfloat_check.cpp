// The page's binary128 arithmetic (maths/quadfloat.h, which the page puts in
// place of the compiler's run-time functions and the C library's roundings)
// against those it replaces, in WebAssembly itself: this program is built
// without the replacement, so that its long double operations are
// compiler-rt's and its rintl and the others musl's. Every result must be
// the same bit for bit, NaNs included, but for one: the multiplication of
// the compiler-rt that emscripten 3.1.6 brings loses a carry in its 256-bit
// product (LLVM issue 90009, mended in LLVM 19) and rounds some products of
// long runs of ones one unit too low; the product of two finite numbers is
// held to an exact one, computed here on 32-bit pieces, instead. Run under
// Node by the page's tests; prints the first differences and exits 1 when
// there are any.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "maths/quadfloat.h"
#include "maths/quadfloat_cases.h"

namespace {

long double ToReal(Quad::Bits b) {
    long double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}
Quad::Bits ToBits(long double x) {
    Quad::Bits b;
    std::memcpy(static_cast<void*>(&b), &x, sizeof b);
    return b;
}

// The correctly rounded product of two finite, nonzero numbers: the exact
// product of the significands on 32-bit pieces, rounded to nearest (ties to
// even) at the place the result's exponent gives it, subnormal or not.
Quad::Bits ExactProduct(Quad::Bits a, Quad::Bits b) {
    constexpr int Bias = 16383;
    uint32_t x[4], y[4];
    int exponent[2];
    for (int k = 0; k < 2; ++k) {
        const Quad::Bits& v = k == 0 ? a : b;
        const int biased = int((v.Hi >> 48) & 0x7fff);
        const uint64_t hi = (v.Hi & ((1ULL << 48) - 1)) | (biased != 0 ? 1ULL << 48 : 0);
        uint32_t* w = k == 0 ? x : y;
        w[0] = uint32_t(v.Lo);
        w[1] = uint32_t(v.Lo >> 32);
        w[2] = uint32_t(hi);
        w[3] = uint32_t(hi >> 32);
        exponent[k] = (biased != 0 ? biased : 1) - Bias;  // of the significand's bit 112
    }
    uint32_t p[8] = {};
    for (int i = 0; i < 4; ++i) {
        uint64_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            const uint64_t t = uint64_t(x[i]) * y[j] + p[i + j] + carry;
            p[i + j] = uint32_t(t);
            carry = t >> 32;
        }
        p[i + 4] = uint32_t(carry);
    }
    auto bit = [&](int n) { return n >= 0 && n < 256 && ((p[n / 32] >> (n % 32)) & 1) != 0; };
    int top = 255;
    while (!bit(top)) --top;
    // The product is P * 2^(ea + eb - 224); its leading 1 stands for
    // 2^(top + ea + eb - 224). The result keeps 113 bits, or fewer below the
    // smallest normal exponent (its last place never below 2^-16494).
    const int scale = exponent[0] + exponent[1] - 224;
    const int lead = top + scale;
    const int last = std::max(lead - 112, 1 - Bias - 112);
    const int cut = last - scale;  // bits of P below the last place, > 0
    unsigned __int128 significand = 0;
    for (int n = 255; n >= cut; --n) significand = (significand << 1) | (bit(n) ? 1 : 0);
    const bool round = bit(cut - 1);
    bool sticky = false;
    for (int n = 0; n < cut - 1 && n < 256; ++n) sticky = sticky || bit(n);
    if (round && (sticky || (significand & 1))) significand += 1;
    int result = last;
    if (significand >> 113) {
        significand >>= 1;  // rounded up to the next power of two
        ++result;
    }
    const uint64_t sign = (a.Hi ^ b.Hi) & (1ULL << 63);
    if (!(significand >> 112)) return {uint64_t(significand), sign | uint64_t(significand >> 64)};  // subnormal
    const int biased = result + 112 + Bias;
    if (biased >= 0x7fff) return {0, sign | (0x7fffULL << 48)};
    const unsigned __int128 fraction = significand & ((unsigned __int128)1 << 112) - 1;
    return {uint64_t(fraction), sign | (uint64_t(biased) << 48) | uint64_t(fraction >> 64)};
}

bool FiniteNonzero(Quad::Bits v) {
    const uint64_t absHi = v.Hi & ~(1ULL << 63);
    return absHi < (0x7fffULL << 48) && (absHi | v.Lo) != 0;
}

int failures = 0;
void Check(bool same, const char* what, Quad::Bits a, Quad::Bits b, Quad::Bits got, Quad::Bits want) {
    if (same || ++failures > 10) return;
    std::printf("%s(%016llx%016llx, %016llx%016llx): Quad %016llx%016llx, the library %016llx%016llx\n", what,
                (unsigned long long)a.Hi, (unsigned long long)a.Lo, (unsigned long long)b.Hi,
                (unsigned long long)b.Lo, (unsigned long long)got.Hi, (unsigned long long)got.Lo,
                (unsigned long long)want.Hi, (unsigned long long)want.Lo);
}
void CheckBits(const char* what, Quad::Bits a, Quad::Bits b, Quad::Bits got, long double want) {
    const Quad::Bits w = ToBits(want);
    Check(got.Hi == w.Hi && got.Lo == w.Lo, what, a, b, got, w);
}
void CheckInt(const char* what, Quad::Bits a, Quad::Bits b, int64_t got, int64_t want) {
    Check(got == want, what, a, b, Quad::Bits{uint64_t(got), 0}, Quad::Bits{uint64_t(want), 0});
}

}  // namespace

int main() {
    QuadCases cases(4);
    // volatile: each operation done here, at run time, by the library.
    volatile long double x, y;
    const int count = 1000000;
    for (int i = 0; i < count; ++i) {
        Quad::Bits a, b;
        cases.Next(a, b);
        if (i % 16 == 0) b = a;  // equal operands for the comparisons
        x = ToReal(a);
        y = ToReal(b);
        CheckBits("add", a, b, Quad::Add(a, b), x + y);
        CheckBits("sub", a, b, Quad::Sub(a, b), x - y);
        if (FiniteNonzero(a) && FiniteNonzero(b)) {
            const Quad::Bits got = Quad::Mul(a, b), want = ExactProduct(a, b);
            Check(got.Hi == want.Hi && got.Lo == want.Lo, "mul", a, b, got, want);
        } else {
            CheckBits("mul", a, b, Quad::Mul(a, b), x * y);
        }
        // The comparisons' results themselves: the compiler calls __letf2
        // for <= and < (and == and !=), __getf2 for >= and >, __unordtf2.
        CheckInt("le", a, b, Quad::CompareLe(a, b) <= 0, x <= y);
        CheckInt("lt", a, b, Quad::CompareLe(a, b) < 0, x < y);
        CheckInt("eq", a, b, Quad::CompareLe(a, b) == 0, x == y);
        CheckInt("ge", a, b, Quad::CompareGe(a, b) >= 0, x >= y);
        CheckInt("gt", a, b, Quad::CompareGe(a, b) > 0, x > y);
        CheckInt("unordered", a, b, Quad::Unordered(a, b), std::isunordered(x, y));
        CheckInt("fixtfsi", a, b, int32_t(Quad::ToInt(a, 32)), [&] {
            volatile int32_t n = int32_t(x);  // compiler-rt's own, whatever the range
            return int64_t(n);
        }());
        CheckInt("fixtfdi", a, b, Quad::ToInt(a, 64), [&] {
            volatile int64_t n = int64_t(x);
            return int64_t(n);
        }());
        const int64_t whole = int64_t(a.Lo) >> (a.Hi % 64);
        volatile int64_t w = whole;
        volatile int32_t w32 = int32_t(whole);
        CheckBits("floatditf", a, b, Quad::FromInt64(whole), static_cast<long double>(w));
        CheckBits("floatsitf", a, b, Quad::FromInt64(int32_t(whole)), static_cast<long double>(w32));
        // Numbers around the whole numbers for the roundings: b's fraction
        // with an exponent between 2^-3 and 2^116.
        const Quad::Bits r{b.Lo & ~((1ULL << (a.Lo % 64)) - 1),
                           (b.Hi & 0x8000ffffffffffffULL) | (uint64_t(16380 + a.Hi % 120) << 48)};
        const Quad::Bits v = (i % 3 == 0) ? a : r;
        x = ToReal(v);
        CheckBits("rintl", v, v, Quad::RoundToWhole(v, Quad::Rounding::NearestEven), rintl(x));
        CheckBits("floorl", v, v, Quad::RoundToWhole(v, Quad::Rounding::Down), floorl(x));
        CheckBits("ceill", v, v, Quad::RoundToWhole(v, Quad::Rounding::Up), ceill(x));
        CheckBits("truncl", v, v, Quad::RoundToWhole(v, Quad::Rounding::TowardZero), truncl(x));
        CheckBits("roundl", v, v, Quad::RoundToWhole(v, Quad::Rounding::NearestAway), roundl(x));
    }
    if (failures > 0) {
        std::printf("%d differences from the library\n", failures);
        return 1;
    }
    std::printf("%d cases: every result the library's, bit for bit\n", count);
    return 0;
}
