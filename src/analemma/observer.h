// Where on Earth the sky is seen from: the observer's latitude. Kept over
// restarts (the start's questions do not ask for it).
#pragma once

#include "maths/maths.h"

// The latitude the sky has always been drawn for: its pole 35 degrees above
// the northern horizon (the sphere tilted by 55 degrees).
constexpr Real DefaultLatitude = 35;  // degrees north
constexpr Real MinLatitude = -90, MaxLatitude = 90;  // degrees

struct ObserverState {
    Real Latitude = DefaultLatitude;  // degrees, north positive
};
extern ObserverState Observer;
// Back to the default place.
void ResetObserver();
