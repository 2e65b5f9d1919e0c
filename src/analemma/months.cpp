// The months on the year's run: the steps of the first days, the labels'
// places beside the figure of eight, and the marks laid over the analemma
// diagram and the year diagram. The sphere draws its own marks with each
// picture (scene.cpp).

#include "analemma/months.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "astro/astro.h"
#include "texts/texts.h"
#include "window/window.h"

void MonthSteps(const YearRow (&rows)[StepsPerPass], int32_t (&steps)[MonthsPerYear]) {
    const int32_t year = rows[StepsPerPass / 2].Date.Year;
    for (int m = 0; m < MonthsPerYear; ++m) {
        const Real first = JulianDay(DateRec{1, m + 1, year}, 12.0L);
        int32_t best = 0;
        for (int32_t k = 1; k < StepsPerPass; ++k)
            if (std::fabs(rows[k].JD - first) < std::fabs(rows[best].JD - first)) best = k;
        steps[m] = best;
    }
}

namespace {

// The month's entry (1..12) of a list of twelve with "|" between them.
std::string MonthEntry(TextKey list, int month) {
    const std::string& entries = Text(list);
    std::size_t start = 0;
    for (int m = 1; m < month; ++m) {
        const std::size_t bar = entries.find('|', start);
        if (bar == std::string::npos) return {};
        start = bar + 1;
    }
    return entries.substr(start, entries.find('|', start) - start);
}

}  // namespace

std::string MonthShortName(int month) { return MonthEntry(TextKey::MonthNames, month); }

std::string MonthDateLabel(int month) { return MonthEntry(TextKey::MonthDateLabels, month); }

