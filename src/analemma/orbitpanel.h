// The orbit's panel ("o"): four sliders in the place of the key help, for
// the obliquity factor, the eccentricity factor, the perihelion's shift and
// the observer's latitude, changed while the year runs. Each change draws
// the year so far anew for the new values, at the same day, with the same
// switches and view. A value the model refuses is not taken: the picture
// stays, and the slider says so.
#pragma once

#include <cstdint>
#include <string>

#include "analemma/keys.h"
#include "maths/maths.h"
#include "window/window.h"

enum class Slider : int { Obliquity, Eccentricity, Shift, Latitude };
constexpr int SliderCount = 4;

struct SliderRange {
    Real Min = 0, Max = 0, Default = 0;
    Real Step = 0, LargeStep = 0;  // "+"/"-", and with Shift
    // A track of two even pieces: from Min up to Knee on the share
    // KneeShare of its length, the rest up to Max beyond (KneeShare 0: one
    // even track).
    Real Knee = 0, KneeShare = 0;
};
// A value's place along the slider's track (0..1), and back.
Real ShareOf(const SliderRange& range, Real value);
Real ValueOfShare(const SliderRange& range, Real share);
// The slider's range now: the eccentricity factor's ends where the orbit
// would no longer be closed (the model's limit, as for the start's answer).
SliderRange RangeOf(Slider slider);
// The slider's value now, from the model's state and the observer.
Real SliderValue(Slider slider);

struct OrbitPanelState {
    Slider Selected = Slider::Obliquity;
    // The last value refused, and its slider (none: -1).
    int RefusedSlider = -1;
    Real RefusedValue = 0;
    // The slider dragged with the mouse (none: -1), and the value the pointer
    // asks for, to be taken at the next tick.
    int Dragged = -1;
    bool Pending = false;
    int PendingSlider = 0;
    Real PendingValue = 0;
};
extern OrbitPanelState Panel;
void ResetOrbitPanel();

// Sets a slider to a value (clamped to its range): true when taken (and the
// picture drawn anew), false when the model refuses it (nothing changes but
// the slider's message). The value already there is taken without a redraw.
bool SetSlider(Slider slider, Real value);

// "o": the panel shown in the key help's place, or the key help again.
void ToggleOrbitPanel();
// The panel's keys while it is shown.
void OrbitPanelKey(KeyCommand command);
// Draws the panel over the key help's rows above the speed hint.
void DrawOrbitPanel();

// The window's pointer listener: a press on a slider chooses it and asks
// for the value under the pointer, a move with the button held drags it, a
// release ends the drag. Nothing is drawn here: the next tick takes the
// value (ApplyPointer).
bool OrbitPanelPointer(PointerAction action, int32_t x, int32_t y);
// Takes the value the pointer asked for; true when there was one.
bool ApplyPointer();

// The slider whose rows hold the screen point, or -1.
int SliderAt(int32_t x, int32_t y);
// The track's ends and a value's place on it, in pixels.
int32_t TrackLeft();
int32_t TrackRight();
int32_t TrackX(Slider slider, Real value);
// The middle row of a slider's track, in pixels.
int32_t TrackY(Slider slider);

// A value as the start's questions take it: at most two decimals, no
// trailing zeros, the language's decimal mark ("1,5", "3", "-10").
std::string AnswerText(Real value);
