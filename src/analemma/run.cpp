// Run control: on every tick, the start while it is not complete, then one
// key's command and one time step (or nothing, while paused or waiting for a
// key in single-step mode).

#include <limits>
#include <string>

#include "analemma/keys.h"
#include "analemma/orbitpanel.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "dialog/dialog.h"
#include "graphics/graphics.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// The pause text's column in the key help's bottom row, in characters.
constexpr int32_t PauseColumn = 36;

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

// Carries out the key's command; false when no time step is to follow.
bool CarryOut(const KeyEntry* key) {
    if (!key) return true;  // any other key only makes a time step
    switch (key->Command) {
    case KeyCommand::Step:
    case KeyCommand::Quit:  // ends the program in the window, before the queue
        break;
    case KeyCommand::Slower:
        Prog.StepDelay = SlowerStepDelay(Prog.StepDelay);
        break;
    case KeyCommand::Faster:
        Prog.StepDelay = FasterStepDelay(Prog.StepDelay);
        break;
    case KeyCommand::Restart:
        Prog.Aborted = true;
        Win.StartHook();
        break;
    case KeyCommand::Analemma:
        Prog.DrawAnalemma = !Prog.DrawAnalemma;
        if (Prog.DrawAnalemma) {
            Prog.AnalemmaCount = 0;
        } else {
            SetFillColour(255, Gfx.White, Gfx.White);
            FillRect(AnalemmaLeft, AnalemmaTop, AnalemmaRight - AnalemmaLeft,
                     AnalemmaFreeBottom() - AnalemmaTop);
        }
        break;
    case KeyCommand::DiagramPoints:
        Prog.DiagramPoints = !Prog.DiagramPoints;
        break;
    case KeyCommand::SingleStep:
        Prog.SingleStep = !Prog.SingleStep;
        break;
    case KeyCommand::Sky:
        Prog.DrawSky = !Prog.DrawSky;
        if (!Prog.DrawSky) {
            // The sky with its titles above it, down to the bottom row.
            ClearSky(SkyPlace().Top - SkyTitleRoom);
        }
        break;
    case KeyCommand::Pause:
        PauseOn();
        break;
    case KeyCommand::Save:
        SaveScreen();
        break;
    case KeyCommand::DayLength:
        Prog.DrawDayLength = !Prog.DrawDayLength;
        break;
    case KeyCommand::SunBefore:
        Prog.ShowSunBefore = !Prog.ShowSunBefore;
        break;
    case KeyCommand::Months:
        Prog.ShowMonths = !Prog.ShowMonths;
        break;
    case KeyCommand::EquationOfTime:
        Prog.DrawEquationOfTime = !Prog.DrawEquationOfTime;
        break;
    case KeyCommand::Parts:
        Prog.DrawParts = !Prog.DrawParts;
        if (!Prog.DrawParts) ErasePartsTexts();
        break;
    case KeyCommand::SunTimes:
        // The year's sunrise and sunset come and go with the diagram drawn
        // anew: in the true solar day's place its curve and scale go and
        // come back, and the text block's lines of the Sun's day with them.
        Prog.ShowSunTimes = !Prog.ShowSunTimes;
        RedrawYear();
        break;
    case KeyCommand::OrbitPanel:
        ToggleOrbitPanel();
        break;
    case KeyCommand::PanelPrevious:
    case KeyCommand::PanelNext:
    case KeyCommand::PanelMore:
    case KeyCommand::PanelLess:
    case KeyCommand::PanelMuchMore:
    case KeyCommand::PanelMuchLess:
    case KeyCommand::PanelDefault:
        OrbitPanelKey(key->Command);
        break;
    }
    return !(key->Flags & NoStep);
}

}  // namespace

int32_t SlowerStepDelay(int32_t delay) {
    if (delay >= MaxStepDelay) return delay;
    return delay > MaxStepDelay / 2 ? MaxStepDelay : delay * 2;
}

int32_t FasterStepDelay(int32_t delay) { return delay > 1 ? delay / 2 : delay; }

bool KeyEndsStepWait(int code) {
    const KeyEntry* key = KeyOf(code, Prog.ShowOrbitPanel);
    return key && (key->Flags & EndsWait);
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
    // A slider moved with the mouse: the picture of this day anew, no step.
    if (ApplyPointer()) return;

    if (KeyWaiting() && Prog.Paused) {
        PauseOff();
        Prog.LastKey = ReadKeyCode();  // this key only ends the pause
    }
    if (Prog.Paused) return IdleUntilInput();
    if (Prog.SingleStep && !KeyWaiting()) return IdleUntilInput();

    Prog.LastKey = ReadKeyCode();
    const KeyEntry* key = KeyOf(Prog.LastKey, Prog.ShowOrbitPanel);
    const bool step = CarryOut(key);
    if (key && (key->Flags & NewHeadline)) DrawHeadline();
    if (step) TimeStep();
}
