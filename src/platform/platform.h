// The one seam between the program and the machine it runs on. Everything
// the kernel, the window module and the dialog need from a platform is
// declared here, in plain C++ types; nothing above this line sees a
// platform's own header. One implementation per platform lives in a folder
// of its own beside this header (qt/ for the Linux desktop, web/ for the
// browser, win32/ for Windows); soft/ holds the plain C++ they share.
//
// Conventions:
//  - Texts are Windows-1252 (the program's encoding) unless a name or a
//    comment says UTF-8. File paths are bytes as the file system takes them.
//  - Coordinates are framebuffer pixels, x to the right, y downwards, (0, 0)
//    the top left pixel. Rectangles given by two corners include both.
//  - Colours are DeviceColour: red + 256 green + 65536 blue.
//  - A framebuffer pixel is one 32-bit word 0xFFRRGGBB (opaque).
//  - Nothing here throws; failures come back as values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using DeviceColour = uint32_t;  // red + 256 green + 65536 blue

// The virtual keys of a key-down event.
namespace VK {
constexpr uint16_t Backspace = 0x08, Tab = 0x09, Return = 0x0D;
constexpr uint16_t Shift = 0x10, Control = 0x11, Alt = 0x12, Pause = 0x13, CapsLock = 0x14;
constexpr uint16_t Escape = 0x1B, Space = 0x20;
constexpr uint16_t PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24;
constexpr uint16_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint16_t Insert = 0x2D, Delete = 0x2E;
constexpr uint16_t Digit0 = 0x30;  // 0..9 are 0x30..0x39
constexpr uint16_t KeyA = 0x41;    // A..Z are 0x41..0x5A
constexpr uint16_t KeyC = 0x43;
constexpr uint16_t F1 = 0x70;  // F1..F12 are 0x70..0x7B
constexpr int FunctionKeys = 12;
}  // namespace VK

// The Shift/Ctrl/Alt set of a key or mouse event, and the held buttons.
enum ShiftState : uint32_t {
    ssShift = 1, ssCtrl = 2, ssAlt = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32
};

// The mouse button of a mouse-down or mouse-up event.
enum class MouseButton { Left, Right, Middle };

