// The program start, the defaults of a program run, and the start procedure
// that asks the questions about the Earth's orbit and sets up the screen.

#include <filesystem>
#include <string>
#include <system_error>

#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "dialog/dialog.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"
#include "window/window.h"

namespace {

// The running executable's full path: the kernel derives the program's name
// and the files beside it from it.
std::string ExecutablePath(const char* argv0) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !exe.empty()) return exe.string();
    exe = std::filesystem::absolute(argv0 ? argv0 : "analemma", error);
    return error ? std::string(argv0 ? argv0 : "analemma") : exe.string();
}

// The installed title file, for a program started from the desktop menu in a
// folder of its own.
std::string InstalledTitleFile() {
    if (Prog.ExecutablePath.empty()) return {};
    std::filesystem::path exe(Prog.ExecutablePath);
    return (exe.parent_path() / ".." / "share" / "analemma" / Prog.TitleFileName).string();
}

bool IsYes(char answer) { return answer == 'J' || answer == 'j'; }

}  // namespace

std::string TitleFileToShow() {
    if (FileExists(Prog.TitleFileName)) return Prog.TitleFileName;
    const std::string installed = InstalledTitleFile();
    if (!installed.empty() && FileExists(installed)) return installed;
    return Prog.TitleFileName;
}

void SetDefaults() {
    Sun.ObliquityFactorText = "1.0";
    Sun.EccentricityFactorText = "1.0";
    Prog.ChangeAnswer = 'n';
    Sun.PerihelionShiftText = "0.0";
    Prog.TitleFileName = Gfx.ProgramName + ".txt";
    Prog.PictureBaseName = Gfx.ProgramName;
    SetStandardPalette();
    Prog.DefaultsSet = true;
    Prog.PictureCount = 0;
    Prog.ViewAnswer = 'j';
    SetOrbitElements();
}

void StartProcedure() {
    if (!MainWindowActive()) return;
    // A tick dispatched while the questions are being changed over must not
    // start a second round of questions inside the first.
    if (Prog.StartRunning) return;
    struct Running {
        Running() { Prog.StartRunning = true; }
        ~Running() { Prog.StartRunning = false; }
    } running;

    if (!Prog.DefaultsSet) SetDefaults();
    ClearScreen();
    Gfx.StatusText = "  Eingabe der Parameter";
    ShowTitle(TitleFileToShow(), "Courier", VersionText, Gfx.Black);

    InputChar(Win1252("Sollen die Parameter der Erdbahn verändert werden (j/n) ?"),
              Prog.ChangeAnswer);
    Prog.ChangeOrbit = IsYes(Prog.ChangeAnswer);
    if (Prog.ChangeOrbit) {
        Real obliquityFactor = 1, eccentricityFactor = 1, shiftDays = 0;
        InputReal(Win1252("Um welchen Faktor soll die Ekliptikschiefe verändert werden?"),
                  Sun.ObliquityFactorText, obliquityFactor);
        InputReal(Win1252("Um welchen Faktor soll die Exzentrizität verändert werden?"),
                  Sun.EccentricityFactorText, eccentricityFactor);
        InputReal(Win1252("Verschiebung des Periheldurchgangs in Tagen"),
                  Sun.PerihelionShiftText, shiftDays);
        ApplyOrbitAnswers(true, obliquityFactor, eccentricityFactor, shiftDays);
    } else {
        ApplyOrbitAnswers(false, 1, 1, 0);
    }

    InputChar(Win1252("Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?"),
              Prog.ViewAnswer);
    Prog.InsideView = IsYes(Prog.ViewAnswer);

    SetupScreen();
    Win.Started = true;
    Prog.Aborted = false;
    Prog.Paused = false;
}

void InitModules(const std::string& executablePath) {
    InitWindowModule(executablePath);
    InitKernel(executablePath);
    InitMaths();
    InitSphere();
    ResetSunModel();
    ResetYear();
    ResetProgram();
    Prog.ExecutablePath = executablePath;
}

int ProgramStart(int argc, char** argv) {
    InitApplication(argc, argv);
    InitModules(ExecutablePath(argc > 0 ? argv[0] : nullptr));

    Prog.DefaultsSet = false;
    CreateMainWindow();
    CreateInputDialog();
    InitScreen(false, false, "Courier", 10, Regular);
    Win.StartHook = StartProcedure;
    Win.StepHook = StepProcedure;
    return RunMessageLoop();
}
