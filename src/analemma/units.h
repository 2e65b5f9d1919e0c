// Units of time and angle, named once for the Sun model, the year and the
// sky scene.
#pragma once

#include "maths/maths.h"

constexpr Real FullTurnDegrees = 360.0L;
// Minutes of time per degree of right ascension (the sky turns 15 degrees an
// hour), and the same the other way.
constexpr Real MinutesPerDegree = 4.0L;
constexpr Real DegreesPerHour = 15.0L;
constexpr Real MinutesPerHour = 60.0L;
constexpr Real SecondsPerMinute = 60.0L;
constexpr Real MinutesPerDay = 1440.0L;
// A difference of times of day beyond this many minutes has passed midnight
// on one side only: a whole day (MinutesPerDay) is taken off or added.
constexpr Real MinuteLimit = 1000.0L;