namespace Platform {

// ---------------------------------------------------------------- events

// What the platform calls when something happens. Every handler may be null
// (then the event is dropped). The handlers run on the program's one thread,
// never two at once except through Tick's nesting (below).
struct EventHandlers {
    // The main window was created (its framebuffer exists, white, all of it
    // marked changed); called from inside CreateMainWindow, and again by a
    // platform that recreates the window.
    void (*Created)() = nullptr;
    // The timer tick, every millisecond while the message loop runs (after a
    // tick that called IdleUntilInput and drew nothing, at the next event or
    // within a second). Ticks nest: while a handler is blocked in AskText or
    // ShowError the platform goes on calling Tick one level deeper, to any
    // depth.
    void (*Tick)() = nullptr;
    // A key went down: its virtual key (VK, 0 for keys without one) and the
    // ShiftState set (ssShift | ssCtrl | ssAlt only). Comes for every key,
    // before KeyChar.
    void (*KeyDown)(uint16_t virtualKey, uint32_t shift) = nullptr;
    // A character was typed (Windows-1252 code; characters Windows-1252
    // cannot hold are not delivered). Not for the keys PageUp..Down, Insert,
    // Delete and F1..F12. Ctrl with a letter (without Alt) types its control
    // character (Ctrl+A is 1); Enter types 13.
    void (*KeyChar)(char code) = nullptr;
    // The mouse moved over the client area; shift holds the buttons
    // (ssLeft, ssRight, ssMiddle) and modifiers.
    void (*MouseMove)(uint32_t shift, int32_t x, int32_t y) = nullptr;
    void (*MouseDown)(MouseButton button, uint32_t shift, int32_t x, int32_t y) = nullptr;
    void (*MouseUp)(MouseButton button, uint32_t shift, int32_t x, int32_t y) = nullptr;
    // The client area's size changed (the screen's did, or a window manager
    // gave the window another): ClientWidth, ClientHeight, PixelRatio and
    // Framebuffer describe the new screen, the framebuffer is white and all
    // of it marked changed. Not called for the first size (Created is).
    void (*Resized)() = nullptr;
};
// Said by a tick that had nothing to do and whose successors will have
// nothing until an event comes (a key, a click, a dialog closed, another
// size, the main window activated): if it also drew nothing, the platform
// may hold the next tick until such an event, instead of waking every
// millisecond.
void IdleUntilInput();
// True while KeyDown or KeyChar handles a key that the keyboard repeats
// because it is held down (not for its first press).
bool KeyRepeats();
// Replaces the handlers (may be called before the window exists).
void SetEventHandlers(const EventHandlers& handlers);

// ---------------------------------------------------------------- application

// Sets up the platform once per process (later calls do nothing).
void InitApplication(int& argc, char** argv);
// The running executable's full path, folders separated by '/', as the
// system knows it; without that, argv0 (null: "analemma") made absolute.
std::string ExecutablePath(const char* argv0);
// Why the interactive program cannot show its windows on this machine.
enum class DisplayProblem {
    None,
    DisplayUnset,  // no display named at all
    NoServer,      // Detail: the display named, where nothing answers
    CannotStart,   // Detail: the platform that did not start
    WithoutScreen, // Detail: a platform whose windows nobody can see
    NoScreen,      // Detail: a platform that reports no screen
    ColourDepth,   // a screen of Depth bits a pixel; NeededDepth at least
};
struct DisplayCheck {
    DisplayProblem Problem = DisplayProblem::None;
    std::string Detail;
    int Depth = 0, NeededDepth = 0;
};
// InitApplication for the interactive program: also checks that its windows
// can be seen and drawn on. On a problem it calls report (which says why) and
// returns false; a platform that cannot start at all calls report and ends
// the process with status 1. Tests and headless tools use InitApplication.
bool InitApplicationOnScreen(int& argc, char** argv, void (*report)(const DisplayCheck&));

// Creates the one main window (a second call does nothing). width and height
// > 0: a window of that client size at (0, 0), shown without a window
// manager's help, with a framebuffer of that size (tests, pictures drawn
// headlessly). Otherwise: frameless, filling the screen, with a framebuffer
// the size of the whole screen. Calls EventHandlers::Created before it
// returns.
void CreateMainWindow(int32_t width, int32_t height);
bool MainWindowExists();

// The client area's size right now in drawing coordinates; 0 x 0 without a
// window.
int32_t ClientWidth();
int32_t ClientHeight();

// Framebuffer pixels per drawing coordinate, the same across and down, >= 1.
// The platform makes its framebuffer of the screen's own pixels and takes
// PixelRatioFor their number as the ratio, whatever scale the desktop asks
// for: drawing coordinates (the rasteriser's, the text's, MarkDirty's, the
// mouse's, ClientWidth's) span at least the reference screen, and on a
// larger screen each of them is PixelRatio framebuffer pixels, drawn at full
// resolution (a one-wide line is PixelRatio pixels wide, text as sharp as the
// screen allows). Surface and direct pixel access stay in framebuffer pixels.
double PixelRatio();
// The reference screen the program is laid out for, and the ratio for a
// framebuffer of width x height: how many times the reference screen fits
// into it both ways, never below 1.
constexpr int32_t ReferenceWidth = 1920, ReferenceHeight = 1080;
inline double PixelRatioFor(int32_t width, int32_t height) {
    const double across = double(width) / ReferenceWidth, down = double(height) / ReferenceHeight;
    const double fits = across < down ? across : down;
    return fits > 1 ? fits : 1;
}

// True while the main window is the active window (not while AskText's
// dialog or the error box is open).
bool MainWindowActive();

// The main window's caption, Windows-1252 (set only when it changed).
void SetCaption(const std::string& caption);

// Shows the main window, starts the 1 ms ticks and handles events until the
// program ends; returns the exit status.
int RunMessageLoop();
// Stops the ticks (no further Tick after this returns).
void StopTicks();

// Blocks for ms milliseconds (negative: returns at once) without handling any
// event, no tick included; the wait is at least ms and as little more as the
// platform can manage.
void Sleep(int32_t ms);

// Sleep that takes in the input meanwhile: waits at most ms milliseconds
// (negative: returns at once), handing the key and mouse events that come
// meanwhile to their handlers as they come, and ends as soon as done()
// returns true (asked before the wait and after the events that came, at
// least every 20 ms). No tick runs meanwhile, and a new client size is
// reported (Resized) only after the wait. True when done() ended it.
bool SleepTakingInput(int32_t ms, bool (*done)());

// The platform's short warning sound.
void Beep();

// ---------------------------------------------------------------- framebuffer

// The picture the kernel draws on: Height rows of Width pixels, row y at
// Pixels + y * Stride (words). The kernel writes pixels directly (its
// one-pixel lines, pictures, read-backs) and marks what it changed. Pixels
// is null before the window exists. The buffer stays at its place for the
// window's life.
struct Surface {
    uint32_t* Pixels = nullptr;
    int32_t Width = 0, Height = 0;
    int32_t Stride = 0;  // words from one row to the next
};
Surface Framebuffer();

// Marks pixels x1..x2, y1..y2 (both corners included, in any order) as
// changed; parts outside the framebuffer are ignored. Cheap: called by every
// drawing operation.
void MarkDirty(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Puts everything marked since the last Present on the screen now
// (synchronously; nothing when nothing is marked or the window is not shown)
// and clears the marks.
void Present();

// ---------------------------------------------------------------- rasteriser
// The drawing that needs a rasteriser. None of these marks anything changed:
// the kernel marks. Parts outside the framebuffer are clipped. Coordinates
// stay within +-16384 (the kernel clips before).

// The clip: while set, FillRect, WideLine, Ellipse and DrawText draw only
// inside left..right x top..bottom (both included; right < left or bottom <
// top: nowhere). EndClip lets them draw anywhere again. A new framebuffer
// keeps the clip in force.
void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom);
void EndClip();
// Fills left..right x top..bottom (both included) with the colour.
void FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, DeviceColour colour);

