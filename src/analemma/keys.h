// The program's keys in one table: each key's code in the key queue, the
// command it carries out, its name and text in the key help, its touch
// button in the page, and whether a prepared key list may carry it. The run
// control, the key help, the page's buttons and the prepared key lists all
// read it: a new key is one entry here (and its texts in the text table).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "texts/texts.h"

enum class KeyCommand : uint8_t {
    Step,  // nothing but the time step
    Slower,
    Faster,
    Restart,
    Quit,  // handled by the window itself, before the queue
    Analemma,
    DiagramPoints,
    SingleStep,
    Sky,
    Pause,
    Save,
    DayLength,
    SunBefore,
    Months,
    EquationOfTime,
    Parts,
    SunTimes,
    OrbitPanel,
    // Only while the orbit's panel is shown (otherwise the key is a step).
    PanelPrevious,
    PanelNext,
    PanelMore,
    PanelLess,
    PanelMuchMore,
    PanelMuchLess,
    PanelDefault,
};

// What a key does besides its command.
enum KeyFlags : uint16_t {
    NoFlags = 0,
    // May be carried in a prepared key list (never the keys that save a
    // picture, start anew or end the program).
    Preparable = 1,
    // Ends the wait after a slow step at once: the key changes the run the
    // wait is part of.
    EndsWait = 2,
    // The headline is drawn anew after the command.
    NewHeadline = 4,
    // No time step follows the command: the key changes the picture of the
    // current day.
    NoStep = 8,
    // A key of the orbit's panel: its command only while the panel is shown.
    PanelOnly = 16,
    // Named in the key help only on the desktop (not in the page).
    DesktopHelpOnly = 32,
};

constexpr TextKey NoText = TextKey::Count;

struct KeyEntry {
    int Code = 0;  // in the key queue (0..255)
    KeyCommand Command = KeyCommand::Step;
    // The key's name in the key help and in the panel's hints: Name, or the
    // text NameText where the name differs by language.
    const char* Name = nullptr;
    TextKey NameText = NoText;
    // The key help: the text after the name, and the row (0 at the bottom;
    // -1: not in the key help). Keys that share a row follow each other on
    // it in the table's order.
    TextKey Help = NoText;
    TextKey HelpInPage = NoText;  // the page's text instead, or NoText: the same
    int HelpRow = -1;
    TextKey Touch = NoText;  // the page's touch button's text, or NoText: none
    // The character that names the key in a prepared key list, or 0: none.
    char Character = 0;
    uint16_t Flags = NoFlags;
};

// The whole table, in the order of the page's touch buttons.
std::span<const KeyEntry> KeyTable();

// The entry of a key code whose command applies now (the panel's keys only
// while the panel is shown), or null: the key only makes a time step.
const KeyEntry* KeyOf(int code, bool panelShown);
// The entry of a command (every command has one).
const KeyEntry& KeyFor(KeyCommand command);

// The key's name as the key help shows it, between double quotes.
std::string QuotedKeyName(const KeyEntry& key);

// The key help's text of row k, Windows-1252: the row's keys from the table,
// each name right-aligned in a field of KeyNameColumns characters; the rows
// without keys are given (the top row, the bottom row "other keys").
std::string KeyHelpFromTable(int k, bool inPage);
constexpr int KeyNameColumns = 10;
// The rows of the key help: the top row's heading and the bottom row.
constexpr int KeyHelpHeadingRow = 13, KeyHelpOtherKeysRow = 0;

// Prepared key lists (a command line's or a link's): the key a character
// names, or -1 when it names none; whether a key may be prepared.
int KeyCodeOfCharacter(char c);
bool KeyMayBePrepared(int code);

// The page's touch buttons, in order, as JSON: [{"key": ..., "code": ...,
// "text": ...}, ...], "key" the page's name of the key (its KeyboardEvent
// key: a letter, " ", "ArrowLeft", "ArrowRight", "Escape"), "text" the
// button's text in the given language, UTF-8.
std::string TouchButtonsJson(Language language);