namespace {

struct Pt {
    Real X = 0, Y = 0;
};

// The box's pixels as an area: from the left edge of its first pixel to the
// right edge of its last.
struct Area {
    Real L, T, R, B;
};
Area AreaOf(const PixelBox& b) { return {b.Left - 0.5L, b.Top - 0.5L, b.Right + 0.5L, b.Bottom + 0.5L}; }

// The sign of hypot(dx, dy) - length. Where the squares lie clearly apart
// they decide (their rounding is far smaller than the share); only near the
// length is the root taken.
constexpr Real ClearShare = 1e-6L;
int CompareLength(Real dx, Real dy, Real length) {
    if (length > 0) {
        const Real d2 = dx * dx + dy * dy, l2 = length * length;
        if (d2 < l2 * (1 - ClearShare)) return -1;
        if (d2 > l2 * (1 + ClearShare)) return 1;
    }
    const Real d = std::hypot(dx, dy);
    return d < length ? -1 : d > length ? 1 : 0;
}

// Whether the point lies nearer to the area than reach.
bool PointNearArea(Pt p, const Area& a, Real reach) {
    const Real dx = std::max({a.L - p.X, Real(0), p.X - a.R});
    const Real dy = std::max({a.T - p.Y, Real(0), p.Y - a.B});
    return CompareLength(dx, dy, reach) < 0;
}

// Whether the point lies nearer to the segment a-b than reach.
bool PointNearSegment(Pt p, Pt a, Pt b, Real reach) {
    const Real dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
    Real t = len2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2 : 0;
    t = std::clamp<Real>(t, 0, 1);
    return CompareLength(p.X - a.X - t * dx, p.Y - a.Y - t * dy, reach) < 0;
}

// Whether the segment a-b passes through the area (Liang-Barsky).
bool SegmentMeetsArea(Pt a, Pt b, const Area& r) {
    Real t0 = 0, t1 = 1;
    const Real dx = b.X - a.X, dy = b.Y - a.Y;
    const Real p[4] = {-dx, dx, -dy, dy};
    const Real q[4] = {a.X - r.L, r.R - a.X, a.Y - r.T, r.B - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            const Real t = q[i] / p[i];
            if (p[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
            if (t0 > t1) return false;
        }
    }
    return true;
}

// Whether the segment a-b comes nearer to the area than reach: it passes
// through it, or one of its ends lies nearer to the area, or one of the
// area's corners nearer to the segment (the first found decides).
bool SegmentNearArea(Pt a, Pt b, const Area& r, Real reach) {
    if (SegmentMeetsArea(a, b, r)) return 0 < reach;
    if (PointNearArea(a, r, reach) || PointNearArea(b, r, reach)) return true;
    for (const Pt c : {Pt{r.L, r.T}, Pt{r.R, r.T}, Pt{r.L, r.B}, Pt{r.R, r.B}})
        if (PointNearSegment(c, a, b, reach)) return true;
    return false;
}

// Whether the segments a-b and c-d cross.
bool SegmentsCross(Pt a, Pt b, Pt c, Pt d) {
    auto side = [](Pt p, Pt q, Pt r) { return (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X); };
    const Real d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool Inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
           inner.Bottom <= outer.Bottom;
}

bool InDisc(const PixelBox& b, const LabelRoom& room) {
    if (room.DiscRadius <= 0) return true;
    const Area a = AreaOf(b);
    for (const Pt c : {Pt{a.L, a.T}, Pt{a.R, a.T}, Pt{a.L, a.B}, Pt{a.R, a.B}})
        if (CompareLength(c.X - room.DiscX, c.Y - room.DiscY, room.DiscRadius) > 0) return false;
    return true;
}

PixelBox Grown(const PixelBox& b, int32_t by) {
    return {b.Left - by, b.Top - by, b.Right + by, b.Bottom + by};
}

// The candidates' directions off the outward normal (degrees) and their
// gaps from the point (pixels); a candidate costs its gap and a pixel for
// each ten degrees it turns away.
constexpr int MaxTurn = 180, TurnStep = 15;
constexpr int MaxGap = 60, GapStep = 2;
// Free places enough to be placed late.
constexpr int EnoughPlaces = 40;
constexpr Real TurnCost = 0.1L;  // pixels per degree
// Beyond a quarter turn a label stands on the curve's inner side: only
// where the outer side has no room within some twenty pixels more.
constexpr int InnerTurn = 90;
constexpr Real InnerSideCost = 20;
// The parts of the curve this near a point (pixels) pass through it.
constexpr Real OwnSegmentReach = 3;
// The least gap between two labels, in pixels.
constexpr int32_t LabelGap = 1;

}  // namespace

void PlaceMonthLabels(const std::vector<ScreenPoint>& curve, const int32_t (&steps)[MonthsPerYear],
                      const int32_t (&widths)[MonthsPerYear], int32_t height, const LabelRoom& room,
                      PixelBox (&cells)[MonthsPerYear]) {
    const int32_t n = int32_t(curve.size());
    std::vector<Pt> pts(curve.size());
    for (int32_t i = 0; i < n; ++i) pts[i] = {Real(curve[i].X), Real(curve[i].Y)};

    // The segments' boxes, for the quick test of which of them lie near a
    // cell.
    struct SegmentBox {
        int32_t L, T, R, B;
    };
    std::vector<SegmentBox> segments(std::size_t(std::max(n - 1, 0)));
    for (int32_t i = 0; i + 1 < n; ++i)
        segments[i] = {std::min(curve[i].X, curve[i + 1].X), std::min(curve[i].Y, curve[i + 1].Y),
                       std::max(curve[i].X, curve[i + 1].X), std::max(curve[i].Y, curve[i + 1].Y)};
    // And the boxes of runs of segments, so that a cell far from a run
    // passes all of them at once.
    constexpr int32_t RunLength = 8;
    std::vector<SegmentBox> runs;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const SegmentBox& b = segments[i];
        if (i % RunLength == 0) {
            runs.push_back(b);
            continue;
        }
        SegmentBox& r = runs.back();
        r = {std::min(r.L, b.L), std::min(r.T, b.T), std::max(r.R, b.R), std::max(r.B, b.B)};
    }

