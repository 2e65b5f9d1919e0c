// A prepared lesson: the start's answers, the observer's latitude and some
// keys, given before the program runs (the desktop's command line, the
// page's address). The first start's questions show the answers as their
// defaults, so that Enter alone accepts the prepared experiment, and the keys
// are carried out after its set-up as if typed.
#pragma once

#include <string>
#include <vector>

#include "maths/maths.h"

// --- Keys by character ----------------------------------------------------

// Which characters name a key, and which keys a lesson may press, the key
// table says (KeyCodeOfCharacter, KeyMayBePrepared in keys.h).
// The characters of the keys a lesson may press, each once, in the order of
// their codes, for a message (the blank last, written as it is).
std::string PreparedKeyCharacters();

// --- What is asked for -----------------------------------------------------

// One value of the request: its name as the caller's user knows it (the
// option "--latitude", the address's "lat"), whether it was given, and its
// text (UTF-8).
struct LessonValue {
    std::string Name;
    bool Given = false;
    std::string Text;
};
struct LessonRequest {
    LessonValue Obliquity, Eccentricity, Shift, Latitude, Keys;
    // The view: given or not; given, inside or outside.
    bool ViewGiven = false;
    bool Inside = true;
};

// The lesson the program starts with.
struct PreparedLesson {
    bool Prepared = false;  // PrepareLesson took a request
    bool HasObliquity = false, HasEccentricity = false, HasShift = false;
    std::string ObliquityText, EccentricityText, ShiftText;  // as given
    Real ObliquityFactor = 1, EccentricityFactor = 1, ShiftDays = 0;
    bool HasLatitude = false;
    Real Latitude = 0;  // degrees, north positive
    bool HasView = false;
    bool Inside = true;
    std::string Keys;  // key queue codes
    bool KeysQueued = false;
};
extern PreparedLesson Lesson;
void ResetLesson();

// Checks the request as the start's questions and the model check their
// answers: numbers as the dialog reads them (a decimal comma counts as a
// point), an eccentricity factor the model can use, a perihelion shift that
// can be turned into radians, a latitude from -90 to +90 degrees, and keys
// that a lesson may press, at most as many as the key queue holds. Takes it
// into Lesson and returns an empty text; or leaves Lesson as it was and
// returns why the request is refused (UTF-8, in the program's language).
std::string PrepareLesson(const LessonRequest& request);

// The latitude's check alone (for the table): the value, or why it is
// refused.
std::string ReadLatitude(const LessonValue& value, Real& latitude);

// The first start's defaults from the lesson: the three texts of the orbit's
// questions, "yes" to the question whether to change the orbit when a factor
// or the shift differs from its default, the view question's answer, the
// observer's latitude. Nothing without a lesson. SetDefaults calls it.
void ApplyLessonDefaults();
// After the first start's set-up: the lesson's keys, once, at the head of the
// key queue.
void QueueLessonKeys();

// The settings the next start would begin with, for a link that prepares
// them: the address's names and values (UTF-8), only the orbit's when it is
// to be changed, the latitude only where it is not the default.
struct LessonSetting {
    std::string Name, Value;
};
std::vector<LessonSetting> CurrentLessonSettings();
