// The sphere drawing, seen through the calls that reach the kernel: this
// test supplies its own MoveTo, LineTo, SetPenWidth and world mapping, which
// record the world point, the pen width and the colour of every move and line.
// (The kernel's own versions are not linked in: nothing else of it is used.)

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"

namespace {

struct Call {
    bool line;     // false: a move
    Real x, y;     // world coordinates
    int32_t pen;   // pen width in force
    int32_t colour;
};

struct Recorder {
    std::vector<Call> calls;
    std::vector<int32_t> penWidths;  // every SetPenWidth, in order
    Real lastX = 0, lastY = 0;
    int32_t pen = 1;
} Rec;

constexpr int32_t Colour = 7;

}  // namespace

// The kernel's entry points the sphere module calls.
int32_t WorldToScreenX(Real x) {
    Rec.lastX = x;
    return 0;
}
int32_t WorldToScreenY(Real y) {
    Rec.lastY = y;
    return 0;
}
int32_t TraceToScreenX(TraceReal x) { return WorldToScreenX(x); }
int32_t TraceToScreenY(TraceReal y) { return WorldToScreenY(y); }
void MoveTo(int32_t, int32_t) { Rec.calls.push_back({false, Rec.lastX, Rec.lastY, Rec.pen, -1}); }
void LineTo(int32_t, int32_t, int32_t colour) {
    Rec.calls.push_back({true, Rec.lastX, Rec.lastY, Rec.pen, colour});
}
void SetPenWidth(int32_t width) {
    Rec.pen = width;
    Rec.penWidths.push_back(width);
}

namespace {

constexpr Real Deg = DegToRad;

Matrix Identity() {
    Matrix M;
    RotationX(0, M);
    return M;
}
// Turns +Y into +Z, so that a point's longitude on the equator can be read
// off the picture as the angle of (x, y).
Matrix YUp() {
    Matrix M;
    RotationX(Pi / 2, M);
    return M;
}

Real AngleOf(const Call& c) { return std::atan2(c.y, c.x) / Deg; }
// The angle in 0 .. 360, 360 kept apart from 0 by the index it was reached at.
Real Longitude(const Call& c, bool last) {
    Real a = AngleOf(c);
    if (a < -1e-9L) a += 360;
    if (last && std::fabs(a) < 1e-9L) a = 360;
    return a;
}

class SphereTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitSphere();
        Rec = Recorder{};
    }
};

TEST_F(SphereTest, InitialFlagsShowOnlyTheFrontHalfOfTheEquatorThin) {
    // The equator through the identity: depth Y = sin(longitude), so the
    // longitudes 180..360 are in front.
    for (bool backInstead : {false, true}) {
        SCOPED_TRACE(backInstead ? "back half" : "front half");
        InitSphere();
        Rec = Recorder{};
        if (backInstead) {
            Sph.DrawFront = false;
            Sph.DrawBack = true;
        }
        DrawParallel(Identity(), Colour, 1, 0, 0, 360, 5);
        ASSERT_EQ(Rec.calls.size(), 73u);
        EXPECT_FALSE(Rec.calls[0].line);
        for (int k = 1; k < 72; ++k) {
            if (k == 36) continue;  // 180 degrees: on the outline up to rounding
            const bool front = k > 36;
            EXPECT_EQ(Rec.calls[k].line, front != backInstead) << "longitude " << 5 * k;
            EXPECT_EQ(Rec.calls[k].pen, 1) << "longitude " << 5 * k;
            if (Rec.calls[k].line) {
                EXPECT_EQ(Rec.calls[k].colour, Colour);
            }
        }
    }
}

TEST_F(SphereTest, ThickFrontWidensOnlyFrontSegmentsAndTheOutlineStaysThin) {
    Sph.ThickFront = true;
    Sph.ThickBack = true;
    Sph.DrawFront = false;  // both halves hidden: only the outline remains
    Sph.DrawBack = false;
    Matrix tilt;
    RotationX(-55 * Deg, tilt);
    DrawSphereGrid(tilt, Colour, 1, 90, 360, 30);
    // The outline comes first: 13 points from 0 to 360 degrees, every
    // segment drawn, thin.
    ASSERT_GE(Rec.calls.size(), 13u);
    EXPECT_FALSE(Rec.calls[0].line);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_TRUE(Rec.calls[k].line) << k;
        EXPECT_EQ(Rec.calls[k].pen, 1) << k;
    }
    // Nothing else of the grid is drawn.
    for (size_t i = 13; i < Rec.calls.size(); ++i) EXPECT_FALSE(Rec.calls[i].line) << i;

    Rec = Recorder{};
    Sph.DrawFront = true;
    Sph.ThickBack = false;
    DrawParallel(Identity(), Colour, 1, 0, 0, 360, 5);
    for (int k = 1; k < 72; ++k) {
        if (k == 36) continue;
        const bool front = k > 36;
        EXPECT_EQ(Rec.calls[k].pen, front ? 3 : 1) << "longitude " << 5 * k;
        EXPECT_EQ(Rec.calls[k].line, front) << "longitude " << 5 * k;
    }
}