    // Each candidate with its turn's cosine and sine, the same for every
    // month and every placing: worked out once.
    struct Candidate {
        Real Cost, Turn, Gap, Cos, Sin;
    };
    static const std::vector<Candidate> order = [] {
        std::vector<Candidate> candidates;
        for (int turn = -MaxTurn; turn <= MaxTurn; turn += TurnStep)
            for (int gap = GapStep; gap <= MaxGap; gap += GapStep)
                candidates.push_back({gap + std::abs(turn) * TurnCost +
                                          (std::abs(turn) > InnerTurn ? InnerSideCost : 0),
                                      Real(turn), Real(gap), std::cos(turn * DegToRad),
                                      std::sin(turn * DegToRad)});
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.Cost < b.Cost; });
        return candidates;
    }();

    Pt middle;
    for (const Pt& q : pts) middle = {middle.X + q.X / n, middle.Y + q.Y / n};

    for (PixelBox& c : cells) c = PixelBox{};
    bool placed[MonthsPerYear] = {};
    // Each month's free places, counted up to a few: the months with the
    // fewest are placed first (pass 0 counts, pass 1 places).
    int freePlaces[MonthsPerYear] = {};
    int placingOrder[MonthsPerYear];
    // What the passes find of each month's point and candidates that does
    // not hang on the labels placed: its normal, and each candidate's cell
    // and whether it lies in the room and off the curve (-1: not known yet).
    struct Tried {
        PixelBox Cell;
        int8_t InRoom = -1, OffCurve = -1;
    };
    Pt normals[MonthsPerYear];
    bool normalKnown[MonthsPerYear] = {};
    std::vector<Tried> tried(std::size_t(MonthsPerYear) * order.size());
    for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < MonthsPerYear; ++k) {
        if (pass == 1 && k == 0) {
            for (int j = 0; j < MonthsPerYear; ++j) placingOrder[j] = j;
            std::stable_sort(placingOrder, placingOrder + MonthsPerYear,
                             [&](int a, int b) { return freePlaces[a] < freePlaces[b]; });
        }
        const int m = pass == 0 ? k : placingOrder[k];
        const int32_t s = steps[m];
        if (s < 0 || s >= n) continue;
        const Pt p = pts[s];
        const PixelBox at{curve[s].X, curve[s].Y, curve[s].X, curve[s].Y};
        if (!Inside(at, room.Bounds)) continue;

        // The normal of the curve at the point, turned to the side where a
        // ray from it crosses the fewest other parts of the curve (those
        // through the point itself not counted: the pass's last step lies
        // beside its first), or else away from the figure's middle.
        if (!normalKnown[m]) {
            const Pt before = pts[std::max(s - 1, 0)], after = pts[std::min(s + 1, n - 1)];
            Real tx = after.X - before.X, ty = after.Y - before.Y;
            const Real len = std::hypot(tx, ty);
            if (len > 0) tx /= len, ty /= len;
            else tx = 1, ty = 0;
            const Pt normal{-ty, tx};
            const Pt opposite{-normal.X, -normal.Y};
            // The crossings of the rays both ways.
            constexpr Real Far = 100000;
            const Pt endAhead{p.X + normal.X * Far, p.Y + normal.Y * Far};
            const Pt endBehind{p.X + opposite.X * Far, p.Y + opposite.Y * Far};
            int ahead = 0, behind = 0;
            // (A segment whose box lies farther than the reach from the
            // point is farther from it too.)
            const int32_t Reach = int32_t(std::ceil(OwnSegmentReach));
            const SegmentBox reach{curve[s].X - Reach, curve[s].Y - Reach, curve[s].X + Reach,
                                   curve[s].Y + Reach};
            for (int32_t i = 0; i + 1 < n; ++i) {
                const SegmentBox& box = segments[i];
                const bool far =
                    box.R < reach.L || box.L > reach.R || box.B < reach.T || box.T > reach.B;
                if (!far && PointNearSegment(p, pts[i], pts[i + 1], OwnSegmentReach)) continue;
                if (SegmentsCross(p, endAhead, pts[i], pts[i + 1])) ++ahead;
                if (SegmentsCross(p, endBehind, pts[i], pts[i + 1])) ++behind;
            }
            const bool turned =
                behind < ahead || (behind == ahead && (p.X - middle.X) * opposite.X +
                                                              (p.Y - middle.Y) * opposite.Y >
                                                          0);
            normals[m] = turned ? opposite : normal;
            normalKnown[m] = true;
        }
        const Pt normal = normals[m];
        Tried* const triedOfMonth = &tried[std::size_t(m) * order.size()];

        auto cellFor = [&](const Candidate& c) {
            const Real ux = normal.X * c.Cos - normal.Y * c.Sin;
            const Real uy = normal.X * c.Sin + normal.Y * c.Cos;
            // The cell's centre so far out that its nearest side is the gap
            // away from the point along the direction.
            const Real reach = std::fabs(ux) * widths[m] / 2 + std::fabs(uy) * height / 2;
            const Real cx = p.X + ux * (c.Gap + reach), cy = p.Y + uy * (c.Gap + reach);
            PixelBox b;
            b.Left = int32_t(std::lround(cx - widths[m] / 2.0L));
            b.Top = int32_t(std::lround(cy - height / 2.0L));
            b.Right = b.Left + widths[m] - 1;
            b.Bottom = b.Top + height - 1;
            return b;
        };
        auto inRoom = [&](const PixelBox& b) { return Inside(b, room.Bounds) && InDisc(b, room); };
        auto offLabels = [&](const PixelBox& b) {
            const PixelBox grown = Grown(b, LabelGap);
            for (int k = 0; k < MonthsPerYear; ++k)
                if (placed[k] && cells[k].Meets(grown)) return false;
            for (const PixelBox& o : room.Obstacles)
                if (o.Meets(grown)) return false;
            return true;
        };
        auto offCurve = [&](const PixelBox& b) {
            const Area a = AreaOf(b);
            const Area near{a.L - room.Clearance, a.T - room.Clearance, a.R + room.Clearance,
                            a.B + room.Clearance};
            // Only the segments near enough to matter are measured: those
            // whose box meets the area. The boxes' corners are whole pixels,
            // so the area's edges are taken to the whole pixels inside it.
            const int64_t nearL = int64_t(std::ceil(near.L)), nearR = int64_t(std::floor(near.R));
            const int64_t nearT = int64_t(std::ceil(near.T)), nearB = int64_t(std::floor(near.B));
            auto apart = [&](const SegmentBox& box) {
                return box.R < nearL || box.L > nearR || box.B < nearT || box.T > nearB;
            };
            for (std::size_t r = 0; r < runs.size(); ++r) {
                if (apart(runs[r])) continue;
                const std::size_t end = std::min(segments.size(), (r + 1) * RunLength);
                for (std::size_t i = r * RunLength; i < end; ++i)
                    if (!apart(segments[i]) &&
                        SegmentNearArea(pts[i], pts[i + 1], a, room.Clearance))
                        return false;
            }
            return n != 1 || !PointNearArea(pts[0], a, room.Clearance);
        };

        // The candidate's cell and tests, each found once for both passes.
        auto cellOf = [&](std::size_t c) -> const PixelBox& {
            Tried& t = triedOfMonth[c];
            if (t.InRoom < 0) {
                t.Cell = cellFor(order[c]);
                t.InRoom = inRoom(t.Cell) ? 1 : 0;
            }
            return t.Cell;
        };
        auto roomOf = [&](std::size_t c) {
            cellOf(c);
            return triedOfMonth[c].InRoom == 1;
        };
        auto curveOf = [&](std::size_t c) {
            Tried& t = triedOfMonth[c];
            if (t.OffCurve < 0) t.OffCurve = offCurve(cellOf(c)) ? 1 : 0;
            return t.OffCurve == 1;
        };

        if (pass == 0) {
            for (std::size_t c = 0; c < order.size(); ++c)
                if (roomOf(c) && offLabels(cellOf(c)) && curveOf(c) &&
                    ++freePlaces[m] >= EnoughPlaces)
                    break;
            continue;
        }
        PixelBox chosen, second, third;
        for (std::size_t c = 0; c < order.size(); ++c) {
            if (!roomOf(c)) continue;
            const PixelBox& b = cellOf(c);
            if (third.Empty()) third = b;
            if (!offLabels(b)) continue;
            if (second.Empty()) second = b;
            if (!curveOf(c)) continue;
            chosen = b;
            break;
        }
        cells[m] = !chosen.Empty() ? chosen : !second.Empty() ? second : third;
        placed[m] = true;
    }
}

