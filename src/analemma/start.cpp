// The program start, the defaults of a program run, and the start procedure
// that asks the questions about the Earth's orbit and sets up the screen.

#include <filesystem>
#include <string>

#include "analemma/lesson.h"
#include "analemma/observer.h"
#include "analemma/orbitpanel.h"
#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "dialog/dialog.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "platform/platform.h"
#include "sphere/sphere.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// The program's paths are UTF-8 and go into std::filesystem and out of it as
// such: on Windows a plain std::string would be read in the ANSI code page
// and written back as UTF-8, and a folder named "Jürgen" would be lost.
std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// The title file beside the executable, for a program started by its path
// from another folder.
std::string TitleFileBesideProgram(const std::string& name) {
    if (Prog.ExecutablePath.empty()) return {};
    return Utf8Of(PathOf(Prog.ExecutablePath).parent_path() / PathOf(name));
}

// The installed title file, for a program started from the desktop menu in a
// folder of its own.
std::string InstalledTitleFile(const std::string& name) {
    if (Prog.ExecutablePath.empty()) return {};
    const std::filesystem::path exe = PathOf(Prog.ExecutablePath);
    return Utf8Of(exe.parent_path() / ".." / "share" / "analemma" / PathOf(name));
}

// The letters of "yes" in the program's language.
bool IsYes(char answer) {
    return answer != '\0' && Text(TextKey::YesLetters).find(answer) != std::string::npos;
}

// A yes/no question. The last answer's letter is shown; of what is typed the
// first letter that is not a blank decides ("ja", " yes", "n "). An empty
// answer keeps the last one; one of blanks only is a blank, which is no.
void AskYesNo(TextKey question, char& answer) {
    std::string typed(1, answer);
    InputString(Text(question), typed);
    if (typed.empty()) return;
    const std::size_t first = typed.find_first_not_of(' ');
    answer = first == std::string::npos ? ' ' : typed[first];
}

}  // namespace

std::string TitleFileToShow() {
    // A language without a title file of its own shows the German one.
    const std::string german = Gfx.ProgramName + TextIn(Language::German, TextKey::TitleFileEnding);
    for (const std::string& name : {Prog.TitleFileName, german}) {
        if (FileExists(name)) return name;
        for (const std::string& other : {TitleFileBesideProgram(name), InstalledTitleFile(name)})
            if (!other.empty() && FileExists(other)) return other;
    }
    return Prog.TitleFileName;
}

void SetDefaults() {
    Sun.ObliquityFactorText = "1.0";
    Sun.EccentricityFactorText = "1.0";
    Prog.ChangeAnswer = Text(TextKey::NoLetter)[0];
    Sun.PerihelionShiftText = "0.0";
    Prog.TitleFileName = Gfx.ProgramName + Text(TextKey::TitleFileEnding);
    Prog.PictureBaseName = Gfx.ProgramName;
    SetStandardPalette();
    Prog.DefaultsSet = true;
    Prog.PictureCount = 0;
    Prog.ViewAnswer = Text(TextKey::YesLetters)[0];
    SetOrbitElements();
    ApplyLessonDefaults();
}

void ShowTitlePage() {
    ShowTitle(TitleFileToShow(), "Courier", ANALEMMA_VERSION, Gfx.Black);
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
    Gfx.StatusText = Text(TextKey::StatusAskingParameters);
    ShowTitlePage();

    AskYesNo(TextKey::AskChangeOrbit, Prog.ChangeAnswer);
    Prog.ChangeOrbit = IsYes(Prog.ChangeAnswer);
    if (Prog.ChangeOrbit) {
        Real obliquityFactor = 1, eccentricityFactor = 1, shiftDays = 0;
        InputReal(Text(TextKey::AskObliquityFactor), Sun.ObliquityFactorText, obliquityFactor);
        InputReal(Text(TextKey::AskEccentricityFactor), Sun.EccentricityFactorText,
                  eccentricityFactor);
        InputReal(Text(TextKey::AskPerihelionShift), Sun.PerihelionShiftText, shiftDays);
        ApplyOrbitAnswers(true, obliquityFactor, eccentricityFactor, shiftDays);
    } else {
        ApplyOrbitAnswers(false, 1, 1, 0);
    }

    AskYesNo(TextKey::AskInsideView, Prog.ViewAnswer);
    Prog.InsideView = IsYes(Prog.ViewAnswer);

    SetupScreen();
    Win.Started = true;
    Prog.Aborted = false;
    Prog.Paused = false;
    QueueLessonKeys();
}

void InitModules(const std::string& executablePath) {
    InitWindowModule(executablePath);
    InitKernel(executablePath);
    InitMaths();
    InitSphere();
    ResetSunModel();
    ResetYear();
    ResetObserver();
    ResetProgram();
    ResetOrbitPanel();
    Prog.ExecutablePath = executablePath;
}

int ProgramStart(int argc, char** argv) {
    if (!InitApplicationOnScreen(argc, argv)) return 1;
    InitModules(Platform::ExecutablePath(argc > 0 ? argv[0] : nullptr));
    // The dialog speaks the language the program was started in.
    Gfx.Language = KernelLanguageCode(Texts.Current);

    Prog.DefaultsSet = false;
    CreateMainWindow();
    CreateInputDialog();
    InitScreen(false, false, "Courier", 10, Regular);
    Win.StartHook = StartProcedure;
    Win.StepHook = StepProcedure;
    Win.ResizeHook = ScreenResized;
    Win.PointerHook = OrbitPanelPointer;
    return RunMessageLoop();
}