// A line of the given width (>= 1; the kernel draws one-wide lines itself
// where PixelRatio is 1) through the centres of the pixels (x1, y1)
// and (x2, y2), round caps and joins, not antialiased; a line whose ends are
// the same pixel is a round dot of that width.
void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, DeviceColour colour);

// An ellipse around the centre of pixel (cx, cy) with radii rx, ry >= 0
// (pixels): the interior filled with fill, the outline drawn with a pen of
// penWidth (>= 1; round) in pen. Not antialiased.
void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, DeviceColour pen, int32_t penWidth,
             DeviceColour fill);

// ---------------------------------------------------------------- text

// The font's measures, pixels.
struct FontMetrics {
    int32_t CharWidth = 0;  // advance of "T"
    int32_t Height = 0;     // line height (ascent + descent)
    int32_t Ascent = 0;     // from the top of a line to its baseline
};

// Makes the font the current one: the program's font name (Windows-1252;
// "Courier" and "Courier New" stand for a monospaced font, "System", "MS Sans
// Serif", "Arial" and "Helvetica" for a sans serif, "Times" and "Times New
// Roman" for a serif; other names are looked up as they are), its em height
// in pixels (>= 1), bold or not. Whole-pixel advances and no kerning: a text
// is exactly as wide as the sum of its characters' advances. Returns false
// (and changes nothing) while no fonts can be had yet.
bool SetFont(const std::string& name, int32_t pixels, bool bold);
FontMetrics CurrentFontMetrics();
// Remembers the current font / makes the remembered one current again.
void SaveFont();
void RestoreFont();

// Advance of the text, or of one character, in the current font (0 before
// any font was set).
int32_t TextAdvance(const std::string& text);
int32_t CharAdvance(char code);

// Draws the text in the current font and colour, its left end at x and its
// baseline at y; the background is left as it is (the kernel fills the cell
// first when the text is opaque). Text may be antialiased.
void DrawText(int32_t x, int32_t baseline, const std::string& text, DeviceColour colour);

// The current font itself, for the platform's own tests; opaque above.
struct Font;
const Font* CurrentFont();

// ---------------------------------------------------------------- modal windows

// Asks for a text in a modal dialog over the main window: the prompt above an
// edit field that holds answer at first, an OK and a cancel button, the
// dialog's caption title, hint shown when the pointer rests on the dialog
// (empty: none). Blocks until the dialog closes; ticks go on (nested) while
// it is open. Returns true with the edited text in answer (OK, Enter, or the
// window closed otherwise); false when it was cancelled (the cancel button or
// Esc), answer unchanged. Afterwards the main window is the active window
// again, unless another modal window has opened by then.
bool AskText(const std::string& prompt, const std::string& hint, const std::string& title,
             std::string& answer);
