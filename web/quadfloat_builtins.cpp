// The page's long double arithmetic: the run-time functions the compiler
// calls for binary128 (compiler-rt's __addtf3, __multf3, the comparisons and
// the conversions to and from whole numbers) and the C library's roundings
// to whole numbers (musl's rintl, floorl, ceill, truncl, roundl), replaced by
// Quad's (maths/quadfloat.h): the same results bit for bit, in a fraction of
// the time (tests/maths/quadfloat_test.cpp, tests/web/quadfloat_check.cpp).
// The linker takes these before the libraries' own, which it then leaves
// out.
//
// Each is defined in the form WebAssembly passes a long double in: as its
// two 64-bit halves, low half first, and a long double result through a
// pointer to its place, given first. Taking long double itself would make
// the compiler store every argument to memory and load it back.
//
// Compiled without link-time optimisation (web/CMakeLists.txt): the
// compiler emits its calls to these only after that stage, which would have
// dropped them as unused.

#include <cstdint>

#include "maths/quadfloat.h"

using Quad::Bits;

extern "C" {

void __addtf3(Bits* r, uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) {
    *r = Quad::Add({aLo, aHi}, {bLo, bHi});
}
// a - b as a + (-b), through the one copy of the addition.
void __subtf3(Bits* r, uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) {
    __addtf3(r, aLo, aHi, bLo, bHi ^ (1ULL << 63));
}
void __multf3(Bits* r, uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) {
    *r = Quad::Mul({aLo, aHi}, {bLo, bHi});
}

// compiler-rt's comparisons in one object: every one of them, else the
// linker would bring that object for a missing one and find two of each.
int __letf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) {
    return Quad::CompareLe({aLo, aHi}, {bLo, bHi});
}
int __getf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) {
    return Quad::CompareGe({aLo, aHi}, {bLo, bHi});
}
int __unordtf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) {
    return Quad::Unordered({aLo, aHi}, {bLo, bHi}) ? 1 : 0;
}
int __eqtf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) { return __letf2(aLo, aHi, bLo, bHi); }
int __lttf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) { return __letf2(aLo, aHi, bLo, bHi); }
int __netf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) { return __letf2(aLo, aHi, bLo, bHi); }
int __cmptf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) { return __letf2(aLo, aHi, bLo, bHi); }
int __gttf2(uint64_t aLo, uint64_t aHi, uint64_t bLo, uint64_t bHi) { return __getf2(aLo, aHi, bLo, bHi); }

void __floatsitf(Bits* r, int32_t value) { *r = Quad::FromInt64(value); }
void __floatditf(Bits* r, int64_t value) { *r = Quad::FromInt64(value); }
int32_t __fixtfsi(uint64_t lo, uint64_t hi) { return int32_t(Quad::ToInt({lo, hi}, 32)); }
int64_t __fixtfdi(uint64_t lo, uint64_t hi) { return Quad::ToInt({lo, hi}, 64); }

void rintl(Bits* r, uint64_t lo, uint64_t hi) { *r = Quad::RoundToWhole({lo, hi}, Quad::Rounding::NearestEven); }
void floorl(Bits* r, uint64_t lo, uint64_t hi) { *r = Quad::RoundToWhole({lo, hi}, Quad::Rounding::Down); }
void ceill(Bits* r, uint64_t lo, uint64_t hi) { *r = Quad::RoundToWhole({lo, hi}, Quad::Rounding::Up); }
void truncl(Bits* r, uint64_t lo, uint64_t hi) { *r = Quad::RoundToWhole({lo, hi}, Quad::Rounding::TowardZero); }
void roundl(Bits* r, uint64_t lo, uint64_t hi) { *r = Quad::RoundToWhole({lo, hi}, Quad::Rounding::NearestAway); }

}  // extern "C"
