// What the picture shows, for the page's text alternative of its canvas:
// the title page during the questions, otherwise the year's run with the
// text block's date, the Sun's declination and the equation of time of the
// step shown. Exported from the WebAssembly program by the build's list of
// exported functions; called by the page after the canvas changed.

#include <string>

#include "analemma/program.h"
#include "analemma/screen.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "texts/encoding.h"
#include "texts/texts.h"
#include "window/window.h"
#include "copyout.h"

namespace {

// A number as the text block writes it, without its padding.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ScreenText() {
    if (!Win.Started || Prog.StartRunning || Prog.Aborted) return Text(TextKey::PageScreenTitle);
    if (Year.Date.Day == 0) return Text(TextKey::PageScreenSetup);  // no step yet
    const std::string date = Trimmed(DateText(Year.Date.Day, Year.Date.Month));
    const std::string declination =
        Trimmed(FormatReal(Sun.SunDeclination / DegToRad, NumberFormat(2, 1))) + Maths.DegreeSign;
    const std::string equationOfTime =
        Trimmed(FormatReal(Year.EquationOfTime, NumberFormat(2, 2))) + Text(TextKey::UnitMinutes);
    return FillIn(Text(TextKey::PageScreenStep), {date, declination, equationOfTime});
}

}  // namespace

extern "C" {

// The picture's name and what it shows, UTF-8, as "name\ndescription"; the
// page frees it with Module._free.
char* AnalemmaScreenText() {
    return CopyOut(Utf8From1252(Text(TextKey::PageScreenName)) + "\n" + Utf8From1252(ScreenText()));
}

}  // extern "C"
