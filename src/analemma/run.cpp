// Run control: on every tick, the start while it is not complete, then one
// key's command and one time step (or nothing, while paused or waiting for a
// key in single-step mode).

#include <limits>
#include <string>

#include "analemma/program.h"
#include "analemma/screen.h"
#include "dialog/dialog.h"
#include "graphics/graphics.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

enum KeyCode : int32_t {
    KeySlower = 13,  // Left arrow
    KeyFaster = 14,  // Right arrow (also Ctrl+N)
    KeyRestart = 27, // Esc
    KeyAnalemma = 'a',
    KeyDiagramPoints = 'd',
    KeySingleStep = 'e',
    KeySky = 'h',
    KeyMonths = 'm',
    KeyPause = 'p',
    KeySave = 's',
    KeyDayLength = 't',
    KeySunBefore = 'v',
    KeyEquationOfTime = 'z',
    KeyParts = 'k',  // once one of the other keys: a step and nothing else
    KeySunTimes = 'u',  // likewise
};

// The pause text's column in the key help's bottom row, in characters.
constexpr int32_t PauseColumn = 36;

// Height above the sky's square that holds its two title lines, in pixels.
constexpr int32_t SkyTitleRoom = 50;

// The borderless window hides its caption, so a pause is also shown on the
// screen: in the bottom row of the key help, to the right of its text, and
// erased (drawn in white on white) when the run goes on.
void ShowPauseOnScreen(bool shown) {
    SetFont("Courier", 10, Regular);
    SetTextAlign(AlignLeft, AlignBottom);
    OutTextAt(PauseColumn * Gfx.CharWidth, MaxY() - BottomGap, Text(TextKey::PauseText),
              shown ? Gfx.LightRed : Gfx.White);
}

// The highest picture number: the search for a free name stops there.
constexpr int32_t MaxPictureNumber = std::numeric_limits<int32_t>::max();

// Anything at a picture's name, a file or a folder, keeps its name: a saved
// picture never replaces what is already there, the next number is tried.
void SaveScreen() {
    std::string name;
    do {
        if (Prog.PictureCount == MaxPictureNumber)
            SaveFailed(PictureName(Prog.PictureBaseName, Prog.PictureCount),
                       Text(TextKey::ReasonNoFreeNumber));
        ++Prog.PictureCount;
        name = PictureName(Prog.PictureBaseName, Prog.PictureCount);
    } while (!PictureNameFree(name));
    SavePicture(name, 0, 0, MaxX(), MaxY());
}

void CarryOut(int32_t key) {
    switch (key) {
    case KeySlower:
        Prog.StepDelay = SlowerStepDelay(Prog.StepDelay);
        break;
    case KeyFaster:
        Prog.StepDelay = FasterStepDelay(Prog.StepDelay);
        break;
    case KeyRestart:
        Prog.Aborted = true;
        Win.StartHook();
        break;
    case KeyAnalemma:
        Prog.DrawAnalemma = !Prog.DrawAnalemma;
        if (Prog.DrawAnalemma) {
            Prog.AnalemmaCount = 0;
        } else {
            SetFillColour(255, Gfx.White, Gfx.White);
            FillRect(AnalemmaLeft, AnalemmaTop, AnalemmaRight - AnalemmaLeft,
                     AnalemmaFreeBottom() - AnalemmaTop);
        }
        break;
    case KeyDiagramPoints:
        Prog.DiagramPoints = !Prog.DiagramPoints;
        break;
    case KeySingleStep:
        Prog.SingleStep = !Prog.SingleStep;
        break;
    case KeySky:
        Prog.DrawSky = !Prog.DrawSky;
        if (!Prog.DrawSky) {
            // The sky with its titles above it, down to the bottom row.
            ClearSky(SkyPlace().Top - SkyTitleRoom);
        }
        break;
    case KeyPause:
        PauseOn();
        break;
    case KeySave:
        SaveScreen();
        break;
    case KeyDayLength:
        Prog.DrawDayLength = !Prog.DrawDayLength;
        break;
    case KeySunBefore:
        Prog.ShowSunBefore = !Prog.ShowSunBefore;
        break;
    case KeyMonths:
        Prog.ShowMonths = !Prog.ShowMonths;
        break;
    case KeyEquationOfTime:
        Prog.DrawEquationOfTime = !Prog.DrawEquationOfTime;
        break;
    case KeyParts:
        Prog.DrawParts = !Prog.DrawParts;
        if (!Prog.DrawParts) ErasePartsTexts();
        break;
    case KeySunTimes:
        // The year's sunrise and sunset come and go with the diagram drawn
        // anew: in the true solar day's place its curve and scale go and
        // come back, and the text block's lines of the Sun's day with them.
        Prog.ShowSunTimes = !Prog.ShowSunTimes;
        RedrawYear();
        break;
    default:
        break;  // any other key only makes a time step
    }
}

}  // namespace

int32_t SlowerStepDelay(int32_t delay) {
    if (delay >= MaxStepDelay) return delay;
    return delay > MaxStepDelay / 2 ? MaxStepDelay : delay * 2;
}

int32_t FasterStepDelay(int32_t delay) { return delay > 1 ? delay / 2 : delay; }

bool KeyEndsStepWait(int code) {
    return code == KeyRestart || code == KeyPause || code == KeySlower || code == KeyFaster;
}

std::string PictureName(const std::string& baseName, int32_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return baseName + digits + ".bmp";
}

void PauseOn() {
    Prog.Paused = true;
    Gfx.StatusText = Text(TextKey::PauseText);
    ShowPauseOnScreen(true);
}

void PauseOff() {
    Prog.Paused = false;
    if (Gfx.StatusText == Text(TextKey::PauseText)) Gfx.StatusText.clear();
    ShowPauseOnScreen(false);
}

void ScreenResized() {
    if (Prog.StartRunning) {
        const std::string status = Gfx.StatusText;
        ClearScreen();
        Gfx.StatusText = status;
        ShowTitlePage();
        PlaceInputDialog();
        return;
    }
    // Before the run (or while a restart waits for the main window) the start
    // procedure draws the screen it needs.
    if (!Win.Started || Prog.Aborted) return;
    RedrawYear();
    if (Prog.Paused) ShowPauseOnScreen(true);
}

void StepProcedure() {
    // While a restart is under way, later ticks try the start again: it acts
    // as soon as the main window is active, also after an Esc typed ahead
    // while another window was active, or after a start that failed.
    // Nothing to do until a key comes, or a question closes, or the main
    // window is active again: the ticks may rest meanwhile.
    if (!Win.Started || Prog.Aborted) Win.StartHook();
    if (Prog.Aborted || !Win.Started) return IdleUntilInput();

    if (KeyWaiting() && Prog.Paused) {
        PauseOff();
        Prog.LastKey = ReadKeyCode();  // this key only ends the pause
    }
    if (Prog.Paused) return IdleUntilInput();
    if (Prog.SingleStep && !KeyWaiting()) return IdleUntilInput();

    Prog.LastKey = ReadKeyCode();
    CarryOut(Prog.LastKey);
    if (Prog.LastKey == KeyAnalemma || Prog.LastKey == KeyDayLength ||
        Prog.LastKey == KeyEquationOfTime)
        DrawHeadline();
    TimeStep();
}
