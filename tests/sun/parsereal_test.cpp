// The number reader of the dialog and the command line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "text/parsereal.h"

namespace {

struct Accepted {
    std::string text;
    Real value;
};

TEST(ParseReal, AcceptsPlainDecimalNumbers) {
    const std::vector<Accepted> cases = {
        {"2", 2},          {" 2", 2},          {"   -2.5", -2.5L},   {"+7", 7},
        {"1.5", 1.5L},     {"0.0", 0},         {"1.00", 1},          {"5.", 5},
        {".25", 0.25L},    {"1e3", 1000},      {"1E+3", 1000},       {"-2.5e-2", -0.025L},
        {"365.25", 365.25L}, {"1.e2", 100},    {"007", 7},
        {"1e4932", 1e4932L},                   // near the top of the extended range
        {"1e-5000", 0},                        // too small to tell from 0: taken as 0
    };
    for (const Accepted& c : cases) {
        Real value = -999;
        int32_t errorPos = -1;
        ParseReal(c.text, value, errorPos);
        EXPECT_EQ(errorPos, 0) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
    // Every digit counts: the value is the extended value nearest the text.
    Real value = 0;
    int32_t errorPos = -1;
    ParseReal("0.1", value, errorPos);
    EXPECT_EQ(value, 0.1L);
    ParseReal("-0", value, errorPos);
    EXPECT_EQ(errorPos, 0);
    EXPECT_TRUE(value == 0 && std::signbit(value));
}

struct Rejected {
    std::string text;
    int32_t errorPos;
};

TEST(ParseReal, RejectsWithThePositionOfTheFirstBadCharacter) {
    const std::vector<Rejected> cases = {
        {"", 1},          // empty
        {"   ", 4},       // ends too early: one past the end
        {"2 ", 2},        // nothing may follow, not even a blank
        {"1.5.3", 4},     // the dialog's 1,5,3 after the comma became a point
        {"1,5", 2},       // a comma is not read here; the callers turn it into a point
        {"abc", 1},       {"  x", 3},     {"+", 2},         {"-", 2},
        {"+-1", 2},       {".", 2},       {"-.", 3},        {".e5", 2},
        {"e5", 1},        {"1e", 3},      {"1e+", 4},       {"1ex", 3},
        {"1e5.0", 4},     {"\t1", 1},     {"1 e5", 2},
        {"nan", 1},       {"inf", 1},     {"-infinity", 2}, {"0x1p3", 2},
        {"1e5000", 2},    // beyond the extended range: marked at the exponent
        {"  -2.5E99999", 7},
        {std::string(5000, '9'), 1},  // beyond the range without an exponent
    };
    for (const Rejected& c : cases) {
        Real value = 42;
        int32_t errorPos = 0;
        ParseReal(c.text, value, errorPos);
        EXPECT_EQ(errorPos, c.errorPos) << '"' << c.text.substr(0, 20) << '"';
        EXPECT_EQ(value, 42) << "value changed for \"" << c.text.substr(0, 20) << '"';
    }
}

}  // namespace
