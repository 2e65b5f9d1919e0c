// The file tests, and the child runs that some of them start: the same
// executable, started as another user or with a file size limit, saves a
// picture and reports what happened through its exit status and output.
//
//   test_files --child save FILE         SavePicture of a 64 x 48 screen to FILE
//   test_files --child save-limited FILE the same with files limited to 1000 bytes
//   test_files --child exists FILE       FileExists(FILE)
//
// Exit status 0: the save raised a FileError (its message on stdout), or the
// file exists; 1: the save went through, or the file does not exist; 2: bad use.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/screen_fixture.h"

namespace {

int Child(const std::string& what, const std::string& file) {
    if (what == "exists") return FileExists(file) ? 0 : 1;
    if (what == "save-limited") {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        const rlimit limit{1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    } else if (what != "save") {
        return 2;
    }
    screen_fixture::OpenScreen(64, 48);
    screen_fixture::StandardScreen();
    try {
        SavePicture(file, 0, 0, MaxX(), MaxY());
    } catch (const FileError& error) {
        std::printf("%s\n", error.what());
        return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