TEST_F(SphereTest, ParallelWithStepSevenEndsWithACutStepOnTheEnd) {
    Sph.DrawBack = true;  // every segment drawn
    DrawParallel(YUp(), Colour, 1, 0, 0, 360, 7);
    ASSERT_EQ(Rec.calls.size(), 53u);  // 0, 7, ..., 357, then 360
    for (size_t k = 0; k < Rec.calls.size(); ++k) {
        const bool last = k + 1 == Rec.calls.size();
        const Real expected = last ? 360 : 7.0L * k;
        EXPECT_NEAR(Longitude(Rec.calls[k], last), expected, 1e-9) << k;
        EXPECT_EQ(Rec.calls[k].line, k > 0) << k;
    }
    // The full circle ends exactly on its first point.
    EXPECT_NEAR(Rec.calls.back().x, Rec.calls.front().x, 1e-15);
    EXPECT_NEAR(Rec.calls.back().y, Rec.calls.front().y, 1e-15);
}

TEST_F(SphereTest, CirclesVisitTheirAnglesInOrderFromAMove) {
    // A meridian at longitude 0 through the identity: world y = sin(latitude),
    // world x = cos(latitude). A parallel through YUp: the angle of (x, y) is
    // the longitude.
    struct Case {
        bool meridian;
        Real start, end, step;
        std::vector<Real> visits;  // degrees
    };
    std::vector<Real> down, fromMinus85;
    for (int lat = 85; lat >= -85; lat -= 5) down.push_back(lat);
    for (int lat = -85; lat < 85; lat += 9) fromMinus85.push_back(lat);
    fromMinus85.push_back(85);
    const std::vector<Case> cases = {
        {true, 85, -85, 5, down},
        {true, -85, 85, 9, fromMinus85},
        {true, 30, 30, 5, {30}},          // a single move
        {true, 10, 12, 5, {10, 12}},      // the first step is already cut
        {false, 90, 0, 30, {90, 60, 30, 0}},
    };
    Sph.DrawBack = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.meridian ? "meridian " : "parallel ") << c.start
                                          << " to " << c.end << " step " << c.step);
        Rec = Recorder{};
        if (c.meridian)
            DrawMeridian(Identity(), Colour, 1, 0, c.start, c.end, c.step);
        else
            DrawParallel(YUp(), Colour, 1, 0, c.start, c.end, c.step);
        ASSERT_EQ(Rec.calls.size(), c.visits.size());
        for (size_t k = 0; k < c.visits.size(); ++k) {
            EXPECT_NEAR(AngleOf(Rec.calls[k]), c.visits[k], 1e-9) << k;
            EXPECT_EQ(Rec.calls[k].line, k > 0) << k;
        }
    }
}

TEST_F(SphereTest, FirstPointIsAMoveEvenInTheShownHalf) {
    // Start points deep in the front half, with the front drawn thick: the
    // first point is a move with its width set, the next one a line.
    Sph.ThickFront = true;
    DrawParallel(Identity(), Colour, 1, 0, 270, 300, 10);  // Y < 0 throughout
    ASSERT_EQ(Rec.calls.size(), 4u);
    EXPECT_FALSE(Rec.calls[0].line);
    EXPECT_EQ(Rec.calls[0].pen, 3);
    EXPECT_TRUE(Rec.calls[1].line);
    // The pen keeps the width of the last point.
    EXPECT_EQ(Rec.penWidths.back(), 3);

    Rec = Recorder{};
    Sph.ThickFront = false;
    DrawParallel(Identity(), Colour, 1, 0, 270, 300, 10);
    EXPECT_EQ(Rec.penWidths.back(), 1);
}

