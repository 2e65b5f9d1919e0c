// Which language the program speaks: from the command line, else from the
// locale of the environment (desktop) or the browser's languages (page).
// German for German and for a locale that names no language; English for
// every other language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "texts/texts.h"

// The language of a short name: "de", "en" (as LanguageCodes gives them).
std::optional<Language> LanguageOfCode(std::string_view code);

// The locale variables that choose the language, in the order they count.
struct LocaleEnvironment {
    std::optional<std::string> LanguageList, LcAll, LcMessages, Lang;  // LANGUAGE, LC_ALL, ...
    // (unset: no value)
};
// The environment of the running process.
LocaleEnvironment CurrentLocaleEnvironment();

// The first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set and not empty
// decides. LANGUAGE is a list (en:de): its first entry that the program
// speaks counts. A locale such as de_AT.UTF-8 counts by its language; C,
// C.UTF-8 and POSIX name none and keep German, as does no variable at all.
Language LanguageOfEnvironment(const LocaleEnvironment& environment);

// The browser's languages, most wanted first ("de-DE", "en-GB", "fr"): the
// first that the program speaks; none of them: English; an empty list: German.
Language LanguageOfBrowser(const std::vector<std::string>& tags);

// The language of a command line: "--language X" or "--language=X" (the
// last one counts), else the environment's. An unknown or missing value is
// an error: Known is false and Value holds what was given.
struct LanguageChoice {
    Language Chosen = Language::German;
    bool Known = true;
    std::string Value;
    // The arguments without the language option, argv[0] first.
    std::vector<std::string> Rest;
};
LanguageChoice ChooseLanguage(const std::vector<std::string>& arguments,
                              const LocaleEnvironment& environment);

// The short names of all languages, for a message: "de, en".
std::string KnownLanguageCodes();
