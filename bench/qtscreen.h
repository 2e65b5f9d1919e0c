// The desktop's screen for the benchmarks that measure Qt's drawing itself,
// on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <filesystem>

#include "analemma/program.h"
#include "graphics/graphics.h"
#include "platform/qt/grundfenster.h"
#include "window/window.h"

// The screen at a size of its own pixels: the window made on the first call
// (the program's modules initialised for the benchmark of that name),
// resized (with a new framebuffer) on later ones.
inline void OpenQtScreen(const char* benchmarkName, int32_t width, int32_t height) {
    static bool open = false;
    if (!open) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(benchmarkName), nullptr};
        InitApplication(argc, argv);
        std::error_code error;
        InitModules(std::filesystem::read_symlink("/proc/self/exe", error).string());
        CreateMainWindowSized(width, height);
        Grundfenster->show();  // a hidden window takes a new size only when shown
        open = true;
    }
    if (Grundfenster->width() != width || Grundfenster->height() != height)
        Grundfenster->resize(width, height);
}
