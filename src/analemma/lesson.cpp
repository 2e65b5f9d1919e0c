// A prepared lesson: checking what the command line or the page's address
// asks for, the first start's defaults from it, and its keys.

#include "analemma/lesson.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "analemma/keys.h"
#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "text/parsereal.h"
#include "texts/encoding.h"
#include "texts/texts.h"
#include "window/window.h"

// Shared by the whole start: PrepareLesson fills it in one go, ApplyLessonDefaults and
// QueueLessonKeys read it afterwards. Until a request is accepted, Prepared is false and Keys is
// empty, so both leave the program's state as it is.
PreparedLesson Lesson;

// Clears KeysQueued as well, so that the keys of a lesson prepared later are queued again.
void ResetLesson() { Lesson = PreparedLesson{}; }

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One character of a UTF-8 text from byte `at` on: its bytes (a broken
// sequence is its first byte alone).
std::string Utf8CharAt(const std::string& text, std::size_t at) {
    // Compared as unsigned, since a plain char may be negative from 0x80 on and would then pass
    // for ASCII. The caller must keep `at` below the text's size.
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    // A lead byte of 0xC3 gives 2 bytes, 0xE2 gives 3; a continuation byte without a lead (0x80 to
    // 0xBF) counts as 1.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + length > text.size()) length = 1;
    // Setting the length to 1 also ends the loop. The result is never empty, so the loop in
    // ReadKeys moves on with each call.
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) length = 1;
    return text.substr(at, length);
}

// A number as the dialog reads it: a decimal comma counts as a point.
std::string ReadNumber(const LessonValue& value, Real& number) {
    // Works on a copy, so that the message quotes the text as it was given. Swapping one character
    // for another keeps the length, and the error position fits the original too: "23,5" is read
    // as "23.5".
    std::string copy = value.Text;
    for (char& c : copy)
        if (c == ',') c = '.';
    int32_t errorPos = 0;
    ParseReal(copy, number, errorPos);
    // Position 0 means the whole text was read. The callers may use the number only when the
    // returned message is empty.
    if (errorPos == 0) return {};
    return FillIn(TextUtf8(TextKey::CommandNotANumber),
                  {value.Name, Quoted(value.Text), std::to_string(errorPos)});
}

// The model's own reason, named by the value it is about.
std::string Refused(const LessonValue& value, const std::string& reason) {
    return FillIn(TextUtf8(TextKey::LessonValueRefused), {value.Name, reason});
}

// Turns the characters into queue codes, one byte each: "a<" becomes 97 and 13. A refusal can
// leave the codes read so far behind; PrepareLesson drops them with its local lesson.
std::string ReadKeys(const LessonValue& value, std::string& codes) {
    codes.clear();
    int position = 0;
    for (std::size_t at = 0; at < value.Text.size();) {
        const std::string character = Utf8CharAt(value.Text, at);
        at += character.size();
        ++position;
        // A character of several bytes names no key. It is taken whole so that the message can
        // quote it unbroken.
        const int code = character.size() == 1 ? KeyCodeOfCharacter(character[0]) : -1;
        if (code < 0 || !KeyMayBePrepared(code))
            return FillIn(TextUtf8(TextKey::LessonKeyRefused),
                          {value.Name, Quoted(character), std::to_string(position),
                           PreparedKeyCharacters()});
        codes += char(code);
    }
    // Tested after the loop, so a wrong key is reported before a list that is too long; exactly
    // KeyBufferLimit keys still pass.
    if (codes.size() > KeyBufferLimit)
        return FillIn(TextUtf8(TextKey::LessonTooManyKeys),
                      {value.Name, std::to_string(KeyBufferLimit)});
    return {};
}

}  // namespace

std::string PreparedKeyCharacters() {
    std::vector<const KeyEntry*> keys;
    // The blank is left out here and added in quotes at the end, where it could not be seen
    // otherwise.
    for (const KeyEntry& key : KeyTable())
        if (key.Character != 0 && key.Character != ' ' && KeyMayBePrepared(key.Code))
            keys.push_back(&key);
    // Sorted by code, not by character: '<' and '>' come first because the arrows have codes 13
    // and 14, then '*', '+', '-', '0', '_' and the letters.
    std::sort(keys.begin(), keys.end(),
              [](const KeyEntry* a, const KeyEntry* b) { return a->Code < b->Code; });
    std::string list;
    for (const KeyEntry* key : keys) {
        list += key->Character;
        list += ' ';
    }
    return list + Quoted(" ");
}

std::string ReadLatitude(const LessonValue& value, Real& latitude) {
    Real number = 0;
    const std::string problem = ReadNumber(value, number);
    if (!problem.empty()) return problem;
    // Written as a negated "inside" so that a NaN, for which both comparisons are false, is
    // refused too. The caller's latitude is set only after this test.
    if (!(number >= MinLatitude && number <= MaxLatitude))
        return FillIn(TextUtf8(TextKey::LessonLatitudeOutside),
                      {value.Name, Quoted(value.Text), FormatForMessage(MinLatitude),
                       FormatForMessage(MaxLatitude)});
    latitude = number;
    return {};
}

