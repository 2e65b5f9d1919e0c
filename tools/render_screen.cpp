// Draws the program's screen without a display and saves it as PNG pictures: the set-up screen and the screen after a number
// of time steps, with the drawings chosen on the command line. Prints the
// peak memory of the run.
//
//   render_screen [--size WxH] [--ratio R] [--steps N] [--all] [--eot] [--analemma]
//                 [--points] [--no-sky] [--no-daylength] [--before]
//                 [--running] [--inside] [--components] [--months] [--obliquity F] [--eccentricity F]
//                 [--shift DAYS] [--latitude DEG] [--sun-times] [--keys KEYS] [--language de|en] [--title FILE.png]
//                 [--setup FILE.png] [--out FILE.png]

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "analemma/year.h"
#include "graphics/graphics.h"
#include "maths/maths.h"
#include "sphere/sphere.h"
#include "platform/platform.h"
#include "texts/language.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

struct Options {
    int width = 1920, height = 1080;  // the screen's own pixels
    std::string ratio;                 // the desktop's scale factor; empty: none
    int steps = 0;
    bool eot = false, analemma = false, points = false, noSky = false, noDayLength = false;
    bool before = false, running = false, inside = false;
    bool components = false;  // the equation of time's parts ("k")
    bool months = false;      // the months on the figure of eight ("m")
    bool page = false;        // the key help as the page has it
    std::string obliquity, eccentricity, shift;  // empty: the orbit unchanged
    std::string latitude;  // degrees; empty: the default place
    bool sunTimes = false;  // sunrise and sunset in the year diagram ("u")
    std::string keys;  // pressed one by one after the steps
    std::string setupFile, outFile, titleFile;
    Language language = Language::German;
};

[[noreturn]] void Usage(const char* problem) {
    std::fprintf(problem ? stderr : stdout, "%s%s%s",
                 problem ? "render_screen: " : "", problem ? problem : "", problem ? "\n" : "");
    std::fprintf(problem ? stderr : stdout,
                 "usage: render_screen [--size WxH] [--ratio R] [--steps N] [--all] [--eot]\n"
                 "         [--analemma] [--points] [--no-sky] [--no-daylength] [--before]\n"
                 "         [--running] [--inside] [--obliquity F] [--eccentricity F]\n"
                 "         [--shift DAYS] [--latitude DEG] [--components] [--months]\n"
                 "         [--sun-times] [--page] [--keys KEYS]\n"
                 "         [--language de|en] [--title FILE.png] [--setup FILE.png]\n"
                 "         [--out FILE.png]\n"
                 "  --size: the screen's pixels (default 1920x1080); --ratio: the desktop's\n"
                 "  device pixel ratio (QT_SCALE_FACTOR), 1 to 4; the pictures have the\n"
                 "  screen's pixels\n"
                 "  --title: the title page (the language's title file in the current\n"
                 "  folder or installed)\n"
                 "  --setup: the set-up screen\n"
                 "  --out: the screen after --steps steps and then the command keys KEYS,\n"
                 "  each with its step (\"h\" hides the sky; Esc and \"s\" are not taken)\n"
                 "  --all: equation of time, analemma, points and the Sun 30 days earlier,\n"
                 "  besides the day length and the sky\n"
                 "  --obliquity, --eccentricity, --shift: the orbit's two factors and the\n"
                 "  perihelion's shift in days, as the program asks for them; a value the\n"
                 "  program refuses ends the run with its message and status 1\n"
                 "  --components: the equation of time's two parts and the mean Suns (\"k\")\n"
                 "  --months: the months on the figure of eight and the day axis (\"m\")\n"
                 "  --latitude: the observer's latitude in degrees, -90 to 90 (default 35)\n"
                 "  --sun-times: sunrise and sunset in the year diagram (\"u\")\n"
                 "  --page: the key help as the browser's page shows it (Esc in a question\n"
                 "  ends the program)\n"
                 "  --language: the texts' language (default de)\n");
    std::exit(problem ? 2 : 0);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            Usage(nullptr);
        } else if (a == "--size") {
            const std::string v = value();
            if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 320 ||
                o.height < 240 || o.width > 8192 || o.height > 8192)
                Usage("the size is WIDTHxHEIGHT, from 320x240 to 8192x8192");
        } else if (a == "--ratio") {
            o.ratio = value();
            char* end = nullptr;
            const double r = std::strtod(o.ratio.c_str(), &end);
            if (o.ratio.empty() || *end != '\0' || !(r >= 1 && r <= 4))
                Usage("the ratio is a number from 1 to 4");
        } else if (a == "--steps") {
            o.steps = std::atoi(value().c_str());
            if (o.steps < 0 || o.steps > 100000) Usage("the steps are 0 .. 100000");
        } else if (a == "--all") {
            o.eot = o.analemma = o.points = o.before = true;
        } else if (a == "--eot") o.eot = true;
        else if (a == "--analemma") o.analemma = true;
        else if (a == "--points") o.points = true;
        else if (a == "--no-sky") o.noSky = true;
        else if (a == "--no-daylength") o.noDayLength = true;
        else if (a == "--before") o.before = true;
        else if (a == "--running") o.running = true;
        else if (a == "--inside") o.inside = true;
        else if (a == "--components") o.components = true;
        else if (a == "--months") o.months = true;
        else if (a == "--page") o.page = true;
        else if (a == "--obliquity") o.obliquity = value();
        else if (a == "--eccentricity") o.eccentricity = value();
        else if (a == "--shift") o.shift = value();
        else if (a == "--latitude") o.latitude = value();
        else if (a == "--sun-times") o.sunTimes = true;
        else if (a == "--keys") {
            o.keys = value();
            if (o.keys.find_first_of("\x1bs") != std::string::npos)
                Usage("--keys takes neither Esc nor \"s\"");
        }
        else if (a == "--setup") o.setupFile = value();
        else if (a == "--out") o.outFile = value();
        else if (a == "--title") o.titleFile = value();
        else if (a == "--language") {
            const auto language = LanguageOfCode(value());
            if (!language) Usage("the language is de or en");
            o.language = *language;
        }
        else Usage(("unknown option " + a).c_str());
    }
    if (o.setupFile.empty() && o.outFile.empty() && o.titleFile.empty())
        Usage("name a picture with --title, --setup or --out");
    return o;
}

