// The memory platform: a headless machine. Its main window is a framebuffer
// in memory drawn by soft/'s rasteriser, its text FreeType's rendering of
// the Liberation fonts, its files the desktop's (POSIX); nothing is shown
// and no user is there: the events, the answers to the question dialog and
// the closing of the error box come from a script the caller sets up here.
// For the tests and tools that run the program headlessly; the program
// itself sees only platform.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace Memory {

// The screen a full-screen window (CreateMainWindow(0, 0)) fills:
// 1920 x 1080 unless set before the window is made.
void SetScreenSize(int32_t width, int32_t height);

// The main window's client area becomes width x height pixels (> 0) as when
// the display changes size: a new white framebuffer of that size, all of it
// marked changed, and Resized, unless it is that size already. During
// SleepTakingInput the change waits until the wait ends.
void Resize(int32_t width, int32_t height);

// Calls the Created handler once more, the framebuffer as it is, as a
// platform that recreates its window does.
void CreatedAgain();

// The events of the script, handed to the program's handlers in the order
// queued: by the message loop before each tick, by SleepTakingInput during
// its wait, and by the loop that runs inside a question or an error box.
void QueueKeyDown(uint16_t virtualKey, uint32_t shift = 0, bool repeats = false);
void QueueKeyChar(char code, bool repeats = false);
// A key as the keyboard gives it: its key-down, then (code != 0) its
// character.
void QueueKey(uint16_t virtualKey, char code, uint32_t shift = 0);
// Each character of the text (Windows-1252) as a key-down of its key, if
// it has one of its own (a letter, a digit, a blank, Enter), then its
// character.
void QueueText(const std::string& text);
void QueueMouseMove(uint32_t shift, int32_t x, int32_t y);
void QueueMouseDown(MouseButton button, uint32_t shift, int32_t x, int32_t y);
void QueueMouseUp(MouseButton button, uint32_t shift, int32_t x, int32_t y);
// A change of the client area's size as an event of the script (Resize when
// its turn comes).
void QueueResize(int32_t width, int32_t height);
// The events queued and not handed out yet.
std::size_t QueuedEvents();
void ClearQueue();

// A question of AskText as the program put it (Windows-1252).
struct Question {
    std::string Prompt, Hint, Title, Default, Note;
    Platform::AskTextButtons Buttons;
};
// Who answers the questions: true with the answer (OK), false to cancel.
// Called after TicksInModal ticks ran inside the dialog. Without one, every
// question is cancelled.
using Answerer = std::function<bool(const Question& question, std::string& answer)>;
void SetAnswerer(Answerer answerer);
// The answers in turn (the rest cancelled once they are used up).
void AnswerInTurn(const std::vector<std::string>& answers);
// Every question asked so far, in order.
const std::vector<Question>& QuestionsAsked();

// An error box as the program showed it (its caption Windows-1252, its
// message UTF-8). Each is closed after TicksInModal ticks.
struct ErrorShown {
    std::string Title, MessageUtf8;
};
const std::vector<ErrorShown>& ErrorsShown();

// Ticks that run, one level deeper, inside each question and error box
// before it closes (1 unless set).
void SetTicksInModal(int ticks);

// The message loop ends (RunMessageLoop returns 0) when the script has no
// event left and a tick idled without drawing (nobody will ever press a
// key), or after limit ticks (0: no limit, the default).
void SetTickLimit(uint64_t limit);
uint64_t TicksRun();

// What the program did to the machine: beeps, the caption, the part of the
// window dialogs keep clear of, and the presents that showed something.
int Beeps();
std::string Caption();
struct ClearPart {
    int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;
};
ClearPart DialogsClearOf();
uint64_t Presents();

// Back to the state before any window: no window, no script, no records.
// The event handlers stay.
void Reset();

}  // namespace Memory
