// The program proper's state: the run toggles and speed, the sky scene, the
// start procedure and the run control. One instance, Prog.
#pragma once

#include <cstdint>
#include <string>

#include "analemma/months.h"
#include "analemma/year.h"
#include "maths/maths.h"

// The Sun's places kept for the analemma on the sphere: one a step of the
// first pass, the last place overwritten from then on.
constexpr int32_t MaxAnalemmaCount = StepsPerPass - 1;

// The run's switches and speed: what the keys change during a run. Every
// start sets them back to these values (ResetRunSwitches); a redraw of the
// year keeps them as they are.
struct RunSwitches {
    bool SingleStep = true;
    bool DrawEquationOfTime = false;
    bool DrawAnalemma = false;
    bool DrawDayLength = true;
    bool DiagramPoints = false;
    bool DrawSky = true;
    bool ShowSunBefore = false;
    bool ShowMonths = false;
    // The equation of time's two parts ("k"): their curves, legends and
    // values, and the two mean Suns on the sky.
    bool DrawParts = false;
    // Sunrise and sunset over the year in the year diagram ("u").
    bool ShowSunTimes = false;
    // The orbit's panel of sliders ("o") in the place of the key help.
    bool ShowOrbitPanel = false;
    int32_t StepDelay = 256;  // milliseconds
};

struct ProgramState : RunSwitches {
    // PartsOnDiagram says for each step what of the parts the diagram holds
    // (PartsLine, PartsDot), so that a later pass with "k" off takes away
    // only what is there.
    uint8_t PartsOnDiagram[StepsPerPass] = {};
    // The sky scene.
    bool InsideView = false;
    Matrix ViewMatrix;
    Spherical EquinoxPoint;
    Spherical SolsticePoint;
    int32_t AnalemmaX[MaxAnalemmaCount + 1] = {};
    int32_t AnalemmaY[MaxAnalemmaCount + 1] = {};
    int32_t AnalemmaCount = 0;  // 0..MaxAnalemmaCount
    int32_t AnalemmaStep[MaxAnalemmaCount + 1] = {};  // the step of each place

    // The months' marks.
    MonthMarksState Months;

    // The analemma diagram.
    int32_t AnalemmaLastX = 0, AnalemmaLastY = 0;

    // Start procedure.
    bool DefaultsSet = false;
    char ChangeAnswer = 'n';
    char ViewAnswer = 'j';
    bool ChangeOrbit = false;
    std::string TitleFileName;
    bool StartRunning = false;  // the start procedure's questions are open
    std::string ExecutablePath;  // full path of the running program

    // Run control.
    bool Aborted = false;
    bool Paused = false;
    int32_t LastKey = 0;
    int32_t PictureCount = 0;
    std::string PictureBaseName;
};
extern ProgramState Prog;
void ResetProgram();
// The switches as a start sets them: their defaults, with the drawings the
// start options switch on.
void ResetRunSwitches();

// Drawings every start switches on besides its own: set by the page from
// its address (?parts=1, ?months=1) before the program runs, so kept over
// ResetProgram.
struct StartOptions {
    bool Parts = false;   // "k"
    bool Months = false;  // "m"
    // In a page, where Esc in a question ends the program (the key help
    // says so instead of naming Ctrl+C).
    bool InPage = false;
};
extern StartOptions StartWith;

// Sky scene, set-up screen and time step.
void DrawSphereScene(Real J0, Real J, Real alpha0, Real alpha, Real delta);
// Only what the sky picture keeps of a step: the Sun's place for the
// analemma on the sky (a redraw draws the sky of its last step only).
void KeepSunOnSky(Real J0, Real J, Real alpha0, Real alpha, Real delta);
// The drawing state the sky's picture leaves, without drawing it: for a
// redraw whose last step draws the sky anew over the set-up's picture.
void LeaveSkyUndrawn();
void DrawHeadline();
void SetupScreen();
void TimeStep();  // DrawStep, then the step delay
// A time step's numbers and drawing, without the wait; when skyPicture is
// false (a step of RedrawYear's replay before its last), without the sky's
// picture (its Sun's place kept) and without what the next step draws over
// in the same place.
void DrawStep(bool skyPicture = true);
// The set-up screen and the steps of the year so far drawn anew (the numbers
// computed again), with the switches as they are: after a change of the
// screen's size, in the new layout.
void RedrawYear();
// After a change of the screen's size: the title page anew while the
// questions are open, the year so far once the run is under way.
void ScreenResized();
// The newest point of the analemma diagram; with frame false without its
// titles and axes (a replay's step that a later one draws over).
void DrawAnalemmaPoint(int32_t colour, Real delta, Real Z, bool frame = true);
// After "k" is switched off: the parts' legends and text lines taken away.
void ErasePartsTexts();
// For tests: true leaves out everything the parts draw, as the program
// drew before it had them.
extern bool PartsDrawingLeftOut;
constexpr uint8_t PartsLine = 1, PartsDot = 2;

// Start procedure and run control.
void SetDefaults();
void StartProcedure();
void StepProcedure();
void PauseOn();
void PauseOff();

// Every module's initialisation, in the order the program start runs them,
// for the program's executable at the given full path.
void InitModules(const std::string& executablePath);

// The program start: module initialisation, the two windows, the screen, the
// hooks, the message loop. Returns the exit status.
int ProgramStart(int argc, char** argv);

// The title file to show: TitleFileName (the language's: analemma.txt,
// analemma.en.txt) in the current folder, or else the one beside the
// executable, or else the installed copy in
// <executable's folder>/../share/analemma/; a language whose file is in
// none of these places shows the German one, found the same way.
std::string TitleFileToShow();
// The page behind the start's questions: that title file, with the version.
void ShowTitlePage();

// The name of the n-th saved picture: the base name, the number in two
// digits (three and more from the hundredth on), ".bmp".
std::string PictureName(const std::string& baseName, int32_t number);
// The largest step delay the Left arrow reaches, in milliseconds: the wait
// handles no input, so a longer one would leave the program deaf to keys.
constexpr int32_t MaxStepDelay = 8192;
// The step delay after the Left arrow (doubled, up to MaxStepDelay) and
// after the Right arrow (halved, never below 1), in milliseconds.
int32_t SlowerStepDelay(int32_t delay);
int32_t FasterStepDelay(int32_t delay);
// The keys that end the wait after a step at once: Esc, "p" and the two
// arrows (they restart, pause, or change the speed the wait is made of).
bool KeyEndsStepWait(int code);
