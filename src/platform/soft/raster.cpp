#include "platform/soft/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/soft/pixels.h"

namespace Soft {
namespace {

// The rows and columns of the framebuffer that a box touches.
struct Span {
    int32_t x0, x1, y0, y1;
    bool Empty() const { return x0 > x1 || y0 > y1; }
};
Span Clip(const Canvas& canvas, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const DrawArea area = AreaOf(canvas);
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

// Sets count pixels from p on, two at a time: in WebAssembly (no vector
// instructions) twice as fast as std::fill's one at a time.
void FillPixels(uint32_t* p, int32_t count, uint32_t pixel) {
    const uint64_t two = uint64_t(pixel) << 32 | pixel;
    int32_t i = 0;
    for (; i + 1 < count; i += 2) std::memcpy(p + i, &two, sizeof two);
    if (i < count) p[i] = pixel;
}

// Sets the pixels of row y whose centres lie in the interval, within the span.
void FillRun(const Canvas& canvas, int32_t y, const Interval& run, const Span& s, uint32_t pixel) {
    if (run.Empty()) return;
    const double lo = std::max(std::ceil(run.lo), double(s.x0));
    const double hi = std::min(std::floor(run.hi), double(s.x1));
    if (lo > hi) return;
    FillPixels(canvas.Row(y) + int32_t(lo), int32_t(hi) - int32_t(lo) + 1, pixel);
}

}  // namespace

DrawArea AreaOf(const Canvas& canvas) {
    DrawArea area{0, 0, canvas.Width - 1, canvas.Height - 1};
    if (canvas.Clipping) {
        area.Left = std::max(area.Left, canvas.ClipLeft);
        area.Top = std::max(area.Top, canvas.ClipTop);
        area.Right = std::min(area.Right, canvas.ClipRight);
        area.Bottom = std::min(area.Bottom, canvas.ClipBottom);
    }
    return area;
}

namespace {
// The pixels FillRect sets.
Span FillSpan(const Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!canvas.Pixels) return Span{0, -1, 0, -1};
    return Clip(canvas, std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom));
}
}  // namespace

void FillRect(const Canvas& canvas, int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour) {
    const Span s = FillSpan(canvas, left, top, right, bottom);
    if (s.Empty()) return;
    const uint32_t pixel = PixelOf(colour);
    for (int32_t y = s.y0; y <= s.y1; ++y) FillPixels(canvas.Row(y) + s.x0, s.x1 - s.x0 + 1, pixel);
}

// Every pixel whose centre lies within width/2 of the segment between the
// two pixel centres: the capsule around it, row by row as the interval of x
// where its two end discs and the band between them cut the row (the capsule
// is convex, so the hull of the three pieces is the row's run).
void WideLine(const Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour) {
    if (!canvas.Pixels || width < 1) return;
    const double r = width / 2.0;
    const int32_t reach = int32_t(std::ceil(r));
    const Span s = Clip(canvas, int64_t(std::min(x1, x2)) - reach, int64_t(std::min(y1, y2)) - reach,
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
        FillRun(canvas, y, run, s, pixel);
    }
}

namespace {
// The rows of an ellipse inside the clip, each as the pixels lo..hi of the
// outline's colour and of those inLo..inHi of the interior's (lo > hi,
// inLo > inHi: none): row(y, lo, hi, inLo, inHi). The outline is the ring
// between the ellipses of radii r - penWidth/2 and r + penWidth/2; inside
// the inner one is the interior.
template <class Row>
void EllipseRowsOf(const Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t penWidth,
                   Row row) {
    if (!canvas.Pixels || rx < 0 || ry < 0) return;
    const double half = std::max(penWidth, 1) / 2.0;
    const double ox = rx + half, oy = ry + half;  // outer radii
    const double ix = rx - half, iy = ry - half;  // inner radii
    const int32_t reachX = int32_t(std::ceil(ox)), reachY = int32_t(std::ceil(oy));
    const Span s = Clip(canvas, int64_t(cx) - reachX, int64_t(cy) - reachY, int64_t(cx) + reachX,
                        int64_t(cy) + reachY);
    if (s.Empty()) return;
    // The pixels of the span whose centres lie in the interval.
    auto pixels = [&s](const Interval& run, int32_t& lo, int32_t& hi) {
        lo = 0;
        hi = -1;
        if (run.Empty()) return;
        const double from = std::max(std::ceil(run.lo), double(s.x0));
        const double to = std::min(std::floor(run.hi), double(s.x1));
        if (from > to) return;
        lo = int32_t(from);
        hi = int32_t(to);
    };
    for (int32_t y = s.y0; y <= s.y1; ++y) {
        const double dy = double(y) - cy;
        const double outer2 = 1 - (dy * dy) / (oy * oy);
        if (outer2 < 0) continue;
        const double outerHalf = ox * std::sqrt(outer2);
        int32_t lo, hi, inLo = 0, inHi = -1;
        pixels(Interval{cx - outerHalf, cx + outerHalf}, lo, hi);
        if (ix > 0 && iy > 0) {
            const double inner2 = 1 - (dy * dy) / (iy * iy);
            if (inner2 > 0) {
                const double innerHalf = ix * std::sqrt(inner2);
                // Open at its ends: a centre right on the inner edge is outline.
                pixels(Interval{cx - innerHalf + Open, cx + innerHalf - Open}, inLo, inHi);
            }
        }
        row(y, lo, hi, inLo, inHi);
    }
}
}  // namespace

