// The key table and what is read from it: the key help's rows, the prepared
// key lists' characters, the page's touch buttons.

#include "analemma/keys.h"

#include <string_view>

#include "texts/encoding.h"

namespace {

using C = KeyCommand;

// Codes of the keys that type no character (as the window queues them).
constexpr int LeftArrow = 13, RightArrow = 14, UpArrow = 15, DownArrow = 16, Escape = 27,
              CtrlC = 3;

// No NoStep and no EndsWait here: by the flags' meaning the time step still follows such a key,
// and a running wait is not cut short.
constexpr uint16_t Toggle = Preparable;
// PanelOnly hides these entries from KeyOf while the panel is closed, but KeyCodeOfCharacter and
// KeyMayBePrepared do not ask for the panel, so a prepared list may hold "+" before any "o".
constexpr uint16_t PanelKey = Preparable | NoStep | PanelOnly | EndsWait;

// The entries in the order of the page's touch buttons; the key help's rows
// are the entries' own. Keys that save a picture, start anew or end the
// program are not Preparable.
constexpr KeyEntry Keys[] = {
    {.Code = ' ', .Command = C::Step, .Name = " ", .Touch = TextKey::TouchStep, .Character = ' ',
     .Flags = Preparable},
    {.Code = 'e', .Command = C::SingleStep, .Name = "e", .Help = TextKey::KeyHelpSingleStep,
     .HelpRow = 12, .Touch = TextKey::TouchRun, .Character = 'e', .Flags = Toggle},
    {.Code = LeftArrow, .Command = C::Slower, .Name = "<-", .Touch = TextKey::TouchSlower,
     .Character = '<', .Flags = Preparable | EndsWait},
    {.Code = RightArrow, .Command = C::Faster, .Name = "->", .Touch = TextKey::TouchFaster,
     .Character = '>', .Flags = Preparable | EndsWait},
    {.Code = 'p', .Command = C::Pause, .Name = "p", .Touch = TextKey::TouchPause, .Character = 'p',
     .Flags = Preparable | EndsWait},
    {.Code = 'z', .Command = C::EquationOfTime, .Name = "z", .Help = TextKey::KeyHelpEquationOfTime,
     .HelpRow = 7, .Touch = TextKey::TouchEquationOfTime, .Character = 'z',
     .Flags = Toggle | NewHeadline},
    {.Code = 'a', .Command = C::Analemma, .Name = "a", .Help = TextKey::KeyHelpAnalemma,
     .HelpRow = 11, .Touch = TextKey::TouchAnalemma, .Character = 'a',
     .Flags = Toggle | NewHeadline},
    {.Code = 't', .Command = C::DayLength, .Name = "t", .Help = TextKey::KeyHelpDayLength,
     .HelpRow = 8, .Touch = TextKey::TouchDayLength, .Character = 't',
     .Flags = Toggle | NewHeadline},
    {.Code = 'd', .Command = C::DiagramPoints, .Name = "d", .Help = TextKey::KeyHelpDiagramPoints,
     .HelpRow = 10, .Touch = TextKey::TouchPoints, .Character = 'd', .Flags = Toggle},
    {.Code = 'h', .Command = C::Sky, .Name = "h", .Help = TextKey::KeyHelpSky, .HelpRow = 9,
     .Touch = TextKey::TouchSky, .Character = 'h', .Flags = Toggle},
    {.Code = 'v', .Command = C::SunBefore, .Name = "v", .Help = TextKey::KeyHelpSunBefore,
     .HelpRow = 5, .Touch = TextKey::TouchSunBefore, .Character = 'v', .Flags = Toggle},
    {.Code = 'k', .Command = C::Parts, .Name = "k", .Help = TextKey::KeyHelpParts, .HelpRow = 6,
     .Touch = TextKey::TouchParts, .Character = 'k', .Flags = Toggle},
    {.Code = 'm', .Command = C::Months, .Name = "m", .Help = TextKey::KeyHelpMonths, .HelpRow = 4,
     .Touch = TextKey::TouchMonths, .Character = 'm', .Flags = Toggle},
    {.Code = 'u', .Command = C::SunTimes, .Name = "u", .Help = TextKey::KeyHelpSunTimes, .HelpRow = 4,
     .Touch = TextKey::TouchSunTimes, .Character = 'u', .Flags = Toggle},
    {.Code = 's', .Command = C::Save, .Name = "s", .Help = TextKey::KeyHelpSave, .HelpRow = 3,
     .Touch = TextKey::TouchSave, .Character = 's'},
    {.Code = 'o', .Command = C::OrbitPanel, .Name = "o", .Help = TextKey::KeyHelpOrbitPanel,
     .HelpRow = 3, .Touch = TextKey::TouchOrbitPanel, .Character = 'o',
     .Flags = Preparable | NoStep | EndsWait},
    {.Code = Escape, .Command = C::Restart, .Name = "Esc", .Help = TextKey::KeyHelpRestart,
     .HelpInPage = TextKey::KeyHelpRestartPage, .HelpRow = 1, .Touch = TextKey::TouchNewAnswers,
     .Flags = EndsWait},
    {.Code = CtrlC, .Command = C::Quit, .NameText = TextKey::KeyNameQuit,
     .Help = TextKey::KeyHelpQuit, .HelpRow = 1, .Flags = DesktopHelpOnly},
    {.Code = UpArrow, .Command = C::PanelPrevious, .NameText = TextKey::KeyNameUp,
     .Flags = PanelKey},
    {.Code = DownArrow, .Command = C::PanelNext, .NameText = TextKey::KeyNameDown,
     .Flags = PanelKey},
    {.Code = '+', .Command = C::PanelMore, .Name = "+", .Character = '+', .Flags = PanelKey},
    {.Code = '-', .Command = C::PanelLess, .Name = "-", .Character = '-', .Flags = PanelKey},
    // Shift with "+" and with "-" on the German keyboard: the large steps.
    {.Code = '*', .Command = C::PanelMuchMore, .Name = "*", .Character = '*', .Flags = PanelKey},
    {.Code = '_', .Command = C::PanelMuchLess, .Name = "_", .Character = '_', .Flags = PanelKey},
    {.Code = '0', .Command = C::PanelDefault, .Name = "0", .Character = '0', .Flags = PanelKey},
};


// The page's name of a key: its KeyboardEvent key.
std::string PageKeyName(int code) {
    // The arrows need names of their own, since their codes 13 to 16 are control characters as
    // text. A letter or the blank is its own name: code 101 gives "e".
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

// The span points into the constant table itself, so it and pointers to its entries stay valid for
// the whole run.
std::span<const KeyEntry> KeyTable() { return Keys; }

const KeyEntry* KeyOf(int code, bool panelShown) {
    // Each code stands once in the table, so the order does not matter here. With the panel hidden
    // '+' is passed over and the loop runs out, while 'e' is found either way.
    for (const KeyEntry& key : Keys)
        if (key.Code == code && (panelShown || !(key.Flags & PanelOnly))) return &key;
    return nullptr;
}

// A linear search by command, whatever the panel's state: the counterpart of KeyOf, for callers
// that know what is to be done and want the key for it.
const KeyEntry& KeyFor(KeyCommand command) {
    for (const KeyEntry& key : Keys)
        if (key.Command == command) return key;
    // Reached only by a command without an entry, which would then pass for the blank's time step.
    // A new KeyCommand therefore needs its entry in the table.
    return Keys[0];
}

std::string QuotedKeyName(const KeyEntry& key) {
    // Name goes first, and NameText is asked only where Name is null, as for Ctrl-C and the up and
    // down arrows. An entry must set one of the two, because NoText is no text's key.
    return '"' + (key.Name ? std::string(key.Name) : Text(key.NameText)) + '"';
}

std::string KeyHelpFromTable(int k, bool inPage) {
    // The two fixed rows are answered before the table is searched, so an entry given HelpRow 13
    // or 0 would not show up.
    if (k == KeyHelpHeadingRow) return Text(TextKey::KeyHelpContinue);
    if (k == KeyHelpOtherKeysRow) return Text(TextKey::KeyHelpOtherKeys);
    std::string row;
    for (const KeyEntry& key : Keys) {
        // Entries outside the help have row -1 and no Help text; the second test keeps them out
        // even for k = -1. A row that no entry names, such as 2, comes back empty.
        if (key.HelpRow != k || key.Help == NoText) continue;
        if (inPage && (key.Flags & DesktopHelpOnly)) continue;
        const std::string name = QuotedKeyName(key);
        if (row.empty()) {
            // Only the row's first name is padded, so that the colons stand below each other: "e"
            // with its quotes has 3 characters and gets 7 blanks, "Esc" has 5 and gets 5. The
            // comparison also keeps the unsigned difference from wrapping round for a name longer
            // than the field.
            if (name.size() < std::size_t(KeyNameColumns)) row.assign(KeyNameColumns - name.size(), ' ');
        } else {
            // Further keys of the row follow after a single blank: in row 4 "u" comes after the
            // text of "m".
            row += ' ';
        }
        // Of the entries only Esc has a text of its own for the page; the others fall back to Help
        // there too.
        row += name + ": " + Text(inPage && key.HelpInPage != NoText ? key.HelpInPage : key.Help);
    }
    return row;
}

int KeyCodeOfCharacter(char c) {
    // Entries without a character hold 0, so without this test a zero would match the first of
    // them and return the code of Esc, 27.
    if (c == 0) return -1;
    // The character need not be the code: '<' gives 13 and '>' gives 14. An answer does not yet
    // mean that the key is allowed, as 's' is found too; ReadKeys asks KeyMayBePrepared as well.
    for (const KeyEntry& key : Keys)
        if (key.Character == c) return key.Code;
    return -1;
}

bool KeyMayBePrepared(int code) {
    // The first entry with the code decides. 's', Esc and Ctrl-C lack the flag and give false, as
    // does a code that is not in the table.
    for (const KeyEntry& key : Keys)
        if (key.Code == code) return (key.Flags & Preparable) != 0;
    return false;
}

std::string TouchButtonsJson(Language language) {
    std::string json = "[";
    for (const KeyEntry& key : Keys) {
        // Leaves out Ctrl-C and the panel's keys, which have no button text.
        if (key.Touch == NoText) continue;
        // The text starts as "[" with length 1, so anything longer already holds a button and
        // needs the comma, however many entries were skipped before.
        if (json.size() > 1) json += ", ";
        json += "{\"key\": ";
        AppendJsonString(json, PageKeyName(key.Code));
        // The queue's code goes along as a number because it can differ from what the key's name
        // suggests: "ArrowLeft" has code 13.
        json += ", \"code\": " + std::to_string(key.Code) + ", \"text\": ";
        AppendJsonString(json, Utf8From1252(TextIn(language, key.Touch)));
        json += '}';
    }
    return json + ']';
}
