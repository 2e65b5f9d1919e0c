// The program's entry: the language from the command line or the locale;
// without further arguments the window program, with them the command line
// (the year as a table, help, version, or the window program with a prepared
// lesson).

#include <string>
#include <vector>

#include "analemma/program.h"
#include "analemma/table.h"
#include "texts/language.h"
#include "texts/texts.h"

int main(int argc, char** argv) {
    const LanguageChoice choice =
        ChooseLanguage(std::vector<std::string>(argv, argv + argc), CurrentLocaleEnvironment());
    Texts.Current = choice.Chosen;
    // A language the program does not speak is a bad command line, as the
    // command line tells.
    if (!choice.Known || choice.Rest.size() > 1) return RunCommandLine(argc, argv);
    return ProgramStart(argc, argv);
}
