// The table of texts as a whole (every key in every language, nothing the
// program's encoding cannot hold, the same places and key letters in every
// language) and the choice of the language from the environment, the
// command line and the browser.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "texts/encoding.h"
#include "texts/language.h"
#include "texts/texts.h"

namespace {

// The places %1 .. %9 a text has.
std::set<char> Places(const std::string& text) {
    std::set<char> places;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') places.insert(text[i + 1]);
    return places;
}

// The keys named in double quotes ("e", "Esc", "<-"), in their order.
std::vector<std::string> QuotedKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        keys.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return keys;
}

std::string Language(int l) { return LanguageCodes[l]; }

TEST(TextTable, EveryKeyOnceInOrderWithATextInEveryLanguage) {
    for (int k = 0; k < TextCount; ++k) {
        const TextEntry& entry = TextTable[k];
        EXPECT_EQ(int(entry.Key), k) << "row " << k << " is out of order or missing";
        for (int l = 0; l < LanguageCount; ++l) {
            ASSERT_NE(entry.Texts[l], nullptr) << "key " << k << ", " << Language(l);
            EXPECT_STRNE(entry.Texts[l], "") << "key " << k << ", " << Language(l);
            EXPECT_EQ(TextIn(::Language(l), TextKey(k)), Win1252(entry.Texts[l]));
        }
    }
}

TEST(TextTable, EveryTextFitsWindows1252AndHasTheSamePlacesInEveryLanguage) {
    for (const TextEntry& entry : TextTable) {
        const std::string german = entry.Texts[0];
        for (int l = 0; l < LanguageCount; ++l) {
            const std::string text = entry.Texts[l];
            // Through Windows-1252 and back unchanged: no character was lost.
            EXPECT_EQ(Utf8From1252(Win1252(text)), text) << int(entry.Key) << ", " << Language(l);
            EXPECT_EQ(Places(text), Places(german)) << int(entry.Key) << ", " << Language(l);
        }
    }
}

// Key help, worksheets and habits carry over: every language names the same
// keys, and the key column lines up as in German. (The rows made of the key
// table's names and texts are checked as a whole in tests/screen.)
TEST(TextTable, KeyHelpNamesTheSameKeysInTheSameColumn) {
    const TextKey rows[] = {TextKey::KeyHelpOtherKeys, TextKey::SpeedHint};
    for (const TextKey key : rows) {
        const std::string german = TextIn(::Language::German, key);
        for (int l = 1; l < LanguageCount; ++l) {
            const std::string text = TextIn(::Language(l), key);
            const auto keys = QuotedKeys(german);
            // Ctrl+C is "Strg-C" on a German keyboard: the same key.
            auto shown = QuotedKeys(text);
            for (std::string& k : shown)
                if (k == "Ctrl+C") k = "Strg-C";
            EXPECT_EQ(shown, keys) << int(key) << ", " << Language(l);
            EXPECT_EQ(text.find(':'), german.find(':')) << int(key) << ", " << Language(l);
            // Each row stands on its own: no comma runs on into the next.
            EXPECT_NE(text.back(), ',') << int(key) << ", " << Language(l);
        }
    }
    // The text block's labels end in the same column.
    for (const TextKey key : {TextKey::LabelDate, TextKey::LabelObliquityFactor,
                              TextKey::LabelEccentricityFactor, TextKey::LabelPerihelionShift,
                              TextKey::LabelPartsTotal, TextKey::LabelPartEccentricity,
                              TextKey::LabelPartObliquity})
        for (int l = 1; l < LanguageCount; ++l)
            EXPECT_EQ(TextIn(::Language(l), key).size(), TextIn(::Language::German, key).size())
                << int(key);
}

TEST(TextTable, AnswersAndTheDialogInEnglish) {
    EXPECT_EQ(TextIn(::Language::English, TextKey::DialogCaption), "Input");
    EXPECT_EQ(TextIn(::Language::German, TextKey::DialogCaption), "Eingabe");
    // "y" is the English yes, "j" the German; each is yes in both languages.
    EXPECT_EQ(TextIn(::Language::English, TextKey::YesLetters).front(), 'y');
    EXPECT_EQ(TextIn(::Language::German, TextKey::YesLetters).front(), 'j');
    for (int l = 0; l < LanguageCount; ++l)
        for (char yes : {'j', 'J', 'y', 'Y'})
            EXPECT_NE(TextIn(::Language(l), TextKey::YesLetters).find(yes), std::string::npos)
                << l << ' ' << yes;
}

