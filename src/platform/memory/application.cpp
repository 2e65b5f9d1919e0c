// The memory platform's window, ticks, events and modal windows: a
// framebuffer in memory, the events of the script, the questions answered
// and the error boxes closed by the script's answerer.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/memory/memory.h"
#include "platform/memory/memoryplatform.h"
#include "platform/platform.h"
#include "platform/soft/raster.h"

// The window's state, shared by the functions below. Canvas.Pixels points into the Pixels vector,
// so the two have to be replaced together, as MakeFramebuffer does.
MemoryState Mem;

namespace {

constexpr uint32_t WhitePixel = 0xFFFFFFFFu;

// One record serves all kinds of event, and Type decides which fields count. A Resize carries its
// width in X and its height in Y.
struct Event {
    enum Kind { KeyDown, KeyChar, MouseMove, MouseDown, MouseUp, Resize } Type = KeyDown;
    uint16_t Key = 0;
    char Code = 0;
    uint32_t Shift = 0;
    bool Repeats = false;
    MouseButton Button = MouseButton::Left;
    int32_t X = 0, Y = 0;
};

// Holds both what the script sets up and what the run records, so that Memory::Reset can restore
// all of it with one assignment.
struct Script {
    std::deque<Event> Events;
    Memory::Answerer Answer;
    std::vector<Memory::Question> Questions;
    std::vector<Memory::ErrorShown> Errors;
    int TicksInModal = 1;
    // A TickLimit of 0 means no limit.
    uint64_t TickLimit = 0, Ticks = 0;
    int32_t ScreenWidth = Platform::ReferenceWidth, ScreenHeight = Platform::ReferenceHeight;
    bool Ticking = false;
    bool IdleHinted = false;
    bool KeyRepeat = false;
    bool InputWait = false;  // in SleepTakingInput: a new size waits
    bool ResizeHeld = false;
    int32_t HeldWidth = 0, HeldHeight = 0;
    int ModalDepth = 0;
    int Beeps = 0;
    std::string Caption;
    Memory::ClearPart ClearOf;
    uint64_t Presents = 0;
    Platform::AskTextButtons Buttons;
    std::string Note;
};
Script S;

// A framebuffer of width x height, white, all of it marked changed.
void MakeFramebuffer(int32_t width, int32_t height) {
    // At least one pixel each way, so the vector is never empty and its data pointer can be used.
    Mem.Width = std::max(width, 1);
    Mem.Height = std::max(height, 1);
    // Swapping in a fresh vector discards the old picture and storage, so pointers taken from
    // Framebuffer earlier are no longer valid.
    std::vector<uint32_t>(std::size_t(Mem.Width) * std::size_t(Mem.Height), WhitePixel)
        .swap(Mem.Pixels);
    Mem.Ratio = Platform::PixelRatioFor(Mem.Width, Mem.Height);
    const Soft::Canvas old = Mem.Canvas;
    Mem.Canvas = Soft::Canvas{};
    Mem.Canvas.Pixels = Mem.Pixels.data();
    Mem.Canvas.Width = Mem.Width;
    Mem.Canvas.Height = Mem.Height;
    Mem.Canvas.Stride = Mem.Width;
    // A new framebuffer keeps the clip in force.
    Mem.Canvas.Clipping = old.Clipping;
    // The bounds are copied as they stand and not rescaled, even if the ratio has just changed.
    Mem.Canvas.ClipLeft = old.ClipLeft;
    Mem.Canvas.ClipTop = old.ClipTop;
    Mem.Canvas.ClipRight = old.ClipRight;
    Mem.Canvas.ClipBottom = old.ClipBottom;
    Mem.Dirty.Reset(Mem.Width, Mem.Height);
    Mem.Dirty.MarkAll();
}

// Common path for a direct Resize and a queued one. Sizes that are not positive, equal the present
// one or come before the window exists are ignored without calling the handler.
void TakeResize(int32_t width, int32_t height) {
    if (!Mem.Exists || width <= 0 || height <= 0) return;
    if (width == Mem.Width && height == Mem.Height) return;
    // During SleepTakingInput the framebuffer must not be replaced under the code that is waiting,
    // so the size is put aside and applied when the wait ends.
    if (S.InputWait) {
        S.ResizeHeld = true;
        S.HeldWidth = width;
        S.HeldHeight = height;
        return;
    }
    MakeFramebuffer(width, height);
    // Called after the replacement, so the handler already sees the new size and can draw into the
    // new pixels.
    if (Mem.Handlers.Resized) Mem.Handlers.Resized();
}

void Dispatch(const Event& e) {
    const Platform::EventHandlers& h = Mem.Handlers;
    switch (e.Type) {
        case Event::KeyDown:
            // KeyRepeats answers from this flag, which holds only while the key's handler runs.
            S.KeyRepeat = e.Repeats;
            if (h.KeyDown) h.KeyDown(e.Key, e.Shift);
            S.KeyRepeat = false;
            break;
        case Event::KeyChar:
            S.KeyRepeat = e.Repeats;
            if (h.KeyChar) h.KeyChar(e.Code);
            S.KeyRepeat = false;
            break;
        case Event::MouseMove:
            if (h.MouseMove) h.MouseMove(e.Shift, e.X, e.Y);
            break;
        case Event::MouseDown:
            if (h.MouseDown) h.MouseDown(e.Button, e.Shift, e.X, e.Y);
            break;
        case Event::MouseUp:
            if (h.MouseUp) h.MouseUp(e.Button, e.Shift, e.X, e.Y);
            break;
        case Event::Resize:
            TakeResize(e.X, e.Y);
            break;
    }
}

// Hands out the events queued; true when there were any.
bool DispatchEvents() {
    bool any = false;
    while (!S.Events.empty()) {
        // The event is copied and removed before its handler runs. A handler may open a modal
        // window, which drains this same queue, and the event must not be delivered twice. Events
        // queued by a handler are still handed out in this call.
        const Event e = S.Events.front();
        S.Events.pop_front();
        Dispatch(e);
        any = true;
    }
    return any;
}

// One pass of a loop: the events queued, then one tick. True when the pass
// found nothing to do: no event, a tick that idled (or no ticks) and
// nothing presented.
bool Pass() {
    const bool events = DispatchEvents();
    const uint64_t presented = S.Presents;
    // Cleared before the tick so that only a hint given during this pass counts, not one left by
    // an event handler.
    S.IdleHinted = false;
    if (S.Ticking && Mem.Handlers.Tick) {
        ++S.Ticks;
        Mem.Handlers.Tick();
    }
    Platform::Present();
    // Presents is compared with the count taken after the events, since events alone already make
    // the pass busy. With ticks stopped, no hint is needed for a pass to be idle.
    const bool idle = (S.IdleHinted || !S.Ticking) && !events && S.Presents == presented;
    S.IdleHinted = false;
    return idle;
}

// The ticks of a modal window, one level deeper.
void ModalTicks() {
    // Each pass also delivers queued events, so input meant for later can be used up while a modal
    // window is open. Outside RunMessageLoop no ticks run here, only events and presenting.
    // Callers raise ModalDepth around this call.
    for (int i = 0; i < S.TicksInModal; ++i) Pass();
}

void Queue(const Event& e) { S.Events.push_back(e); }

}  // namespace