void Ellipse(const Canvas& canvas, int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill) {
    const uint32_t penPixel = PixelOf(pen), fillPixel = PixelOf(fill);
    EllipseRowsOf(canvas, cx, cy, rx, ry, penWidth,
                  [&](int32_t y, int32_t lo, int32_t hi, int32_t inLo, int32_t inHi) {
                      if (lo <= hi) FillPixels(canvas.Row(y) + lo, hi - lo + 1, penPixel);
                      if (inLo <= inHi) FillPixels(canvas.Row(y) + inLo, inHi - inLo + 1, fillPixel);
                  });
}

namespace {
// A program pixel's first and last framebuffer pixel, its centre's pixel,
// and a length in framebuffer pixels (at least one).
int32_t Low(double ratio, int32_t v) { return int32_t(std::floor(v * ratio)); }
int32_t High(double ratio, int32_t v) { return int32_t(std::ceil((v + 1.0) * ratio)) - 1; }
int32_t Centre(double ratio, int32_t v) { return int32_t(std::floor((v + 0.5) * ratio)); }
int32_t Scaled(double ratio, int32_t v) { return std::max(1, int32_t(std::lround(v * ratio))); }
}  // namespace

void SetClipAtRatio(Canvas& canvas, double ratio, int32_t left, int32_t top, int32_t right,
                    int32_t bottom) {
    if (ratio == 1 || right < left || bottom < top)
        canvas.SetClip(left, top, right, bottom);
    else
        canvas.SetClip(Low(ratio, left), Low(ratio, top), High(ratio, right), High(ratio, bottom));
}

void FillRectAtRatio(const Canvas& canvas, double ratio, int32_t left, int32_t top, int32_t right,
                     int32_t bottom, DeviceColour colour) {
    if (ratio == 1) {
        FillRect(canvas, left, top, right, bottom, colour);
        return;
    }
    FillRect(canvas, Low(ratio, std::min(left, right)), Low(ratio, std::min(top, bottom)),
             High(ratio, std::max(left, right)), High(ratio, std::max(top, bottom)), colour);
}

DrawArea FillRectAreaAtRatio(const Canvas& canvas, double ratio, int32_t left, int32_t top,
                             int32_t right, int32_t bottom) {
    const Span s = ratio == 1 ? FillSpan(canvas, left, top, right, bottom)
                              : FillSpan(canvas, Low(ratio, std::min(left, right)),
                                         Low(ratio, std::min(top, bottom)),
                                         High(ratio, std::max(left, right)),
                                         High(ratio, std::max(top, bottom)));
    return DrawArea{s.x0, s.y0, s.x1, s.y1};
}

void WideLineAtRatio(const Canvas& canvas, double ratio, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2, int32_t width, DeviceColour colour) {
    if (ratio == 1) {
        WideLine(canvas, x1, y1, x2, y2, width, colour);
        return;
    }
    WideLine(canvas, Centre(ratio, x1), Centre(ratio, y1), Centre(ratio, x2), Centre(ratio, y2),
             Scaled(ratio, width), colour);
}

namespace {
// An ellipse of the program's pixels in framebuffer pixels.
void EllipseAt(double ratio, int32_t& cx, int32_t& cy, int32_t& rx, int32_t& ry, int32_t& penWidth) {
    if (ratio == 1) return;
    cx = Centre(ratio, cx);
    cy = Centre(ratio, cy);
    rx = int32_t(std::lround(rx * ratio));
    ry = int32_t(std::lround(ry * ratio));
    penWidth = Scaled(ratio, penWidth);
}
}  // namespace

void EllipseAtRatio(const Canvas& canvas, double ratio, int32_t cx, int32_t cy, int32_t rx,
                    int32_t ry, DeviceColour pen, int32_t penWidth, DeviceColour fill) {
    EllipseAt(ratio, cx, cy, rx, ry, penWidth);
    Ellipse(canvas, cx, cy, rx, ry, pen, penWidth, fill);
}

void EllipseRowsAtRatio(const Canvas& canvas, double ratio, int32_t cx, int32_t cy, int32_t rx,
                        int32_t ry, int32_t penWidth, std::vector<EllipseRow>& rows) {
    rows.clear();
    EllipseAt(ratio, cx, cy, rx, ry, penWidth);
    EllipseRowsOf(canvas, cx, cy, rx, ry, penWidth,
                  [&rows](int32_t y, int32_t lo, int32_t hi, int32_t inLo, int32_t inHi) {
                      rows.push_back(EllipseRow{y, lo, hi, inLo, inHi});
                  });
}

}  // namespace Soft