Real Number(const std::string& text, const char* what) {
    char* end = nullptr;
    const long double v = std::strtold(text.c_str(), &end);
    if (text.empty() || *end != '\0') Usage((std::string("not a number for ") + what).c_str());
    return v;
}

// Through the program's one save path: made whole in memory, then written
// atomically.
void Save(const std::string& file) {
    FlushScreen();
    const Platform::Surface screen = Platform::Framebuffer();
    const int width = screen.Width, height = screen.Height;
    try {
        SavePictureAs(file, 0, 0, MaxX(), MaxY(), PictureFormat::Png);
    } catch (const FileError& error) {
        std::fprintf(stderr, "render_screen: cannot write %s: %s\n", file.c_str(),
                     Utf8From1252(error.what()).c_str());
        std::exit(1);
    }
    std::printf("%s (%dx%d)\n", file.c_str(), width, height);
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    // On the desktop's platform: Qt's offscreen one, at the desktop's scale.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!o.ratio.empty()) setenv("QT_SCALE_FACTOR", o.ratio.c_str(), 1);

    InitApplication(argc, argv);
    const std::string exePath = Platform::ExecutablePath(argv[0]);
    InitWindowModule(exePath);
    InitKernel(exePath);
    InitMaths();
    InitSphere();
    ResetSunModel();
    ResetYear();
    ResetObserver();
    ResetProgram();
    Prog.ExecutablePath = exePath;
    StartWith.InPage = o.page;
    // The program's name, so that its title files are found.
    Gfx.ProgramName = "analemma";
    Texts.Current = o.language;
    Gfx.Language = KernelLanguageCode(o.language);
    CreateMainWindowSized(o.width, o.height);

    // As the start procedure leaves it: defaults, the answers, the screen.
    InitScreen(false, false, "Courier", 10, 0);
    SetDefaults();
    if (!o.titleFile.empty()) {
        ClearScreen();
        ShowTitlePage();
        Save(o.titleFile);
        SetFont("Courier", 10, Regular);
    }
    // An orbit the model refuses (an eccentricity of 1 or more, say) ends the
    // run as it ends the program's table: its message and status 1.
    try {
        const bool changed = !o.obliquity.empty() || !o.eccentricity.empty() || !o.shift.empty();
        if (!o.obliquity.empty()) Sun.ObliquityFactorText = o.obliquity;
        if (!o.eccentricity.empty()) Sun.EccentricityFactorText = o.eccentricity;
        if (!o.shift.empty()) Sun.PerihelionShiftText = o.shift;
        ApplyOrbitAnswers(changed, o.obliquity.empty() ? 1 : Number(o.obliquity, "--obliquity"),
                          o.eccentricity.empty() ? 1 : Number(o.eccentricity, "--eccentricity"),
                          o.shift.empty() ? 0 : Number(o.shift, "--shift"));
        Prog.InsideView = o.inside;
        if (!o.latitude.empty()) {
            const Real latitude = Number(o.latitude, "--latitude");
            if (!(latitude >= MinLatitude && latitude <= MaxLatitude))
                Usage("the latitude is -90 .. 90 degrees");
            Observer.Latitude = latitude;
        }
        SetupScreen();
        if (!o.setupFile.empty()) Save(o.setupFile);

        // The keys pressed before the first step.
        Prog.DrawEquationOfTime = o.eot;
        Prog.DrawAnalemma = o.analemma;
        Prog.DiagramPoints = o.points;
        Prog.DrawSky = !o.noSky;
        Prog.DrawDayLength = !o.noDayLength;
        Prog.ShowSunBefore = o.before;
        Prog.DrawParts = o.components;
        Prog.ShowMonths = o.months;
        Prog.ShowSunTimes = o.sunTimes;
        Prog.SingleStep = !o.running;
        Prog.AnalemmaCount = 0;
        Prog.StepDelay = -1;  // no waiting
        DrawHeadline();
        // As the key draws it: the diagram anew, in the true solar day's
        // place where there is no room for a third scale.
        if (o.sunTimes) RedrawYear();

        for (int i = 0; i < o.steps; ++i) TimeStep();
        // The keys as the run takes them: command, headline, step.
        Win.Started = true;
        for (const char key : o.keys) {
            Win.KeyBuffer += key;
            StepProcedure();
        }
    } catch (const FloatError& error) {
        std::fprintf(stderr, "render_screen: %s\n", error.what());
        return 1;
    }
    if (!o.outFile.empty()) Save(o.outFile);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld KiB\n", usage.ru_maxrss);
    return 0;
}