// ---------------------------------------------------------------- the script

namespace Memory {

void SetScreenSize(int32_t width, int32_t height) {
    if (width > 0 && height > 0) {
        S.ScreenWidth = width;
        S.ScreenHeight = height;
    }
}

// Takes effect at once, ahead of events still in the queue; QueueResize keeps its place among
// them.
void Resize(int32_t width, int32_t height) { TakeResize(width, height); }

void CreatedAgain() {
    if (Mem.Exists && Mem.Handlers.Created) Mem.Handlers.Created();
}

void QueueKeyDown(uint16_t virtualKey, uint32_t shift, bool repeats) {
    Event e;
    e.Type = Event::KeyDown;
    e.Key = virtualKey;
    e.Shift = shift;
    e.Repeats = repeats;
    Queue(e);
}

void QueueKeyChar(char code, bool repeats) {
    Event e;
    e.Type = Event::KeyChar;
    e.Code = code;
    e.Repeats = repeats;
    Queue(e);
}

void QueueKey(uint16_t virtualKey, char code, uint32_t shift) {
    QueueKeyDown(virtualKey, shift);
    if (code != 0) QueueKeyChar(code);
}

// Queues a key press and then its character: 'A' gives KeyA with ssShift, then the character 'A'.
// A character without a key listed here, such as a comma, is queued as a character alone.
void QueueText(const std::string& text) {
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        uint16_t key = 0;
        uint32_t shift = 0;
        if (u >= 'a' && u <= 'z') key = uint16_t(VK::KeyA + (u - 'a'));
        else if (u >= 'A' && u <= 'Z') key = uint16_t(VK::KeyA + (u - 'A')), shift = ssShift;
        else if (u >= '0' && u <= '9') key = uint16_t(VK::Digit0 + (u - '0'));
        else if (u == ' ') key = VK::Space;
        else if (u == '\r') key = VK::Return;
        if (key != 0) QueueKeyDown(key, shift);
        QueueKeyChar(c);
    }
}

