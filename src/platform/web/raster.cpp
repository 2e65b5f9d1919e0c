// The browser platform's rasteriser: filled rectangles, wide lines with
// round caps and ellipses, drawn straight into the framebuffer without
// antialiasing (as the desktop's painter draws them there).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/platform.h"
#include "platform/web/webplatform.h"

namespace {

// A framebuffer pixel from a device colour (red + 256 green + 65536 blue).
uint32_t PixelOf(DeviceColour c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// The rows and columns of the framebuffer that a box touches.
struct Span {
    int32_t x0, x1, y0, y1;
    bool Empty() const { return x0 > x1 || y0 > y1; }
};
Span Clip(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const WebDrawArea area = DrawArea();
    Span s;
    s.x0 = int32_t(std::max<int64_t>(x0, area.Left));
    s.y0 = int32_t(std::max<int64_t>(y0, area.Top));
    s.x1 = int32_t(std::min<int64_t>(x1, area.Right));
    s.y1 = int32_t(std::min<int64_t>(y1, area.Bottom));
    return s;
}

// A closed interval of x; empty while lo > hi.
struct Interval {
    double lo = 1, hi = 0;
    bool Empty() const { return lo > hi; }
    void Join(const Interval& o) {
        if (o.Empty()) return;
        if (Empty()) {
            *this = o;
            return;
        }
        lo = std::min(lo, o.lo);
        hi = std::max(hi, o.hi);
    }
    void Meet(const Interval& o) {
        lo = std::max(lo, o.lo);
        hi = std::min(hi, o.hi);
    }
};

// How far inside an open boundary a pixel centre must lie.
constexpr double Open = 1e-9;

// The x where a x lies in [low, high] (all x or none when a is 0).
Interval Linear(double a, double low, double high) {
    if (a == 0) return low <= 0 && 0 <= high ? Interval{-1e18, 1e18} : Interval{};
    if (a > 0) return Interval{low / a, high / a};
    return Interval{high / a, low / a};
}

// The x of row y inside the disc of radius r around (cx, cy).
Interval DiscRow(int32_t cx, int32_t cy, double r, int32_t y) {
    const double dy = double(y) - cy;
    const double w2 = r * r - dy * dy;
    if (w2 < 0) return Interval{};
    const double w = std::sqrt(w2);
    return Interval{cx - w, cx + w};
}

// Sets the pixels of row y whose centres lie in the interval, within the span.
void FillRun(int32_t y, const Interval& run, const Span& s, uint32_t pixel) {
    if (run.Empty()) return;
    const double lo = std::max(std::ceil(run.lo), double(s.x0));
    const double hi = std::min(std::floor(run.hi), double(s.x1));
    if (lo > hi) return;
    uint32_t* row = &Web.Pixels[std::size_t(y) * std::size_t(Web.Width)];
    std::fill(row + int32_t(lo), row + int32_t(hi) + 1, pixel);
}

}  // namespace

WebDrawArea DrawArea() {
    WebDrawArea area{0, 0, Web.Width - 1, Web.Height - 1};
    if (Web.Clipping) {
        area.Left = std::max(area.Left, Web.ClipLeft);
        area.Top = std::max(area.Top, Web.ClipTop);
        area.Right = std::min(area.Right, Web.ClipRight);
        area.Bottom = std::min(area.Bottom, Web.ClipBottom);
    }
    return area;
}

namespace WebPixels {

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Web.Clipping = true;
    Web.ClipLeft = left;
    Web.ClipTop = top;
    Web.ClipRight = right;
    Web.ClipBottom = bottom;
}

void EndClip() { Web.Clipping = false; }

void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour) {
    if (Web.Pixels.empty()) return;
    const Span s = Clip(std::min(left, right), std::min(top, bottom), std::max(left, right),
                        std::max(top, bottom));
    if (s.Empty()) return;
    const uint32_t pixel = PixelOf(colour);
    for (int32_t y = s.y0; y <= s.y1; ++y) {
        uint32_t* row = &Web.Pixels[std::size_t(y) * std::size_t(Web.Width)];
        std::fill(row + s.x0, row + s.x1 + 1, pixel);
    }
}

// Every pixel whose centre lies within width/2 of the segment between the
// two pixel centres: the capsule around it, row by row as the interval of x
// where its two end discs and the band between them cut the row (the capsule
// is convex, so the hull of the three pieces is the row's run).
void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour) {
    if (Web.Pixels.empty() || width < 1) return;
    const double r = width / 2.0;
    const int32_t reach = int32_t(std::ceil(r));
    const Span s = Clip(int64_t(std::min(x1, x2)) - reach, int64_t(std::min(y1, y2)) - reach,
                        int64_t(std::max(x1, x2)) + reach, int64_t(std::max(y1, y2)) + reach);
    if (s.Empty()) return;
    const uint32_t pixel = PixelOf(colour);
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    for (int32_t y = s.y0; y <= s.y1; ++y) {
        Interval run;
        run.Join(DiscRow(x1, y1, r, y));
        run.Join(DiscRow(x2, y2, r, y));
        if (length > 0) {
            // |(x - x1) dy - (y - y1) dx| <= r L and 0 <= (x - x1) dx + (y - y1) dy <= L^2.
            const double py = double(y) - y1;
            Interval band = Linear(dy, py * dx - r * length, py * dx + r * length);
            band.Meet(Linear(dx, -py * dy, length * length - py * dy));
            if (!band.Empty()) {
                band.lo += x1;
                band.hi += x1;
                run.Join(band);
            }
        }
        FillRun(y, run, s, pixel);
    }
}

// The outline is the ring between the ellipses of radii r - penWidth/2 and
// r + penWidth/2; inside the inner one is the interior.
void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill) {
    if (Web.Pixels.empty() || rx < 0 || ry < 0) return;
    const double half = std::max(penWidth, 1) / 2.0;
    const double ox = rx + half, oy = ry + half;  // outer radii
    const double ix = rx - half, iy = ry - half;  // inner radii
    const int32_t reachX = int32_t(std::ceil(ox)), reachY = int32_t(std::ceil(oy));
    const Span s = Clip(int64_t(cx) - reachX, int64_t(cy) - reachY, int64_t(cx) + reachX,
                        int64_t(cy) + reachY);
    if (s.Empty()) return;
    const uint32_t penPixel = PixelOf(pen), fillPixel = PixelOf(fill);
    for (int32_t y = s.y0; y <= s.y1; ++y) {
        const double dy = double(y) - cy;
        const double outer2 = 1 - (dy * dy) / (oy * oy);
        if (outer2 < 0) continue;
        const double outerHalf = ox * std::sqrt(outer2);
        FillRun(y, Interval{cx - outerHalf, cx + outerHalf}, s, penPixel);
        if (ix > 0 && iy > 0) {
            const double inner2 = 1 - (dy * dy) / (iy * iy);
            if (inner2 > 0) {
                const double innerHalf = ix * std::sqrt(inner2);
                // Open at its ends: a centre right on the inner edge is outline.
                FillRun(y, Interval{cx - innerHalf + Open, cx + innerHalf - Open}, s, fillPixel);
            }
        }
    }
}

}  // namespace WebPixels
