// The orbit's panel: its sliders' ranges and values, the change of a value
// with its check against the model and the redraw, the panel's drawing, its
// keys and the mouse on it.

#include "analemma/orbitpanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "texts/texts.h"

OrbitPanelState Panel;

void ResetOrbitPanel() { Panel = OrbitPanelState{}; }

namespace {

// The panel's rows, counted like the key help's (0 at the bottom): the title
// and two rows of hints at the top, then for each slider a text row (name,
// value, range or refusal) over its track; below them the key help's own
// bottom rows (the speed hint, Esc, the other keys) stay.
constexpr int TitleRow = KeyHelpHeadingRow;
constexpr int KeysRow = TitleRow - 1, LargeKeysRow = TitleRow - 2;
constexpr int FirstSliderRow = TitleRow - 3;
constexpr int LowestPanelRow = FirstSliderRow - 2 * SliderCount + 1;  // 3
static_assert(LowestPanelRow == 3, "the panel ends above the speed hint's row");
int TextRow(int slider) { return FirstSliderRow - 2 * slider; }
int TrackRow(int slider) { return TextRow(slider) - 1; }

// In characters: the slider's name column, the track's start and length.
constexpr int NameChars = 20;
constexpr int TrackStartChars = 2, TrackChars = 40;
constexpr int32_t KnobRadius = 5;  // pixels
constexpr int32_t TickHalf = 3;    // pixels above and below the track

// The key help's font, in which the panel is drawn and measured: its size
// as at the last drawing (the pointer comes between the drawings).
struct PanelMetrics {
    int32_t CharWidth = 8, CharHeight = 16, MaxY = 0;
};
PanelMetrics Metrics;

void SetPanelFont() {
    SetFont("Courier", 10, Regular);
    Metrics = {Gfx.CharWidth, Gfx.CharHeight, MaxY()};
}

int32_t RowBottom(int k) { return Metrics.MaxY - BottomGap - k * Metrics.CharHeight; }

constexpr TextKey SliderNames[SliderCount] = {TextKey::PanelObliquity, TextKey::PanelEccentricity,
                                              TextKey::PanelShift, TextKey::PanelLatitude};

// A value to whole hundredths: what the questions' answers have at most, so
// that a value reached by steps is the one a typed answer gives.
Real Hundredths(Real value) { return std::round(value * 100) / 100; }

std::string ValueText(Slider slider, Real value) {
    std::string text = AnswerText(value);
    if (slider == Slider::Shift) text += Text(TextKey::UnitDays);
    if (slider == Slider::Latitude) text += Maths.DegreeSign;
    return text;
}

// The model's state set back to where the running start's year began, so
// that the year computed anew is the one a start with the new values gives.
void SeedModel(const SunPlace& place) {
    Sun.MeanAnomaly = place.MeanAnomaly;
    Sun.EccentricAnomaly = place.EccentricAnomaly;
    Sun.OrbitElements.SemiLatusRectum = place.SemiLatusRectum;
    Sun.SunLongitude = place.Longitude;
    Sun.SunRightAscension = place.RightAscension;
    Sun.SunDeclination = place.Declination;
    Sun.VLambda = place.VLambda;
    Sun.VAlpha = place.VAlpha;
}

// The orbit with one value changed, as the start's answers would set it.
void ApplyOrbitValue(Slider slider, Real value) {
    const Real shift = Sun.PerihelionShift;
    switch (slider) {
        case Slider::Obliquity:
            ApplyOrbitAnswers(true, value, Sun.EccentricityFactor, 0);
            Sun.PerihelionShift = shift;
            Sun.ObliquityFactorText = AnswerText(value);
            break;
        case Slider::Eccentricity:
            ApplyOrbitAnswers(true, Sun.ObliquityFactor, value, 0);
            Sun.PerihelionShift = shift;
            Sun.EccentricityFactorText = AnswerText(value);
            break;
        case Slider::Shift:
            ApplyOrbitAnswers(true, Sun.ObliquityFactor, Sun.EccentricityFactor, value);
            Sun.PerihelionShiftText = AnswerText(value);
            break;
        case Slider::Latitude:
            break;
    }
}

// Whether the model computes the whole pass with the value: the year of a
// start with the orbit's values as they are and this one changed, computed
// from those inputs alone (the running program's state is not touched) and
// kept for that start's parts and months.
bool ModelTakes(Slider slider, Real value) {
    YearInputs inputs;
    inputs.ChangeOrbit = true;  // as the slider's values are applied
    inputs.ObliquityFactor = slider == Slider::Obliquity ? value : Sun.ObliquityFactor;
    inputs.EccentricityFactor = slider == Slider::Eccentricity ? value : Sun.EccentricityFactor;
    inputs.PerihelionShiftDays = slider == Slider::Shift ? value : SliderValue(Slider::Shift);
    inputs.StartDate = Year.StartDate;
    inputs.TimeOfDay = Year.TimeOfDay;
    inputs.Seed = Year.StartSeed;
    inputs.Latitude = Observer.Latitude;
    try {
        ComputeYearAhead(inputs);
    } catch (const FloatError&) {
        return false;
    }
    return true;
}

// The year so far drawn anew, from the running start's own beginning. Also
// for a change of the panel alone (another slider chosen, a refusal): where
// the steps' drawings meet the panel they stand over it, as when the panel
// was opened, so that the picture is always the one "o" gives.
void RedrawFromStart() {
    SeedModel(Year.StartSeed);
    RedrawYear();
}

Real ValueAtX(Slider slider, int32_t x) {
    const SliderRange r = RangeOf(slider);
    const Real value = ValueOfShare(r, Real(x - TrackLeft()) / Real(TrackRight() - TrackLeft()));
    if (value >= r.Max) return r.Max;
    return std::clamp(Hundredths(std::round(value / r.Step) * r.Step), r.Min, r.Max);
}

// The least factor that makes the orbit's eccentricity 1: the model takes
// every factor below it (as the start's question does) and none from it on.
Real EccentricityLimit() {
    const Real e = Sun.OrbitElements.Eccentricity;
    if (e <= 0) return 1;
    Real limit = 1 / e;
    while (limit * e < 1) limit = std::nextafter(limit, Real(2) * limit);
    while (std::nextafter(limit, Real(0)) * e >= 1) limit = std::nextafter(limit, Real(0));
    return limit;
}

}  // namespace