void QueueMouseMove(uint32_t shift, int32_t x, int32_t y) {
    Event e;
    e.Type = Event::MouseMove;
    e.Shift = shift;
    e.X = x;
    e.Y = y;
    Queue(e);
}

void QueueMouseDown(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    Event e;
    e.Type = Event::MouseDown;
    e.Button = button;
    e.Shift = shift;
    e.X = x;
    e.Y = y;
    Queue(e);
}

void QueueMouseUp(MouseButton button, uint32_t shift, int32_t x, int32_t y) {
    Event e;
    e.Type = Event::MouseUp;
    e.Button = button;
    e.Shift = shift;
    e.X = x;
    e.Y = y;
    Queue(e);
}

void QueueResize(int32_t width, int32_t height) {
    Event e;
    e.Type = Event::Resize;
    e.X = width;
    e.Y = height;
    Queue(e);
}

std::size_t QueuedEvents() { return S.Events.size(); }
void ClearQueue() { S.Events.clear(); }

void SetAnswerer(Answerer answerer) { S.Answer = std::move(answerer); }

void AnswerInTurn(const std::vector<std::string>& answers) {
    // The position is held through a shared pointer because a std::function may be copied, and all
    // copies have to move on together. With two answers, the third question returns false and
    // counts as declined.
    auto next = std::make_shared<std::size_t>(0);
    S.Answer = [answers, next](const Question&, std::string& answer) {
        if (*next >= answers.size()) return false;
        answer = answers[(*next)++];
        return true;
    };
}

const std::vector<Question>& QuestionsAsked() { return S.Questions; }
const std::vector<ErrorShown>& ErrorsShown() { return S.Errors; }
void SetTicksInModal(int ticks) { S.TicksInModal = std::max(ticks, 0); }
void SetTickLimit(uint64_t limit) { S.TickLimit = limit; }
uint64_t TicksRun() { return S.Ticks; }
int Beeps() { return S.Beeps; }
std::string Caption() { return S.Caption; }
ClearPart DialogsClearOf() { return S.ClearOf; }
uint64_t Presents() { return S.Presents; }

void Reset() {
    // The handlers survive because they are set by the program and not by the script. Everything
    // else returns to its defaults, so the window no longer exists and CreateMainWindow can make
    // it again.
    const Platform::EventHandlers handlers = Mem.Handlers;
    Mem = MemoryState{};
    Mem.Handlers = handlers;
    S = Script{};
}

}  // namespace Memory

// ---------------------------------------------------------------- application

namespace Platform {

void SetEventHandlers(const EventHandlers& handlers) { Mem.Handlers = handlers; }

void InitApplication(int&, char**) {}

// A machine in memory always has its screen.
bool InitApplicationOnScreen(int&, char**, void (*)(const DisplayCheck&)) { return true; }

std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return exe.string();
    // This call clears the error left by the failed read_symlink when it succeeds, so the test
    // below concerns only this step. A null argv0 falls back to a fixed name.
    const std::filesystem::path made = std::filesystem::absolute(argv0 ? argv0 : "analemma", error);
    return error ? std::string(argv0 ? argv0 : "analemma") : made.string();
}

void CreateMainWindow(int32_t width, int32_t height) {
    if (Mem.Exists) return;
    // If either size is not positive, both are taken from the script's screen.
    if (width <= 0 || height <= 0) {
        width = S.ScreenWidth;
        height = S.ScreenHeight;
    }
    MakeFramebuffer(width, height);
    // Set before the handler runs, because the size queries, Framebuffer and Present act as if
    // there were no window until then.
    Mem.Exists = true;
    if (Mem.Handlers.Created) Mem.Handlers.Created();
}

bool MainWindowExists() { return Mem.Exists; }

// Converts framebuffer pixels back to the program's units: 1001 pixels at a ratio of 1.5 give
// 667.33, rounded to 667.
int32_t ClientWidth() { return Mem.Exists ? int32_t(std::lround(Mem.Width / Mem.Ratio)) : 0; }
int32_t ClientHeight() { return Mem.Exists ? int32_t(std::lround(Mem.Height / Mem.Ratio)) : 0; }

double PixelRatio() { return Mem.Exists ? Mem.Ratio : 1.0; }

bool MainWindowActive() { return Mem.Exists && S.ModalDepth == 0; }

void SetCaption(const std::string& caption) { S.Caption = caption; }

