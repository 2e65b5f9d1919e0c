// DrawPicture on any bytes: the bytes are written to a file, which is drawn
// onto a small main window on Qt's offscreen platform. It must either draw
// or raise FileError, nothing else and no fault. A file that raised
// FileError has left the screen as it was; a drawn picture has changed
// nothing outside its own rectangle, whose size this file reads from the
// header itself. Qt's reader is the second opinion on the pixels: an
// uncompressed 24-bit picture that it reads too is drawn with its pixels.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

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

// A BMP header's size, bits and compression, read without the decoder:
// the 12-byte core header or the 40-byte one and its successors.
struct Header {
    bool valid = false;
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0;
};
Header HeaderOf(const uint8_t* data, size_t size) {
    const auto u16 = [&](size_t at) { return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8; };
    const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    Header h;
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return h;
    const uint32_t headerSize = u32(14);
    if (headerSize == 12) {
        h.width = u16(18);
        h.height = u16(20);
        h.bits = u16(24);
    } else {
        if (headerSize < 40 || size < 54) return h;
        h.width = int32_t(u32(18));
        h.height = int32_t(u32(22));
        h.bits = u16(28);
        h.compression = u32(30);
    }
    if (h.height < 0) h.height = -h.height;
    h.valid = true;
    return h;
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
    // The picture's size as its header gives it, read here on its own.
    const Header header = HeaderOf(data, size);
    if (!header.valid) Fail("drew a file whose header holds no size");
    for (int32_t y = 0; y < Height; ++y)
        for (int32_t x = 0; x < Width; ++x) {
            const bool inside = x >= PictureX && x - PictureX < header.width &&
                                y >= PictureY && y - PictureY < header.height;
            const size_t i = size_t(y) * Width + size_t(x);
            if (!inside && after[i] != before[i]) Fail("drew outside the picture's rectangle");
        }
    if (header.bits != 24 || header.compression != 0) return 0;
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QImage qt = reader.read().convertToFormat(QImage::Format_RGB32);
    if (qt.isNull()) return 0;
    if (qt.width() != header.width || qt.height() != header.height)
        Fail("drew a picture of another size than Qt's reader");
    for (int32_t y = PictureY; y < Height && y - PictureY < header.height; ++y)
        for (int32_t x = PictureX; x < Width && x - PictureX < header.width; ++x) {
            const QRgb q = qt.pixel(x - PictureX, y - PictureY);
            const DeviceColour expected = DeviceColour(qRed(q)) | DeviceColour(qGreen(q)) << 8 |
                                          DeviceColour(qBlue(q)) << 16;
            if (after[size_t(y) * Width + size_t(x)] != expected)
                Fail("drew other pixels than Qt's reader");
        }
    return 0;
}
