// The page's own texts (its closing screen, the year's table link, the crash
// message, the touch buttons' band, the error box's button) from the program's one
// table, in the language the program speaks in this page. Exported from the
// WebAssembly program by the build's list of exported functions; page.js
// names its elements' texts by the names below (data-text, data-hint).

#include <string>
#include <string_view>

#include "analemma/keys.h"
#include "texts/encoding.h"
#include "texts/language.h"
#include "texts/texts.h"
#include "copyout.h"

namespace {

struct PageText {
    const char* Name;
    TextKey Key;
};

constexpr PageText PageTexts[] = {
    {"ok", TextKey::DialogOK},
    {"cancel", TextKey::DialogCancel},
    {"cancelHint", TextKey::DialogCancelHint},
    {"table", TextKey::PageTableLink},
    {"tableHint", TextKey::PageTableHint},
    {"tableData", TextKey::PageTableDataLink},
    {"tableDataHint", TextKey::PageTableDataHint},
    {"lessonLink", TextKey::PageLessonLink},
    {"lessonLinkHint", TextKey::PageLessonLinkHint},
    {"lessonLinkCopied", TextKey::PageLessonLinkCopied},
    {"lessonLinkShown", TextKey::PageLessonLinkShown},
    {"lessonRefusedCaption", TextKey::PageLessonRefusedCaption},
    {"endedCaption", TextKey::PageEndedCaption},
    {"ended", TextKey::PageEnded},
    {"restart", TextKey::PageRestart},
    {"crashCaption", TextKey::PageCrashCaption},
    {"crash", TextKey::PageCrash},
    {"touchHide", TextKey::TouchHide},
    {"touchHideHint", TextKey::TouchHideHint},
    {"touchShow", TextKey::TouchShow},
    {"touchShowHint", TextKey::TouchShowHint},
};


}  // namespace

extern "C" {

// {"language": "de", "ok": "OK", ..., "touchButtons": [...]}: the page's
// texts in UTF-8 and its touch buttons (TouchButtonsJson), in the
// language main() chooses here (the page starts it without a command line,
// so the environment's: the LANGUAGE list the page made of ?lang= and the
// browser's languages). Callable before main() has run. The text is the
// caller's to free.
char* AnalemmaPageTexts() {
    const Language language = LanguageOfEnvironment(CurrentLocaleEnvironment());
    std::string json = "{\"language\": ";
    AppendJsonString(json, LanguageCodes[int(language)]);
    for (const PageText& text : PageTexts) {
        json += ", ";
        AppendJsonString(json, text.Name);
        json += ": ";
        AppendJsonString(json, Utf8From1252(TextIn(language, text.Key)));
    }
    // The touch buttons: the key table's, in its order.
    json += ", \"touchButtons\": " + TouchButtonsJson(language);
    json += '}';
    return CopyOut(json);
}

}  // extern "C"