int RunMessageLoop() {
    S.Ticking = true;
    // Shows what was drawn before the loop began, ahead of the first tick.
    Present();
    for (;;) {
        const bool idle = Pass();
        if (!S.Ticking) break;
        // The count runs on from earlier loops until Reset and includes ticks inside modal
        // windows, so it can already be past the limit when tested here.
        if (S.TickLimit != 0 && S.Ticks >= S.TickLimit) break;
        // The queue is looked at again because the tick itself may have queued events after this
        // pass had drained it.
        if (idle && S.Events.empty()) break;  // the script is over
    }
    S.Ticking = false;
    return 0;
}

void StopTicks() { S.Ticking = false; }

void IdleUntilInput() { S.IdleHinted = true; }

bool KeyRepeats() { return S.KeyRepeat; }

void Sleep(int32_t ms) {
    if (ms <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The script's events come at once; the rest of the wait has nothing that
// could end it.
bool SleepTakingInput(int32_t ms, bool (*done)()) {
    // A negative time returns without handing out events or calling done. With zero, the events
    // are still delivered and done is asked.
    if (ms < 0) return false;
    S.InputWait = true;
    DispatchEvents();
    bool ended = done();
    if (!ended) {
        Sleep(ms);
        ended = done();
    }
    // Has to be cleared before the held size is applied, or TakeResize would only put it aside
    // again.
    S.InputWait = false;
    if (S.ResizeHeld) {
        S.ResizeHeld = false;
        TakeResize(S.HeldWidth, S.HeldHeight);
    }
    return ended;
}

void Beep() { ++S.Beeps; }

// ---------------------------------------------------------------- framebuffer

Surface Framebuffer() {
    Surface s;
    // Without a window the surface stays at its default values, so callers should check it before
    // drawing.
    if (!Mem.Exists) return s;
    s.Pixels = Mem.Pixels.data();
    s.Width = Mem.Width;
    s.Height = Mem.Height;
    s.Stride = Mem.Width;
    return s;
}

void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Mem.Dirty.MarkAtRatio(Mem.Ratio, x1, y1, x2, y2);
}

// Nothing to show the tiles on: they are counted and let go.
void Present() {
    // Unchanged content does not raise the count, which lets Pass use Presents to tell whether
    // anything was shown.
    if (!Mem.Exists || Mem.Dirty.Empty()) return;
    Mem.Dirty.Take();
    ++S.Presents;
}

// ---------------------------------------------------------------- rasteriser

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Soft::SetClipAtRatio(Mem.Canvas, Mem.Ratio, left, top, right, bottom);
}

void EndClip() { Mem.Canvas.EndClip(); }

void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour) {
    Soft::FillRectAtRatio(Mem.Canvas, Mem.Ratio, left, top, right, bottom, colour);
}

void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour) {
    Soft::WideLineAtRatio(Mem.Canvas, Mem.Ratio, x1, y1, x2, y2, width, colour);
}

void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill) {
    Soft::EllipseAtRatio(Mem.Canvas, Mem.Ratio, cx, cy, rx, ry, pen, penWidth, fill);
}

// ---------------------------------------------------------------- modal windows

bool AskText(const std::string& prompt, const std::string& hint, const std::string& title,
             std::string& answer) {
    Present();
    // Captures the proposed answer and the note and buttons now in force, so changes made during
    // the modal ticks do not affect this question.
    Memory::Question q{prompt, hint, title, answer, S.Note, S.Buttons};
    // Recorded before the ticks, so a question asked from within one of them comes later in
    // QuestionsAsked.
    S.Questions.push_back(q);
    ++S.ModalDepth;
    ModalTicks();
    // The answerer works on a copy, so a declined question leaves the caller's text as it was even
    // if the copy was changed. With no answerer set, every question is declined.
    std::string given = answer;
    const bool accepted = S.Answer ? S.Answer(q, given) : false;
    --S.ModalDepth;
    if (accepted) answer = given;
    return accepted;
}

// The buttons and the note stay in force for later questions until they are set again or Reset is
// called.
void SetAskTextButtons(const AskTextButtons& buttons) { S.Buttons = buttons; }
void SetAskTextNote(const std::string& note) { S.Note = note; }
void PrepareAskText() {}

void KeepDialogsClearOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Only recorded, for DialogsClearOf to report; nothing is placed on a screen here.
    S.ClearOf = Memory::ClearPart{left, top, right, bottom};
}

// The box closes by itself after the modal ticks; the answerer is not consulted. MainWindowActive
// is false during those ticks, as it is for a question.
void ShowError(const std::string& title, const std::string& messageUtf8) {
    Present();
    S.Errors.push_back(Memory::ErrorShown{title, messageUtf8});
    ++S.ModalDepth;
    ModalTicks();
    --S.ModalDepth;
}

}  // namespace Platform