TEST_F(SphereTest, GreatArcDrawsTheQuarterAndTheWholeEquator) {
    Sph.DrawBack = true;
    const Spherical A{5, 0, 0}, B{5, Pi / 2, 0};  // their own radius is ignored
    DrawGreatArc(YUp(), A, B, 2, 5, Colour, false);
    ASSERT_EQ(Rec.calls.size(), 19u);  // 0, 5, ..., 90
    for (size_t k = 0; k < Rec.calls.size(); ++k) {
        EXPECT_NEAR(AngleOf(Rec.calls[k]), 5.0L * k, 1e-9) << k;
        EXPECT_NEAR(std::hypot(Rec.calls[k].x, Rec.calls[k].y), 2, 1e-12) << k;
        EXPECT_EQ(Rec.calls[k].line, k > 0) << k;
    }
    // The move to A does not set the pen.
    EXPECT_EQ(Rec.penWidths.size(), 18u);

    Rec = Recorder{};
    DrawGreatArc(YUp(), A, B, 1, 5, Colour, true);
    ASSERT_EQ(Rec.calls.size(), 73u);
    for (size_t k = 0; k < Rec.calls.size(); ++k)
        EXPECT_NEAR(Longitude(Rec.calls[k], k == 72), 5.0L * k, 1e-9) << k;
    EXPECT_NEAR(Rec.calls.back().x, 1, 1e-15);
    EXPECT_NEAR(Rec.calls.back().y, 0, 1e-15);

    // An arc whose end is not a whole number of steps away ends on B.
    Rec = Recorder{};
    DrawGreatArc(YUp(), A, Spherical{1, 12 * Deg, 0}, 1, 5, Colour, false);
    ASSERT_EQ(Rec.calls.size(), 4u);
    EXPECT_NEAR(AngleOf(Rec.calls.back()), 12, 1e-9);
}

TEST_F(SphereTest, GreatArcBetweenEqualDirectionsIsOneMove) {
    // A direction whose unit vector has a dot product with itself just above
    // 1 by rounding: without limiting, the arc cosine would fail on it.
    Spherical S{1, 0, 0};
    bool found = false;
    for (int i = 1; i < 10000 && !found; ++i) {
        S = Spherical{1, 0.001L * i, 0.0007L * i};
        Vector V;
        SphericalToVector(S, V);
        Normalize(V);
        found = DotProduct(V, V) > 1;
    }
    ASSERT_TRUE(found);
    EXPECT_THROW(ArcCos(1 + std::numeric_limits<Real>::epsilon()), FloatError);

    EXPECT_NO_THROW(DrawGreatArc(Identity(), S, S, 1, 5, Colour, false));
    ASSERT_EQ(Rec.calls.size(), 1u);
    EXPECT_FALSE(Rec.calls[0].line);
}

TEST_F(SphereTest, GridWithSpacingTwentyRunsItsParallelsFromMinus100To80) {
    // Step 90: every circle has 5 points. Meridian spacing 360: the meridians
    // at 0 and 360.
    Sph.DrawBack = true;
    DrawSphereGrid(Identity(), Colour, 1, 20, 360, 90);
    // The outline, ten parallels, two meridians of three points (-85, 5, 85).
    ASSERT_EQ(Rec.calls.size(), 5u + 10 * 5u + 2 * 3u);
    std::vector<Real> parallels;
    for (size_t i = 5; i < 5 + 10 * 5; i += 5) {
        EXPECT_FALSE(Rec.calls[i].line);
        // The first point at longitude 0 lies at (cos phi, sin phi).
        parallels.push_back(AngleOf(Rec.calls[i]));
    }
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(parallels[k], -100 + 20 * k, 1e-9) << k;
}

TEST_F(SphereTest, UnusableStepsAndSpacingsDrawNothing) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const Real inf = std::numeric_limits<Real>::infinity();
    const Matrix M = Identity();
    const Spherical A{1, 0, 0}, B{1, 1, 0};
    for (Real step : {0.0L, -5.0L, 1e-30L, 1e-4L, nan}) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        Rec = Recorder{};
        DrawParallel(M, Colour, 1, 0, 0, 360, step);
        DrawMeridian(M, Colour, 1, 0, 85, -85, step);
        DrawGreatArc(M, A, B, 1, step, Colour, true);
        DrawSphereGrid(M, Colour, 1, 10, 10, step);
        EXPECT_TRUE(Rec.calls.empty());
        EXPECT_TRUE(Rec.penWidths.empty());
    }
    for (Real spacing : {0.0L, -10.0L, 1e-20L, nan}) {
        SCOPED_TRACE(::testing::Message() << "spacing " << spacing);
        Rec = Recorder{};
        DrawSphereGrid(M, Colour, 1, spacing, 10, 5);
        DrawSphereGrid(M, Colour, 1, 10, spacing, 5);
        EXPECT_TRUE(Rec.calls.empty());
    }
    // A span that no step of reasonable size crosses.
    Rec = Recorder{};
    DrawParallel(M, Colour, 1, 0, 0, 1e30L, 5);
    DrawMeridian(M, Colour, 1, 0, -inf, 0, 5);
    EXPECT_TRUE(Rec.calls.empty());
    // A fine but usable step still draws.
    DrawParallel(M, Colour, 1, 0, 0, 360, 0.01L);
    EXPECT_EQ(Rec.calls.size(), 36001u);
}

}  // namespace