bool MonthYearKnown() {
    MonthMarksState& months = Prog.Months;
    if (months.YearComputed) return !months.YearFailed;
    months.YearComputed = true;
    // The same numbers as the run's steps, computed ahead; the run goes on
    // from the state it had. Where the running start's own year was computed
    // ahead (the orbit panel's try of a value), the marks take that.
    if (const YearRow* rows = RowsAhead(ModelOrbit(UsedEccentricity(), UsedObliquity()),
                                        Year.StartJD, Year.StartSeed)) {
        std::copy(rows, rows + StepsPerPass, months.Rows);
        MonthSteps(months.Rows, months.Steps);
        return true;
    }
    const YearState year = Year;
    const SunModelState sun = Sun;
    try {
        ComputeYear(months.Rows);
        MonthSteps(months.Rows, months.Steps);
    } catch (const FloatError&) {
        months.YearFailed = true;
    }
    Year = year;
    Sun = sun;
    return !months.YearFailed;
}

int32_t CurrentStep() {
    return int32_t(std::lround((Year.CurrentJD - Year.StartJD) / DaysPerStep));
}

namespace {

constexpr int32_t LabelPoints = MonthLabelPoints;
constexpr int32_t MarkRadius = MonthMarkRadius;
// The labels keep this far from the diagram's curve: its pen and the dots
// of "d" stay clear (pixels).
constexpr Real DiagramClearance = 5;
constexpr int32_t InkMargin = 3;     // a text's ink may reach beyond its cell
// The day axis's ticks: long on screens this wide or wider (pixels).
constexpr int32_t WideAxisScreen = 800, LongAxisTick = 10, ShortAxisTick = 5;

// The pixels a text drawn with its cell at the box's top left corner may
// change, and those a mark may change.
PixelBox TextPatchBox(const PixelBox& cell) { return Grown(cell, InkMargin); }
PixelBox MarkPatchBox(int32_t x, int32_t y) { return Grown({x, y, x, y}, MarkRadius + 2); }

void SetLabelFont() {
    SetFont("Courier", LabelPoints, Regular);
    SetTextAlign(AlignLeft, AlignTop);
}

// The label's size in the current font.
void LabelSize(const std::string& text, int32_t& width, int32_t& height) {
    const PixelBox cell = TextCellAt(0, 0, text);
    width = cell.Right - cell.Left + 1;
    height = cell.Bottom - cell.Top + 1;
}

// The analemma diagram's world window, as its time step sets it.
void SetAnalemmaWindow() {
    const AnalemmaFrame box = AnalemmaViewport();
    SetViewport(box.Left, box.Right, box.Top, box.Bottom);
    SetWorldWindow(-AnalemmaZRange, AnalemmaZRange, -AnalemmaDeclinationRange,
                   AnalemmaDeclinationRange);
}

ScreenPoint DiagramPoint(const YearRow& row) {
    return {WorldToScreenX(row.EquationOfTime), WorldToScreenY(row.Delta / DegToRad)};
}

void PlaceOnDiagram(const std::vector<PixelBox>& axisLabels) {
    MonthMarksState& months = Prog.Months;
    months.DiagramPlaced = true;
    SetAnalemmaWindow();
    std::vector<ScreenPoint> curve;
    for (const YearRow& row : months.Rows) curve.push_back(DiagramPoint(row));
    int32_t widths[MonthsPerYear], height = 0;
    for (int m = 0; m < MonthsPerYear; ++m) LabelSize(MonthDateLabel(m + 1), widths[m], height);
    LabelRoom room;
    room.Bounds = {AnalemmaLeft, AnalemmaTop, AnalemmaRight - 1, AnalemmaFreeBottom() - 1};
    room.Obstacles = axisLabels;
    room.Clearance = DiagramClearance;
    PlaceMonthLabels(curve, months.Steps, widths, height, room, months.DiagramCells);
    // Only the points the diagram shows carry a label: the curve is cut at
    // its viewport.
    const AnalemmaFrame frame = AnalemmaViewport();
    for (int m = 0; m < MonthsPerYear; ++m) {
        const ScreenPoint p = curve[months.Steps[m]];
        if (p.X < frame.Left || p.X > frame.Right || p.Y < frame.Top || p.Y > frame.Bottom)
            months.DiagramCells[m] = PixelBox{};
    }
}

// The middle of each month in days of the pass, across the day axis.
Real MonthMiddle(int m) {
    const MonthMarksState& months = Prog.Months;
    const int32_t year = months.Rows[StepsPerPass / 2].Date.Year;
    const Real first = JulianDay(DateRec{1, m + 1, year}, 12.0L);
    const Real next = m + 1 < MonthsPerYear ? JulianDay(DateRec{1, m + 2, year}, 12.0L)
                                            : JulianDay(DateRec{1, 1, year + 1}, 12.0L);
    return (first + next) / 2 - months.Rows[0].JD;
}

void PutOnNames() {
    MonthMarksState& months = Prog.Months;
    SetViewport(DiagramLeft, DiagramRight(), DiagramTop, DiagramBottom());
    SetWorldWindow(0, DaysPerPass, -1, 1);
    // Under the day axis, in the free row between its ticks and its
    // numbers (which the axis writes a line below its ticks, in the screen's
    // type).
    const int32_t tick = MaxX() >= WideAxisScreen ? LongAxisTick : ShortAxisTick;
    SetFont("Courier", 10, Regular);
    const int32_t numbersTop = WorldToScreenY(0) + tick + Gfx.CharHeight;
    SetLabelFont();
    SetTextAlign(AlignCentre, AlignBottom);
    std::vector<std::pair<PixelBox, std::string>> names;
    for (int m = 0; m < MonthsPerYear; ++m) {
        const std::string name = MonthShortName(m + 1);
        const int32_t x = WorldToScreenX(MonthMiddle(m));
        const PixelBox cell = TextCellAt(x, numbersTop, name);
        names.push_back({cell, name});
        months.UnderNames.push_back(KeepScreenPatch(TextPatchBox(cell)));
    }
    for (const auto& [cell, name] : names)
        OutTextAt((cell.Left + cell.Right + 1) / 2, numbersTop, name, Gfx.DarkGray);
}

void PutOnDiagram(const std::vector<PixelBox>& axisLabels) {
    MonthMarksState& months = Prog.Months;
    SetLabelFont();
    if (!months.DiagramPlaced) PlaceOnDiagram(axisLabels);
    SetAnalemmaWindow();
    std::vector<int> shown;
    for (int m = 0; m < MonthsPerYear; ++m) {
        if (months.DiagramCells[m].Empty() || !months.DiagramReached[months.Steps[m]]) continue;
        shown.push_back(m);
        const ScreenPoint p = DiagramPoint(months.Rows[months.Steps[m]]);
        months.UnderDiagram.push_back(KeepScreenPatch(MarkPatchBox(p.X, p.Y)));
        months.UnderDiagram.push_back(KeepScreenPatch(TextPatchBox(months.DiagramCells[m])));
    }
    SetLabelFont();
    SetPenWidth(1);
    SetFillColour(255, Gfx.Black, Gfx.Black);
    for (const int m : shown) {
        const ScreenPoint p = DiagramPoint(months.Rows[months.Steps[m]]);
        DrawEllipse(p.X, p.Y, MarkRadius, MarkRadius);
        const PixelBox& cell = months.DiagramCells[m];
        OutTextAt(cell.Left, cell.Top, MonthDateLabel(m + 1), Gfx.Black);
    }
}

}  // namespace