TEST(Texts, CurrentLanguageAndKernelCode) {
    ResetTexts();
    EXPECT_EQ(Texts.Current, ::Language::German);
    EXPECT_EQ(Text(TextKey::PauseText), "Pausenanfang");
    Texts.Current = ::Language::English;
    EXPECT_EQ(Text(TextKey::PauseText), "Paused");
    // UTF-8 for the terminal, Windows-1252 for the screen.
    Texts.Current = ::Language::German;
    EXPECT_EQ(Text(TextKey::SkyOutside), "Himmelskugel von au\xDF" "en");
    EXPECT_EQ(TextUtf8(TextKey::SkyOutside), "Himmelskugel von außen");
    ResetTexts();

    EXPECT_EQ(KernelLanguageCode(::Language::German), 1);
    EXPECT_EQ(LanguageOfKernelCode(1), ::Language::German);
    EXPECT_EQ(LanguageOfKernelCode(KernelLanguageCode(::Language::English)), ::Language::English);
    // Any other number than 1 is English.
    EXPECT_EQ(LanguageOfKernelCode(0), ::Language::English);
    EXPECT_EQ(LanguageOfKernelCode(200), ::Language::English);
}

TEST(Texts, FillInPutsTheValuesInTheirPlaces) {
    struct Case {
        const char* text;
        std::vector<std::string> values;
        const char* filled;
    };
    const Case cases[] = {
        {"Die Datei %1 kann nicht gelesen werden: %2.", {"a", "b"}, "Die Datei a kann nicht gelesen werden: b."},
        {"%2 before %1", {"one", "two"}, "two before one"},
        // A value is not searched for places itself.
        {"%1 and %2", {"%2", "x"}, "%2 and x"},
        {"%1 %3", {"a"}, "a %3"},
        {"100% sure, %", {}, "100% sure, %"},
    };
    for (const Case& c : cases) {
        std::string filled;
        if (c.values.empty()) filled = FillIn(c.text, {});
        else if (c.values.size() == 1) filled = FillIn(c.text, {c.values[0]});
        else filled = FillIn(c.text, {c.values[0], c.values[1]});
        EXPECT_EQ(filled, c.filled) << c.text;
    }
}

struct EnvironmentCase {
    const char* name;
    LocaleEnvironment environment;
    std::vector<std::string> arguments;  // after argv[0]
    ::Language expected;
    bool known = true;
};

