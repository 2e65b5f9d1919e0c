// Rectangles of pixels for the tests' checks of where something was drawn,
// the platform's own types left aside: a point, and a rectangle given by its
// top left corner and size or by two corners (both included).
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

struct Point {
    int32_t X = 0, Y = 0;
    constexpr Point() = default;
    constexpr Point(int32_t x, int32_t y) : X(x), Y(y) {}
    friend constexpr bool operator==(const Point&, const Point&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Point& p) {
        return out << "(" << p.X << ", " << p.Y << ")";
    }
};

// Empty while its width or height is 0 or less.
struct Rect {
    int32_t X = 0, Y = 0, W = 0, H = 0;
    constexpr Rect() = default;
    constexpr Rect(int32_t x, int32_t y, int32_t w, int32_t h) : X(x), Y(y), W(w), H(h) {}
    constexpr Rect(Point topLeft, Point bottomRight)
        : X(topLeft.X), Y(topLeft.Y), W(bottomRight.X - topLeft.X + 1),
          H(bottomRight.Y - topLeft.Y + 1) {}
    constexpr bool isEmpty() const { return W <= 0 || H <= 0; }
    constexpr int32_t left() const { return X; }
    constexpr int32_t top() const { return Y; }
    constexpr int32_t width() const { return W; }
    constexpr int32_t height() const { return H; }
    constexpr int32_t right() const { return X + W - 1; }
    constexpr int32_t bottom() const { return Y + H - 1; }
    constexpr Point topLeft() const { return Point(X, Y); }
    constexpr bool contains(int32_t x, int32_t y) const {
        return !isEmpty() && x >= X && x <= right() && y >= Y && y <= bottom();
    }
    constexpr bool contains(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && r.X >= X && r.right() <= right() && r.Y >= Y &&
               r.bottom() <= bottom();
    }
    // The smallest rectangle holding both.
    Rect& operator|=(const Rect& r) {
        if (r.isEmpty()) return *this;
        if (isEmpty()) return *this = r;
        const int32_t l = std::min(X, r.X), t = std::min(Y, r.Y);
        const int32_t rt = std::max(right(), r.right()), b = std::max(bottom(), r.bottom());
        return *this = Rect(Point(l, t), Point(rt, b));
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return (a.isEmpty() && b.isEmpty()) || (a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H);
    }
    friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
        return out << r.W << "x" << r.H << "+" << r.X << "+" << r.Y;
    }
};
