// The Windows platform's command line: the arguments as Windows has them
// (UTF-16, made UTF-8), the output connected to the console the program was
// started from.

#include "platform/win32/win32platform.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace Platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    AttachStartingConsole();
    std::vector<std::string> args;
    int n = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
        if (n == argc)
            for (int i = 0; i < n; ++i) args.push_back(Utf8FromWide(wide[i]));
        LocalFree(wide);
    }
    if (args.empty())
        for (int i = 0; i < argc; ++i) args.push_back(argv[i] ? argv[i] : "");
    return args;
}

}  // namespace Platform