void TakeOffMonthMarks() {
    MonthMarksState& months = Prog.Months;
    for (auto it = months.UnderNames.rbegin(); it != months.UnderNames.rend(); ++it)
        PutBackScreenPatch(*it);
    months.UnderNames.clear();
    // With "a" switched off the diagram's box is white already, marks and
    // all: what lay under them is gone with the curve.
    if (Prog.DrawAnalemma)
        for (auto it = months.UnderDiagram.rbegin(); it != months.UnderDiagram.rend(); ++it)
            PutBackScreenPatch(*it);
    months.UnderDiagram.clear();
}

void PutOnMonthMarks(int32_t step, bool laid) {
    MonthMarksState& months = Prog.Months;
    if (!Prog.DrawAnalemma) months.DiagramReached.reset();
    else if (step >= 0 && step < StepsPerPass) months.DiagramReached.set(std::size_t(step));
    if (!laid || !Prog.ShowMonths || !MonthYearKnown()) return;
    // The analemma's axis labels, as its step wrote them, before another
    // diagram's viewport forgets them.
    const std::vector<PixelBox> axisLabels = Gfx.AxisLabels;
    PutOnNames();
    if (Prog.DrawAnalemma) PutOnDiagram(axisLabels);
    else SetAnalemmaWindow();
}
