// The months on the year's run (key "m"): the step nearest to the first day
// of each month, marked with its date on the analemma diagram and on the
// sphere's analemma, and the month names under the year diagram's day axis.
// The marks of a month appear as the year's run reaches its step, as the
// analemma itself is drawn step by step.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"

constexpr int MonthsPerYear = 12;

// The step of the year's pass nearest to the first day of each month of the
// pass's year (the year of its middle step; January first, of two steps as
// near the earlier), from the pass's Julian days. The pass from 31 December
// 2001 marks 1 January at its first step, 31 December.
void MonthSteps(const YearRow (&rows)[StepsPerPass], int32_t (&steps)[MonthsPerYear]);

// The label of the first day of month (1..12) and the month's short name,
// in the current language, Windows-1252.
std::string MonthDateLabel(int month);
std::string MonthShortName(int month);

struct ScreenPoint {
    int32_t X = 0, Y = 0;
};

// Where labels may stand: inside Bounds (edges included), inside the disc
// when it has a radius, off the obstacles, and at least Clearance pixels
// from the curve.
struct LabelRoom {
    PixelBox Bounds;
    Real DiscX = 0, DiscY = 0, DiscRadius = 0;
    std::vector<PixelBox> Obstacles;
    Real Clearance = 4;
};

// The cell of each month's label beside the curve (the points of the pass's
// steps in order, a closed figure): on the side of the curve away from its
// other parts, as near to the month's point as the room allows, no label on
// another. A month whose point lies outside the room gets no label (an empty
// cell); where the room has no free place the label keeps inside it and off
// the other labels if it can.
void PlaceMonthLabels(const std::vector<ScreenPoint>& curve, const int32_t (&steps)[MonthsPerYear],
                      const int32_t (&widths)[MonthsPerYear], int32_t height, const LabelRoom& room,
                      PixelBox (&cells)[MonthsPerYear]);

// The months' state of one start: the pass's numbers (computed once, with
// the model's state kept as it was), the labels' places for the screen's
// layout, the steps the analemma diagram has drawn since "a" came on, and
// the pixels under the marks laid over the two diagrams.
struct MonthMarksState {
    bool YearComputed = false, YearFailed = false;
    YearRow Rows[StepsPerPass];
    int32_t Steps[MonthsPerYear] = {};

    bool DiagramPlaced = false;
    PixelBox DiagramCells[MonthsPerYear];
    bool SkyPlaced = false;
    PixelBox SkyCells[MonthsPerYear];
    ScreenPoint SkyPoints[MonthsPerYear];

    std::bitset<StepsPerPass> DiagramReached;
    std::vector<ScreenPatch> UnderDiagram, UnderNames;
};

// The pass's numbers for the marks; false where the model fails on them.
bool MonthYearKnown();
// The step of the year's run that the current Julian day is.
int32_t CurrentStep();

// The labels' type size, and the mark's radius on a month's point (pixels).
constexpr int32_t MonthLabelPoints = 8;
constexpr int32_t MonthMarkRadius = 2;

// A time step's part: before it draws, the marks laid over the analemma
// diagram and the year diagram come off (the pixels under them back); after
// it has drawn the step with its index, they are laid on again while "m" is
// on. A step of a replay that the next one follows (laid : false) only
// notes that the step was reached: the next step would take its marks off
// again before it draws, leaving what lay under them, so only the replay's
// last step lays them on.
void TakeOffMonthMarks();
void PutOnMonthMarks(int32_t step, bool laid = true);
