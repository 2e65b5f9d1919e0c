#include "texts/language.h"

#include <cctype>
#include <cstdlib>

namespace {

// What one entry of a locale or language list names.
enum class Names { Nothing, Spoken, Other };
struct Named {
    Names What = Names::Nothing;
    Language Lang = Language::German;
};

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// de_AT.UTF-8@euro, de-AT, de: the language is the part before the first
// '_', '-', '.' or '@'. C and POSIX name none.
Named NamedBy(std::string_view entry) {
    const std::size_t end = entry.find_first_of("_-.@");
    const std::string language = Lowered(entry.substr(0, end));
    if (language.empty() || language == "c" || language == "posix") return {};
    if (const auto spoken = LanguageOfCode(language)) return {Names::Spoken, *spoken};
    return {Names::Other, Language::English};
}

// The first entry of the list that the program speaks; none, but some
// other language named: English; nothing named at all: German.
Language OfList(const std::vector<std::string_view>& entries) {
    bool otherNamed = false;
    for (const std::string_view entry : entries) {
        const Named named = NamedBy(entry);
        if (named.What == Names::Spoken) return named.Lang;
        if (named.What == Names::Other) otherNamed = true;
    }
    return otherNamed ? Language::English : Language::German;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

constexpr std::string_view LanguageOption = "--language";

}  // namespace

std::optional<Language> LanguageOfCode(std::string_view code) {
    const std::string lowered = Lowered(code);
    for (int l = 0; l < LanguageCount; ++l)
        if (lowered == LanguageCodes[l]) return Language(l);
    return std::nullopt;
}

LocaleEnvironment CurrentLocaleEnvironment() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

Language LanguageOfEnvironment(const LocaleEnvironment& environment) {
    if (environment.LanguageList && !environment.LanguageList->empty())
        return OfList(Split(*environment.LanguageList, ':'));
    for (const auto* variable : {&environment.LcAll, &environment.LcMessages, &environment.Lang})
        if (*variable && !(*variable)->empty()) return OfList({**variable});
    return Language::German;
}

Language LanguageOfBrowser(const std::vector<std::string>& tags) {
    if (tags.empty()) return Language::German;
    std::vector<std::string_view> entries(tags.begin(), tags.end());
    // A browser that names only "*" or blanks names no language; it gets
    // the program's own.
    return OfList(entries);
}

LanguageChoice ChooseLanguage(const std::vector<std::string>& arguments,
                              const LocaleEnvironment& environment) {
    LanguageChoice choice;
    std::optional<std::string> given;
    bool missing = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (i > 0 && a == LanguageOption) {
            if (i + 1 < arguments.size()) {
                given = arguments[++i];
                missing = false;
            } else {
                missing = true;
            }
        } else if (i > 0 && a.size() > LanguageOption.size() &&
                   a.compare(0, LanguageOption.size(), LanguageOption) == 0 &&
                   a[LanguageOption.size()] == '=') {
            given = a.substr(LanguageOption.size() + 1);
            missing = false;
        } else {
            choice.Rest.push_back(a);
        }
    }
    choice.Chosen = LanguageOfEnvironment(environment);
    if (missing) {
        choice.Known = false;
        choice.Value.clear();
    } else if (given) {
        const auto language = LanguageOfCode(*given);
        choice.Known = language.has_value();
        choice.Value = *given;
        if (language) choice.Chosen = *language;
    }
    return choice;
}

std::string KnownLanguageCodes() {
    std::string codes;
    for (int l = 0; l < LanguageCount; ++l) {
        if (l > 0) codes += ", ";
        codes += LanguageCodes[l];
    }
    return codes;
}
