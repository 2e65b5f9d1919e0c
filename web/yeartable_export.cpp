// The year's table for the page: the numbers `analemma --table` prints, as
// a CSV text the page offers as a download. Exported from the WebAssembly
// program by the build's list of exported functions.

#include <string>

#include "analemma/observer.h"
#include "analemma/year.h"
#include "analemma/yeartable.h"
#include "text/parsereal.h"
#include "maths/maths.h"
#include "copyout.h"

namespace {

// A factor or shift as the command line reads it: a decimal comma counts as a
// point. False when the text is no number.
bool ReadAnswer(const char* text, Real& value) {
    std::string copy = text;
    for (char& c : copy)
        if (c == ',') c = '.';
    int32_t errorPos = 0;
    ParseReal(copy, value, errorPos);
    return errorPos == 0;
}

}  // namespace

extern "C" {

// The table of a start with these answers (all three null: the orbit kept),
// at the running program's latitude, as `analemma --table
// [--obliquity-factor F] ... [--latitude DEG]` prints it, or with
// spreadsheet not 0 as `analemma --table=spreadsheet ...` in the program's
// language. The text is the caller's to free; it begins with "Fehler: " when
// the answers give none. The running program's state is not touched: the
// table is computed from the answers alone.
char* AnalemmaYearTable(const char* obliquity, const char* eccentricity, const char* shift,
                        int spreadsheet) {
    const bool changeOrbit = obliquity || eccentricity || shift;
    Real factors[3] = {1, 1, 0};
    const char* texts[3] = {obliquity, eccentricity, shift};
    for (int i = 0; i < 3; ++i)
        if (texts[i] && !ReadAnswer(texts[i], factors[i]))
            return CopyOut(std::string("Fehler: keine Zahl: ") + texts[i]);

    YearInputs inputs;
    inputs.ChangeOrbit = changeOrbit;
    inputs.ObliquityFactor = factors[0];
    inputs.EccentricityFactor = factors[1];
    inputs.PerihelionShiftDays = factors[2];
    inputs.Latitude = Observer.Latitude;
    std::string text;
    try {
        text = ComputeYearTable(inputs,
                                spreadsheet ? YearTableForm::Spreadsheet : YearTableForm::Machine);
    } catch (const FloatError& error) {
        text = std::string("Fehler: ") + error.what();
    }
    return CopyOut(text);
}

}  // extern "C"
