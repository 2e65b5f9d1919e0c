// The page's texts for the time before the program runs (its loading line,
// the messages of a failed load, the crash box and the name the installed
// page goes by), in every language, from the program's one table: the
// build runs this under Node and writes what it prints into the site
// (web/finish_site.py), so that the page can speak before its program has
// arrived.   node loadtexts.js > loadtexts.json

#include <string>
#include <string_view>

#include "texts/encoding.h"
#include "texts/texts.h"

namespace {

struct LoadText {
    const char* Name;
    TextKey Key;
};

constexpr LoadText LoadTexts[] = {
    {"appName", TextKey::PageAppName},
    {"loading", TextKey::PageLoading},
    {"decimalMark", TextKey::DecimalMark},
    {"failedCaption", TextKey::PageLoadFailedCaption},
    {"missing", TextKey::PageLoadMissing},
    {"damaged", TextKey::PageLoadDamaged},
    {"fromFiles", TextKey::PageLoadFromFiles},
    {"noWebAssembly", TextKey::PageLoadNoWebAssembly},
    {"advice", TextKey::PageLoadAdvice},
    {"adviceBrowser", TextKey::PageLoadAdviceBrowser},
    {"ok", TextKey::DialogOK},
    {"crashCaption", TextKey::PageCrashCaption},
    {"crash", TextKey::PageCrash},
};

}  // namespace

// {"de": {"loading": "...", ...}, "en": {...}}: the languages in the
// table's order, the first the page's own.
int main() {
    std::string json = "{";
    for (int l = 0; l < LanguageCount; ++l) {
        if (l) json += ", ";
        AppendJsonString(json, LanguageCodes[l]);
        json += ": {";
        for (const LoadText& text : LoadTexts) {
            if (&text != LoadTexts) json += ", ";
            AppendJsonString(json, text.Name);
            json += ": ";
            AppendJsonString(json, Utf8From1252(TextIn(Language(l), text.Key)));
        }
        json += "}";
    }
    json += "}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