TEST(LanguageChoice, FromTheEnvironmentAndTheCommandLine) {
    using L = ::Language;
    const std::string none;
    const EnvironmentCase cases[] = {
        {"unset", {}, {}, L::German},
        {"de_DE.UTF-8", {{}, {}, {}, "de_DE.UTF-8"}, {}, L::German},
        {"de_AT", {{}, {}, {}, "de_AT"}, {}, L::German},
        {"C", {{}, {}, {}, "C"}, {}, L::German},
        {"C.UTF-8", {{}, {}, {}, "C.UTF-8"}, {}, L::German},
        {"POSIX", {{}, {}, {}, "POSIX"}, {}, L::German},
        {"en_GB.UTF-8", {{}, {}, {}, "en_GB.UTF-8"}, {}, L::English},
        {"en_US.UTF-8", {{}, {}, {}, "en_US.UTF-8"}, {}, L::English},
        {"fr_FR.UTF-8", {{}, {}, {}, "fr_FR.UTF-8"}, {}, L::English},
        {"de_CH@euro", {{}, {}, {}, "de_CH.UTF-8@euro"}, {}, L::German},
        {"LANGUAGE=en:de over LANG=de_DE.UTF-8", {"en:de", {}, {}, "de_DE.UTF-8"}, {}, L::English},
        // The first language of the list that the program speaks.
        {"LANGUAGE=fr:de", {"fr:de", {}, {}, "fr_FR.UTF-8"}, {}, L::German},
        {"LANGUAGE=fr", {"fr", {}, {}, "de_DE.UTF-8"}, {}, L::English},
        // An empty variable counts as unset.
        {"LANGUAGE empty", {"", {}, {}, "en_GB.UTF-8"}, {}, L::English},
        {"LC_ALL over LC_MESSAGES and LANG", {{}, "en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, {}, L::English},
        {"LC_ALL=C over LANG", {{}, "C", {}, "en_GB.UTF-8"}, {}, L::German},
        {"LC_MESSAGES over LANG", {{}, "", "de_AT.UTF-8", "en_US.UTF-8"}, {}, L::German},
        {"--language en over LANG=de_DE", {{}, {}, {}, "de_DE"}, {"--language", "en"}, L::English},
        {"--language de over LANG=en_US", {{}, {}, {}, "en_US.UTF-8"}, {"--language", "de"}, L::German},
        {"--language=en", {}, {"--table", "--language=en"}, L::English},
        {"--language EN", {}, {"--language", "EN"}, L::English},
        {"the last --language counts", {}, {"--language", "en", "--language", "de"}, L::German},
        {"a bad --language", {{}, {}, {}, "en_US.UTF-8"}, {"--language", "fr"}, L::English, false},
        {"--language without a value", {}, {"--language"}, L::German, false},
    };
    for (const EnvironmentCase& c : cases) {
        std::vector<std::string> arguments = {"analemma"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const LanguageChoice choice = ChooseLanguage(arguments, c.environment);
        EXPECT_EQ(choice.Chosen, c.expected) << c.name;
        EXPECT_EQ(choice.Known, c.known) << c.name;
    }
}

TEST(LanguageChoice, TheLanguageOptionIsTakenOutOfTheArguments) {
    const LanguageChoice choice =
        ChooseLanguage({"analemma", "--language", "en", "--table", "--language=de"}, {});
    EXPECT_EQ(choice.Rest, (std::vector<std::string>{"analemma", "--table"}));
    EXPECT_EQ(ChooseLanguage({"analemma", "--language", "en"}, {}).Rest.size(), 1u);
    EXPECT_EQ(ChooseLanguage({"analemma", "--language", "xx"}, {}).Value, "xx");
    // The program's own name is never taken for the option.
    EXPECT_EQ(ChooseLanguage({"--language"}, {}).Rest.size(), 1u);
}

TEST(LanguageChoice, FromTheBrowsersLanguages) {
    using L = ::Language;
    struct Case {
        std::vector<std::string> tags;
        L expected;
    };
    const Case cases[] = {
        {{}, L::German},
        {{"de-DE"}, L::German},
        {{"de"}, L::German},
        {{"de-AT", "en-US"}, L::German},
        {{"en-US", "de-DE"}, L::English},
        {{"en"}, L::English},
        {{"fr-FR"}, L::English},
        {{"fr-FR", "fr"}, L::English},
        {{"fr-FR", "de"}, L::German},
        {{"EN-gb"}, L::English},
        {{"zh-Hant-TW", "ja"}, L::English},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& t : c.tags) name += t + " ";
        EXPECT_EQ(LanguageOfBrowser(c.tags), c.expected) << name;
    }
}

}  // namespace

// The page's texts go into JSON: quotes, backslashes and control characters
// escaped, everything else (UTF-8 included) as it is.
TEST(Encoding, JsonStrings) {
    struct Case {
        const char* text;
        const char* json;
    };
    for (const Case& c : {Case{"", "\"\""}, Case{"Zeitgleichung", "\"Zeitgleichung\""},
                          Case{"\"u\": an\\aus", "\"\\\"u\\\": an\\\\aus\""},
                          Case{"a\nb\tc\x1f", "\"a\\u000ab\\u0009c\\u001f\""},
                          Case{"Mittagsh\xc3\xb6he", "\"Mittagsh\xc3\xb6he\""}}) {
        std::string out = "[";
        AppendJsonString(out, c.text);
        EXPECT_EQ(out, std::string("[") + c.json) << c.text;
    }
}
