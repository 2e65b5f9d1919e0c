// What the page's address switches on at every start (?parts=1, ?months=1)
// and the lesson it prepares, said by page.js before main() runs. Exported
// from the WebAssembly program by the build's list of exported functions.

#include <string>

#include "analemma/lesson.h"
#include "analemma/program.h"
#include "texts/language.h"
#include "texts/texts.h"
#include "copyout.h"

extern "C" {

// Non-zero: every start with the equation of time's parts on ("k").
void AnalemmaStartWithParts(int on) { StartWith.Parts = on != 0; }

// Non-zero: every start with the months on the figure of eight ("m").
void AnalemmaStartWithMonths(int on) { StartWith.Months = on != 0; }

// Non-zero: the key help names the page's way to end the program.
void AnalemmaStartInPage(int on) { StartWith.InPage = on != 0; }

}  // extern "C"

// ---- A prepared lesson from the page's address
//   ?obliquity=F&eccentricity=F&shift=DAYS&lat=DEG&view=inside|outside&keys=KEYS
// said by page.js before main() runs, and the address of the settings the
// next start would begin with, for the dialog's link.

namespace {

constexpr const char* InsideView = "inside";
constexpr const char* OutsideView = "outside";

LessonValue AddressValue(const char* name, const char* text) {
    return LessonValue{name, text != nullptr, text ? text : ""};
}

// A value in an address: every byte but the unreserved characters as %XX.
std::string AddressEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

}  // namespace

extern "C" {

// The address's values (UTF-8; null: not in the address), checked as the
// desktop checks its options. Returns an empty text when the first start
// takes them as its defaults, otherwise why they are refused (UTF-8, in the
// program's language; nothing is taken then). The text is the caller's to
// free. Callable before main() has run.
char* AnalemmaPrepareLesson(const char* obliquity, const char* eccentricity, const char* shift,
                            const char* latitude, const char* view, const char* keys) {
    // The language main() will choose: the page starts it without a command
    // line, so the environment's.
    Texts.Current = LanguageOfEnvironment(CurrentLocaleEnvironment());
    LessonRequest request;
    request.Obliquity = AddressValue("obliquity", obliquity);
    request.Eccentricity = AddressValue("eccentricity", eccentricity);
    request.Shift = AddressValue("shift", shift);
    request.Latitude = AddressValue("lat", latitude);
    request.Keys = AddressValue("keys", keys);
    if (view) {
        const std::string v = view;
        if (v != InsideView && v != OutsideView)
            return CopyOut(FillIn(TextUtf8(TextKey::LessonViewUnknown),
                                  {"view", "\"" + v + "\"", InsideView, OutsideView}));
        request.ViewGiven = true;
        request.Inside = v == InsideView;
    }
    return CopyOut(PrepareLesson(request));
}

// The settings the next start would begin with as the address's query
// ("obliquity=0%2C5&...&view=inside", without the "?"). The text is the
// caller's to free.
char* AnalemmaLessonSettings() {
    std::string query;
    for (const LessonSetting& setting : CurrentLessonSettings()) {
        if (!query.empty()) query += '&';
        query += setting.Name + "=" + AddressEncoded(setting.Value);
    }
    return CopyOut(query);
}

}  // extern "C"