std::string PrepareLesson(const LessonRequest& request) {
    // The values are gathered in a local lesson, and the first problem returns at once, which
    // leaves the global one untouched.
    PreparedLesson lesson;
    lesson.Prepared = true;
    std::string problem;
    if (request.Obliquity.Given) {
        problem = ReadNumber(request.Obliquity, lesson.ObliquityFactor);
        if (!problem.empty()) return problem;
        lesson.HasObliquity = true;
        lesson.ObliquityText = request.Obliquity.Text;
    }
    if (request.Eccentricity.Given) {
        problem = ReadNumber(request.Eccentricity, lesson.EccentricityFactor);
        if (!problem.empty()) return problem;
        // The model's limit is on the eccentricity, not on the factor, so the message names the
        // product of the factor and the program's own eccentricity.
        if (!EccentricityFactorUsable(lesson.EccentricityFactor))
            return Refused(request.Eccentricity,
                           FillIn(TextUtf8(TextKey::EccentricityTooLarge),
                                  {FormatForMessage(lesson.EccentricityFactor *
                                                    ProgramOrbitElements().Eccentricity)}));
        lesson.HasEccentricity = true;
        lesson.EccentricityText = request.Eccentricity.Text;
    }
    if (request.Shift.Given) {
        problem = ReadNumber(request.Shift, lesson.ShiftDays);
        if (!problem.empty()) return problem;
        try {
            // Called only for the FloatError it may throw; the radians themselves are not kept.
            PerihelionShiftRadians(lesson.ShiftDays);
        } catch (const FloatError& error) {
            return Refused(request.Shift, error.what());
        }
        lesson.HasShift = true;
        lesson.ShiftText = request.Shift.Text;
    }
    if (request.Latitude.Given) {
        problem = ReadLatitude(request.Latitude, lesson.Latitude);
        if (!problem.empty()) return problem;
        lesson.HasLatitude = true;
    }
    if (request.Keys.Given) {
        problem = ReadKeys(request.Keys, lesson.Keys);
        if (!problem.empty()) return problem;
    }
    lesson.HasView = request.ViewGiven;
    lesson.Inside = request.Inside;
    // Replaces the old lesson as a whole, with KeysQueued false again, so the new keys are still
    // to be queued.
    Lesson = lesson;
    return {};
}

void ApplyLessonDefaults() {
    if (!Lesson.Prepared) return;
    // The texts as given: a valid number is plain ASCII, which is the same
    // in Windows-1252.
    if (Lesson.HasObliquity) Sun.ObliquityFactorText = Lesson.ObliquityText;
    if (Lesson.HasEccentricity) Sun.EccentricityFactorText = Lesson.EccentricityText;
    if (Lesson.HasShift) Sun.PerihelionShiftText = Lesson.ShiftText;
    // Compares the numbers, not the texts: a factor given as "1,0" changes nothing and leaves the
    // answer as it was. Values that were not given still hold their defaults 1, 1 and 0.
    const bool orbitChanged = Lesson.ObliquityFactor != 1 || Lesson.EccentricityFactor != 1 ||
                              Lesson.ShiftDays != 0;
    if (orbitChanged) Prog.ChangeAnswer = Text(TextKey::YesLetters)[0];
    if (Lesson.HasView)
        Prog.ViewAnswer = Lesson.Inside ? Text(TextKey::YesLetters)[0] : Text(TextKey::NoLetter)[0];
    // The latitude goes in as a number, already checked by ReadLatitude, while the orbit's values
    // go in as texts for the dialog.
    if (Lesson.HasLatitude) Observer.Latitude = Lesson.Latitude;
}

void QueueLessonKeys() {
    // A later call must not press the keys a second time, so the flag is set even when the list is
    // empty.
    if (Lesson.KeysQueued) return;
    Lesson.KeysQueued = true;
    Win.KeyBuffer.insert(0, Lesson.Keys);
    // Cuts at the end, so keys already waiting are lost first; the lesson's own fit, as ReadKeys
    // limited them to the same number.
    if (Win.KeyBuffer.size() > KeyBufferLimit) Win.KeyBuffer.resize(KeyBufferLimit);
}

std::vector<LessonSetting> CurrentLessonSettings() {
    std::vector<LessonSetting> settings;
    const std::string& yes = Text(TextKey::YesLetters);
    // A zero character means no answer and is kept out of the search. Any of the yes letters
    // counts here, although ApplyLessonDefaults writes only the first.
    const auto isYes = [&](char answer) {
        return answer != '\0' && yes.find(answer) != std::string::npos;
    };
    if (isYes(Prog.ChangeAnswer)) {
        settings.push_back({"obliquity", Utf8From1252(Sun.ObliquityFactorText)});
        settings.push_back({"eccentricity", Utf8From1252(Sun.EccentricityFactorText)});
        settings.push_back({"shift", Utf8From1252(Sun.PerihelionShiftText)});
    }
    if (Observer.Latitude != DefaultLatitude) {
        // With a decimal point, as an address is read in every language.
        char digits[40];
        // Ten significant digits without trailing zeros: 52.5 is written as "52.5".
        std::snprintf(digits, sizeof digits, "%.10Lg", Observer.Latitude);
        std::string text = digits;
        for (char& c : text)
            if (c == ',') c = '.';
        settings.push_back({"lat", text});
    }
    // The view is listed in every case; any answer but yes counts as outside.
    settings.push_back({"view", isYes(Prog.ViewAnswer) ? "inside" : "outside"});
    return settings;
}