Real ShareOf(const SliderRange& r, Real value) {
    if (r.Max <= r.Min) return 0;
    value = std::clamp(value, r.Min, r.Max);
    if (r.KneeShare <= 0) return (value - r.Min) / (r.Max - r.Min);
    if (value <= r.Knee) return (value - r.Min) / (r.Knee - r.Min) * r.KneeShare;
    return r.KneeShare + (value - r.Knee) / (r.Max - r.Knee) * (1 - r.KneeShare);
}

Real ValueOfShare(const SliderRange& r, Real share) {
    share = std::clamp<Real>(share, 0, 1);
    if (share >= 1) return r.Max;
    if (r.KneeShare <= 0) return r.Min + share * (r.Max - r.Min);
    if (share <= r.KneeShare) return r.Min + share / r.KneeShare * (r.Knee - r.Min);
    return r.Knee + (share - r.KneeShare) / (1 - r.KneeShare) * (r.Max - r.Knee);
}

SliderRange RangeOf(Slider slider) {
    switch (slider) {
        case Slider::Obliquity: return {0, 3, 1, 0.1L, 0.5L};
        case Slider::Eccentricity:
            // The factors up to 3 on the first two thirds of the track, as
            // even as the obliquity's; beyond them ever longer ellipses.
            return {0, EccentricityLimit(), 1, 0.1L, 1, 3, 2.0L / 3};
        case Slider::Shift: return {-182, 182, 0, 1, 10};
        case Slider::Latitude: return {MinLatitude, MaxLatitude, DefaultLatitude, 1, 10};
    }
    return {};
}

Real SliderValue(Slider slider) {
    switch (slider) {
        case Slider::Obliquity: return Sun.ObliquityFactor;
        case Slider::Eccentricity: return Sun.EccentricityFactor;
        case Slider::Shift:
            // Back from radians; to millionths of a day, as typed.
            return std::round(Sun.PerihelionShift * ShiftDaysPerTurn / TwoPi * 1e6L) / 1e6L;
        case Slider::Latitude: return Observer.Latitude;
    }
    return 0;
}

