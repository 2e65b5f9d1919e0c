// DrawPicture on any bytes: the bytes are written to a file, which is drawn
// onto a small main window on Qt's offscreen platform. It must either draw
// or raise FileError, nothing else and no fault. A file that raised
// FileError has left the screen as it was; a drawn picture has changed
// nothing outside its own rectangle.

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "maths/maths.h"
#include "window/window.h"

namespace {

constexpr int32_t Width = 64, Height = 48;  // client area, pixels
constexpr int32_t PictureX = 3, PictureY = 5;  // where the picture goes

const std::string& FileName() {
    static const std::string name = [] {
        char pattern[] = "/tmp/analemma-fuzz-bmp-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(pattern);
    }();
    return name;
}

void WriteFile(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(FileName().c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
}

std::vector<DeviceColour> Screen() {
    std::vector<DeviceColour> pixels;
    pixels.reserve(size_t(Width) * Height);
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) pixels.push_back(GetPixel(x, y));
    return pixels;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "DrawPicture: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // never a real screen
    setenv("QT_QPA_FONTDIR", "/usr/share/fonts/truetype/liberation", 0);
    // An argument list of its own: Qt must not see (or take away) the
    // fuzzer's options.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    InitApplication(qtArgc, qtArgv);
    const std::string exe = (*argv)[0];
    InitWindowModule(exe);
    InitKernel(exe);
    InitMaths();
    CreateMainWindowSized(Width, Height);
    if (MaxX() != Width - 1 || MaxY() != Height - 1) Fail("the window has not the asked size");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile(data, size);
    ClearScreen();
    const std::vector<DeviceColour> before = Screen();
    bool drawn = false;
    try {
        DrawPicture(FileName(), PictureX, PictureY);
        drawn = true;
    } catch (const FileError&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "DrawPicture raised something else: %s\n", e.what());
        std::abort();
    }
    unlink(FileName().c_str());  // only a faulty input stays behind
    const std::vector<DeviceColour> after = Screen();
    if (!drawn) {
        if (after != before) Fail("raised FileError but changed the screen");
        return 0;
    }
    // The picture's size as the decoder sees it, to know where it may draw.
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    buffer.open(QIODevice::ReadOnly);
    const QSize picture = QImageReader(&buffer, "bmp").read().size();
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const bool inside = x >= PictureX && x < PictureX + picture.width() &&
                                y >= PictureY && y < PictureY + picture.height();
            const size_t i = size_t(y) * Width + size_t(x);
            if (!inside && after[i] != before[i]) Fail("drew outside the picture's rectangle");
        }
    return 0;
}
