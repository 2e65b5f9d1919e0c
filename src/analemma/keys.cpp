// The key table and what is read from it: the key help's rows, the prepared
// key lists' characters, the page's touch buttons.

#include "analemma/keys.h"

#include <cstdio>
#include <string_view>

#include "texts/encoding.h"

namespace {

using C = KeyCommand;

// Codes of the keys that type no character (as the window queues them).
constexpr int LeftArrow = 13, RightArrow = 14, UpArrow = 15, DownArrow = 16, Escape = 27,
              CtrlC = 3;

constexpr uint16_t Toggle = Preparable;
constexpr uint16_t PanelKey = Preparable | NoStep | PanelOnly | EndsWait;

constexpr KeyEntry Keys[] = {
    // code        command              name    name text  help                        help in page             row touch                   char  flags
    {' ',          C::Step,             " ",    NoText,    NoText,                     NoText,                   -1, TextKey::TouchStep,           ' ',  Preparable},
    {'e',          C::SingleStep,       "e",    NoText,    TextKey::KeyHelpSingleStep,       NoText,                   12, TextKey::TouchRun,            'e',  Toggle},
    {LeftArrow,    C::Slower,           "<-",   NoText,    NoText,                     NoText,                   -1, TextKey::TouchSlower,         '<',  Preparable | EndsWait},
    {RightArrow,   C::Faster,           "->",   NoText,    NoText,                     NoText,                   -1, TextKey::TouchFaster,         '>',  Preparable | EndsWait},
    {'p',          C::Pause,            "p",    NoText,    NoText,                     NoText,                   -1, TextKey::TouchPause,          'p',  Preparable | EndsWait},
    {'z',          C::EquationOfTime,   "z",    NoText,    TextKey::KeyHelpEquationOfTime,   NoText,                    7, TextKey::TouchEquationOfTime, 'z',  Toggle | NewHeadline},
    {'a',          C::Analemma,         "a",    NoText,    TextKey::KeyHelpAnalemma,         NoText,                   11, TextKey::TouchAnalemma,       'a',  Toggle | NewHeadline},
    {'t',          C::DayLength,        "t",    NoText,    TextKey::KeyHelpDayLength,        NoText,                    8, TextKey::TouchDayLength,      't',  Toggle | NewHeadline},
    {'d',          C::DiagramPoints,    "d",    NoText,    TextKey::KeyHelpDiagramPoints,    NoText,                   10, TextKey::TouchPoints,         'd',  Toggle},
    {'h',          C::Sky,              "h",    NoText,    TextKey::KeyHelpSky,              NoText,                    9, TextKey::TouchSky,            'h',  Toggle},
    {'v',          C::SunBefore,        "v",    NoText,    TextKey::KeyHelpSunBefore,        NoText,                    5, TextKey::TouchSunBefore,      'v',  Toggle},
    {'k',          C::Parts,            "k",    NoText,    TextKey::KeyHelpParts,            NoText,                    6, TextKey::TouchParts,          'k',  Toggle},
    {'m',          C::Months,           "m",    NoText,    TextKey::KeyHelpMonths,           NoText,                    4, TextKey::TouchMonths,         'm',  Toggle},
    {'s',          C::Save,             "s",    NoText,    TextKey::KeyHelpSave,             NoText,                    3, TextKey::TouchSave,           's',  NoFlags},
    {'o',          C::OrbitPanel,       "o",    NoText,    TextKey::KeyHelpOrbitPanel,       NoText,                    3, TextKey::TouchOrbitPanel,     'o',  Preparable | NoStep | EndsWait},
    {Escape,       C::Restart,          "Esc",  NoText,    TextKey::KeyHelpRestart,          TextKey::KeyHelpRestartPage,     1, TextKey::TouchNewAnswers,     0,    EndsWait},
    {CtrlC,        C::Quit,             nullptr, TextKey::KeyNameQuit, TextKey::KeyHelpQuit,       NoText,                    1, NoText,                0,    DesktopHelpOnly},
    {UpArrow,      C::PanelPrevious,    nullptr, TextKey::KeyNameUp,   NoText,               NoText,                   -1, NoText,                0,    PanelKey},
    {DownArrow,    C::PanelNext,        nullptr, TextKey::KeyNameDown, NoText,               NoText,                   -1, NoText,                0,    PanelKey},
    {'+',          C::PanelMore,        "+",    NoText,    NoText,                     NoText,                   -1, NoText,                '+',  PanelKey},
    {'-',          C::PanelLess,        "-",    NoText,    NoText,                     NoText,                   -1, NoText,                '-',  PanelKey},
    // Shift with "+" and "-" on the German keyboard.
    {'*',          C::PanelMuchMore,    "*",    NoText,    NoText,                     NoText,                   -1, NoText,                '*',  PanelKey},
    {'_',          C::PanelMuchLess,    "_",    NoText,    NoText,                     NoText,                   -1, NoText,                '_',  PanelKey},
    {'0',          C::PanelDefault,     "0",    NoText,    NoText,                     NoText,                   -1, NoText,                '0',  PanelKey},
};

// A JSON string of a UTF-8 text.
void AppendJson(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// The page's name of a key: its KeyboardEvent key.
std::string PageKeyName(int code) {
    switch (code) {
        case LeftArrow: return "ArrowLeft";
        case RightArrow: return "ArrowRight";
        case UpArrow: return "ArrowUp";
        case DownArrow: return "ArrowDown";
        case Escape: return "Escape";
        default: return std::string(1, char(code));
    }
}

}  // namespace

std::span<const KeyEntry> KeyTable() { return Keys; }

const KeyEntry* KeyOf(int code, bool panelShown) {
    for (const KeyEntry& key : Keys)
        if (key.Code == code && (panelShown || !(key.Flags & PanelOnly))) return &key;
    return nullptr;
}

const KeyEntry& KeyFor(KeyCommand command) {
    for (const KeyEntry& key : Keys)
        if (key.Command == command) return key;
    return Keys[0];
}

std::string QuotedKeyName(const KeyEntry& key) {
    return '"' + (key.Name ? std::string(key.Name) : Text(key.NameText)) + '"';
}

std::string KeyHelpFromTable(int k, bool inPage) {
    if (k == KeyHelpHeadingRow) return Text(TextKey::KeyHelpContinue);
    if (k == KeyHelpOtherKeysRow) return Text(TextKey::KeyHelpOtherKeys);
    std::string row;
    for (const KeyEntry& key : Keys) {
        if (key.HelpRow != k || key.Help == NoText) continue;
        if (inPage && (key.Flags & DesktopHelpOnly)) continue;
        const std::string name = QuotedKeyName(key);
        if (row.empty()) {
            if (name.size() < std::size_t(KeyNameColumns)) row.assign(KeyNameColumns - name.size(), ' ');
        } else {
            row += ' ';
        }
        row += name + ": " + Text(inPage && key.HelpInPage != NoText ? key.HelpInPage : key.Help);
    }
    return row;
}

int KeyCodeOfCharacter(char c) {
    if (c == 0) return -1;
    for (const KeyEntry& key : Keys)
        if (key.Character == c) return key.Code;
    return -1;
}

bool KeyMayBePrepared(int code) {
    for (const KeyEntry& key : Keys)
        if (key.Code == code) return (key.Flags & Preparable) != 0;
    return false;
}

std::string TouchButtonsJson(Language language) {
    std::string json = "[";
    for (const KeyEntry& key : Keys) {
        if (key.Touch == NoText) continue;
        if (json.size() > 1) json += ", ";
        json += "{\"key\": ";
        AppendJson(json, PageKeyName(key.Code));
        json += ", \"code\": " + std::to_string(key.Code) + ", \"text\": ";
        AppendJson(json, Utf8From1252(TextIn(language, key.Touch)));
        json += '}';
    }
    return json + ']';
}