std::string AnswerText(Real value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2Lf", static_cast<long double>(Hundredths(value)));
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    if (out == "-0") out = "0";
    const std::size_t dot = out.find('.');
    if (dot != std::string::npos) out.replace(dot, 1, Text(TextKey::DecimalMark));
    return out;
}

bool SetSlider(Slider slider, Real value) {
    const SliderRange r = RangeOf(slider);
    value = std::clamp(value, r.Min, r.Max);
    Panel.Selected = slider;
    if (value == SliderValue(slider)) {
        if (Panel.RefusedSlider >= 0) {
            Panel.RefusedSlider = -1;
            RedrawFromStart();
        }
        return true;
    }
    if (slider != Slider::Latitude && !ModelTakes(slider, value)) {
        Panel.RefusedSlider = int(slider);
        Panel.RefusedValue = value;
        RedrawFromStart();
        return false;
    }
    Panel.RefusedSlider = -1;
    if (slider == Slider::Latitude) {
        Observer.Latitude = value;
    } else {
        ApplyOrbitValue(slider, value);
        // The next start's questions offer the changed orbit.
        Prog.ChangeAnswer = Text(TextKey::YesLetters)[0];
        Prog.ChangeOrbit = true;
    }
    RedrawFromStart();
    return true;
}

void ToggleOrbitPanel() {
    Prog.ShowOrbitPanel = !Prog.ShowOrbitPanel;
    Panel.RefusedSlider = -1;
    Panel.Dragged = -1;
    Panel.Pending = false;
    RedrawFromStart();
}

void OrbitPanelKey(KeyCommand command) {
    const Slider slider = Panel.Selected;
    const SliderRange r = RangeOf(slider);
    const Real value = SliderValue(slider);
    switch (command) {
        case KeyCommand::PanelPrevious:
            Panel.Selected = Slider((int(slider) + SliderCount - 1) % SliderCount);
            Panel.RefusedSlider = -1;
            RedrawFromStart();
            break;
        case KeyCommand::PanelNext:
            Panel.Selected = Slider((int(slider) + 1) % SliderCount);
            Panel.RefusedSlider = -1;
            RedrawFromStart();
            break;
        case KeyCommand::PanelMore: SetSlider(slider, Hundredths(value + r.Step)); break;
        case KeyCommand::PanelLess: SetSlider(slider, Hundredths(value - r.Step)); break;
        case KeyCommand::PanelMuchMore: SetSlider(slider, Hundredths(value + r.LargeStep)); break;
        case KeyCommand::PanelMuchLess: SetSlider(slider, Hundredths(value - r.LargeStep)); break;
        case KeyCommand::PanelDefault: SetSlider(slider, r.Default); break;
        default: break;
    }
}

int32_t TrackLeft() { return TrackStartChars * Metrics.CharWidth; }
int32_t TrackRight() { return (TrackStartChars + TrackChars) * Metrics.CharWidth; }

int32_t TrackX(Slider slider, Real value) {
    return TrackLeft() + int32_t(std::lround(ShareOf(RangeOf(slider), value) *
                                             (TrackRight() - TrackLeft())));
}

int32_t TrackY(Slider slider) {
    return RowBottom(TrackRow(int(slider))) - Metrics.CharHeight / 2;
}

int SliderAt(int32_t x, int32_t y) {
    if (!Prog.ShowOrbitPanel || x < 0 || x > TrackRight() + KnobRadius) return -1;
    for (int i = 0; i < SliderCount; ++i) {
        const int32_t top = RowBottom(TextRow(i)) - Metrics.CharHeight;
        if (y >= top && y < RowBottom(TrackRow(i))) return i;
    }
    return -1;
}