// The texts of AskText's buttons, Windows-1252: OK, cancel, and the hint the
// cancel button shows when the pointer rests on it. In force from the next
// AskText on (and at once in a dialog already made).
struct AskTextButtons {
    std::string OK, Cancel, CancelHint;
};
void SetAskTextButtons(const AskTextButtons& buttons);
// A note in a line of its own in AskText's dialog, between the prompt and the
// edit field (Windows-1252): why the question comes again, say. Empty: no
// note, the dialog as without one. In force from the next AskText on, until
// set again.
void SetAskTextNote(const std::string& note);
// Creates the dialog of AskText ahead of its first use (optional).
void PrepareAskText();
// The part of the main window (drawing coordinates, both corners included;
// right < left: none) that AskText's dialog keeps clear of: centred it would
// cover that part, it goes below it, centred across, or as low as the screen
// allows. Moves a dialog that is open at once.
void KeepDialogsClearOf(int32_t left, int32_t top, int32_t right, int32_t bottom);

// An error box over the main window with an OK button: caption title
// (Windows-1252), message UTF-8. Blocks until it is closed; ticks go on
// (nested) meanwhile. Afterwards the focus goes to the dialog still open, or
// else to the main window.
void ShowError(const std::string& title, const std::string& messageUtf8);

// ---------------------------------------------------------------- files

// Why a file could not be opened, read or written, as the program tells the
// causes apart: each platform maps its own error codes onto these (the
// program words its messages from the kind alone, out of its table of
// texts).
enum class FileFault {
    None,            // not known
    NoPermission,
    NotFound,
    PathNotFolder,   // a part of the path is no folder
    IsFolder,
    ReadOnlyMedium,
    MediumFull,      // the disk or the user's quota
    FileTooLarge,
    NameTooLong,
    InputOutput,
    Other,
};

// A plain file (not a folder, pipe or device) that opens for reading.
bool IsReadableFile(const std::string& path);

// A file open for reading; null when it does not open (fault set).
struct ReadFile;
ReadFile* OpenForReading(const std::string& path, FileFault& fault);
// Reads up to size bytes into buffer; the number read, 0 at the end of the
// file, -1 on a failure (fault set).
int64_t ReadSome(ReadFile* file, char* buffer, int64_t size, FileFault& fault);
void Close(ReadFile* file);

// Why a file could not be created.
enum class CreateFailure {
    Other,              // see Fault
    IsFolder,           // a folder of that name is there
    ReadOnlyFile,       // the file is there and cannot be written
    NotAFolder,         // Path (absolute) is a file where a folder should be
    MissingFolder,      // the folder Path (absolute) does not exist
    FolderNotWritable,  // no permission to write in the folder Path (absolute)
};
struct WriteResult {
    enum Stage { Written, NotCreated, WriteFailed, CommitFailed } Outcome = Written;
    FileFault Fault = FileFault::None;  // why it failed
    CreateFailure Cause = CreateFailure::Other;  // when NotCreated
    std::string Path;  // the path Cause names
};
// Writes the bytes to the file atomically: into a new file beside it, put in
// place only when complete, so that a failed write leaves no broken file and
// keeps the old one.
WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes);

// The path as the file system spells it, UTF-8 (for messages); bytes that are
// no text there come out as U+FFFD.
std::string PathText(const std::string& path);

// ---------------------------------------------------------------- pictures

// A PNG file of the picture, where the platform has a compressor for one
// (BMP files are plain C++ above this seam, picture/bmp.h). Pixels are
// 0xFFRRGGBB words, row by row, top row first, no gaps; monochrome: every
// pixel is 0xFF000000 or 0xFFFFFFFF and the file has one bit a pixel (black
// 0, white 1). False when the platform writes no PNG files, or could not
// encode this one.
bool EncodePng(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
               bool monochrome, std::string& bytes);

// ---------------------------------------------------------------- command line

// The program's arguments as the system has them, UTF-8, the program's own
// name first (argv's where the system has nothing better). A program
// without a console of its own (Windows' GUI programs) is connected to the
// console it was started from, so that what its command line prints is
// seen there. The options are parsed above the platform
// (text/commandline.h).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace Platform