void DrawOrbitPanel() {
    SetPanelFont();
    SetTextAlign(AlignLeft, AlignBottom);
    const int32_t top = RowBottom(TitleRow) - Metrics.CharHeight;
    const int32_t bottom = RowBottom(LowestPanelRow);
    // As wide as the key help's rows it covers, and as its own.
    int32_t width = TrackRight() + KnobRadius + 1;
    for (int k = LowestPanelRow; k <= TitleRow; ++k) width = std::max(width, TextWidth(KeyHelpRow(k)));
    const auto name = [](KeyCommand c) { return QuotedKeyName(KeyFor(c)); };
    const std::string texts[3] = {
        FillIn(Text(TextKey::PanelTitle), {name(KeyCommand::OrbitPanel)}),
        FillIn(Text(TextKey::PanelKeys),
               {name(KeyCommand::PanelPrevious), name(KeyCommand::PanelNext),
                name(KeyCommand::PanelMore), name(KeyCommand::PanelLess),
                name(KeyCommand::PanelDefault)}),
        FillIn(Text(TextKey::PanelLargeKeys),
               {name(KeyCommand::PanelMuchMore), name(KeyCommand::PanelMuchLess)})};
    for (const std::string& text : texts) width = std::max(width, TextWidth(text));

    SetFillColour(255, Gfx.White, Gfx.White);
    FillRect(0, top, width + 1, bottom - top + 1);

    OutTextAt(0, RowBottom(TitleRow), texts[0], Gfx.LightRed);
    OutTextAt(0, RowBottom(KeysRow), texts[1], Gfx.LightRed);
    OutTextAt(0, RowBottom(LargeKeysRow), texts[2], Gfx.LightRed);

    for (int i = 0; i < SliderCount; ++i) {
        const Slider slider = Slider(i);
        const bool selected = slider == Panel.Selected;
        const SliderRange r = RangeOf(slider);
        const Real value = SliderValue(slider);
        std::string label = Text(SliderNames[i]);
        if (label.size() < std::size_t(NameChars)) label.resize(NameChars, ' ');
        std::string line = std::string(selected ? "> " : "  ") + label + " = " + ValueText(slider, value);
        OutTextAt(0, RowBottom(TextRow(i)), line, selected ? Gfx.Black : Gfx.LightRed);
        const int32_t after = TextWidth(line + "  ");
        if (Panel.RefusedSlider == i) {
            OutTextAt(after, RowBottom(TextRow(i)),
                      FillIn(Text(TextKey::PanelRefused), {ValueText(slider, Panel.RefusedValue)}),
                      Gfx.Red);
        } else {
            OutTextAt(after, RowBottom(TextRow(i)),
                      FillIn(Text(TextKey::PanelRange), {ValueText(slider, r.Min), ValueText(slider, r.Max)}),
                      Gfx.LightRed);
        }
        // The track with its ends and the default marked, and the knob.
        const int32_t y = TrackY(slider);
        SetPenWidth(1);
        const int32_t colour = selected ? Gfx.Black : Gfx.DarkGray;
        DrawLine(TrackLeft(), y, TrackRight(), y, colour);
        for (const int32_t x : {TrackLeft(), TrackRight(), TrackX(slider, r.Default),
                                TrackX(slider, r.KneeShare > 0 ? r.Knee : r.Default)})
            DrawLine(x, y - TickHalf, x, y + TickHalf, colour);
        const int32_t knob = selected ? Gfx.LightRed : Gfx.DarkGray;
        SetFillColour(255, knob, knob);
        DrawEllipse(TrackX(slider, value), y, KnobRadius, KnobRadius);
    }
}

bool OrbitPanelPointer(PointerAction action, int32_t x, int32_t y) {
    if (!Prog.ShowOrbitPanel || !Win.Started || Prog.Aborted || Prog.StartRunning) {
        Panel.Dragged = -1;
        return false;
    }
    switch (action) {
        case PointerAction::Press: {
            const int slider = SliderAt(x, y);
            if (slider < 0) return false;
            Panel.Dragged = slider;
            break;
        }
        case PointerAction::Move:
            if (Panel.Dragged < 0) return false;
            break;
        case PointerAction::Release:
            if (Panel.Dragged < 0) return false;
            break;
    }
    Panel.Pending = true;
    Panel.PendingSlider = Panel.Dragged;
    Panel.PendingValue = ValueAtX(Slider(Panel.Dragged), x);
    if (action == PointerAction::Release) Panel.Dragged = -1;
    return true;
}

bool ApplyPointer() {
    Win.PointerPending = false;
    if (!Panel.Pending) return false;
    Panel.Pending = false;
    if (Prog.ShowOrbitPanel) SetSlider(Slider(Panel.PendingSlider), Panel.PendingValue);
    return true;
}
