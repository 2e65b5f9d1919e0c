// The kernel's file-based screens: the title screen and text pages read from
// plain text files, the test whether a file can be read, saving a screen
// rectangle as a BMP file and drawing one, and the screen set-up at program
// start.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "picture/bmp.h"
#include "platform/platform.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// A file name quoted inside one of the program's (Windows-1252) messages, as
// the file system spells it.
std::string Quoted(const std::string& name) {
    return Text(TextKey::QuoteOpen) + Win1252(Platform::PathText(name)) + Text(TextKey::QuoteClose);
}

// Why a file operation failed, in the words of the program's messages;
// empty for a fault the messages have no words of their own for.
std::string ReasonForFault(Platform::FileFault fault) {
    using Platform::FileFault;
    switch (fault) {
    case FileFault::NoPermission: return Text(TextKey::ReasonNoPermission);
    case FileFault::NotFound: return Text(TextKey::ReasonNotFound);
    case FileFault::PathNotFolder: return Text(TextKey::ReasonPathNotFolder);
    case FileFault::IsFolder: return Text(TextKey::ReasonIsFolder);
    case FileFault::ReadOnlyMedium: return Text(TextKey::ReasonReadOnlyMedium);
    case FileFault::MediumFull: return Text(TextKey::ReasonMediumFull);
    case FileFault::FileTooLarge: return Text(TextKey::ReasonFileTooLarge);
    case FileFault::NameTooLong: return Text(TextKey::ReasonNameTooLong);
    case FileFault::InputOutput: return Text(TextKey::ReasonInputOutput);
    case FileFault::None:
    case FileFault::Other: break;
    }
    return {};
}

// The kind of fault of a standard library's error (std::filesystem's), by
// its portable condition: on Windows its value is no errno.
Platform::FileFault FaultOf(const std::error_code& error) {
    using Platform::FileFault;
    const std::error_condition c = error.default_error_condition();
    if (!error) return FileFault::None;
    if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted)
        return FileFault::NoPermission;
    if (c == std::errc::no_such_file_or_directory) return FileFault::NotFound;
    if (c == std::errc::not_a_directory) return FileFault::PathNotFolder;
    if (c == std::errc::is_a_directory) return FileFault::IsFolder;
    if (c == std::errc::read_only_file_system) return FileFault::ReadOnlyMedium;
    if (c == std::errc::no_space_on_device) return FileFault::MediumFull;
    if (c == std::errc::file_too_large) return FileFault::FileTooLarge;
    if (c == std::errc::filename_too_long) return FileFault::NameTooLong;
    if (c == std::errc::io_error) return FileFault::InputOutput;
    return FileFault::Other;
}

// The reason of a failure: the platform's kind of fault when the messages
// name it, otherwise the given words.
std::string Reason(Platform::FileFault fault, TextKey fallback) {
    std::string reason = ReasonForFault(fault);
    return reason.empty() ? Text(fallback) : reason;
}

// --- Text files -------------------------------------------------------------

constexpr char CtrlZ = 26;                 // ends a text file
constexpr int64_t ReadChunkBytes = 65536;  // bytes read from the file at a time

// Reads a text file line by line: a line ends at LF (a CR before it, or a CR
// anywhere else, is not part of any line), Ctrl-Z ends the file, lines have
// no length limit. Opening or reading failures raise FileError.
class TextFileReader {
public:
    explicit TextFileReader(const std::string& name) : name_(name) {
        Platform::FileFault error = Platform::FileFault::None;
        file_ = Platform::OpenForReading(name, error);
        if (!file_) {
            throw FileError(FillIn(Text(TextKey::FileCannotOpen),
                                   {Quoted(name_), Reason(error, TextKey::ReasonUnreadable)}));
        }
    }
    ~TextFileReader() { Platform::Close(file_); }
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // The next line into line; false at the end of the file.
    bool ReadLine(std::string& line) {
        line.clear();
        bool found = false;  // a character of the line (or its LF) was read
        for (;;) {
            if (pos_ == buffer_.size() && !Fill()) return found;
            const char c = buffer_[pos_++];
            if (c == '\n') return true;
            if (c == CtrlZ) {  // nothing after it is read
                ended_ = true;
                buffer_.clear();
                pos_ = 0;
                return found;
            }
            if (c == '\r') continue;
            line += c;
            found = true;
        }
    }

private:
    // The next chunk into the buffer; false at the end of the file.
    bool Fill() {
        if (ended_) return false;
        buffer_.resize(ReadChunkBytes);
        Platform::FileFault error = Platform::FileFault::None;
        const int64_t got = Platform::ReadSome(file_, buffer_.data(), ReadChunkBytes, error);
        if (got < 0) {
            throw FileError(FillIn(Text(TextKey::FileCannotRead),
                                   {Quoted(name_), Reason(error, TextKey::ReasonReadError)}));
        }
        buffer_.resize(std::size_t(got));
        pos_ = 0;
        if (got == 0) ended_ = true;
        return got > 0;
    }

    std::string name_;
    Platform::ReadFile* file_ = nullptr;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

// --- Pictures ---------------------------------------------------------------

constexpr uint32_t WindowWhite = 0xFFFFFFFFu;  // the window's colour as a pixel, opaque white
constexpr uint32_t Black = 0xFF000000u;        // what lies outside the framebuffer
// The most pixels a saved picture has: 2 GiB of 32-bit pixels.
constexpr int64_t MaxPicturePixels = int64_t(INT32_MAX) / 4;


// Why a file could not be created under that name, in the program's words.
std::string CreateFailureReason(const Platform::WriteResult& result) {
    using Platform::CreateFailure;
    switch (result.Cause) {
    case CreateFailure::IsFolder: return Text(TextKey::ReasonFolderOfThatName);
    case CreateFailure::ReadOnlyFile: return Text(TextKey::ReasonFileReadOnly);
    case CreateFailure::NotAFolder:
        return FillIn(Text(TextKey::ReasonNotAFolder), {Quoted(result.Path)});
    case CreateFailure::MissingFolder:
        return FillIn(Text(TextKey::ReasonFolderMissing), {Quoted(result.Path)});
    case CreateFailure::FolderNotWritable:
        return FillIn(Text(TextKey::ReasonNoWritePermission), {Quoted(result.Path)});
    case CreateFailure::Other: break;
    }
    return Reason(result.Fault, TextKey::ReasonCannotCreate);
}

// The framebuffer's rectangle x, y, width x height as 32-bit pixels; pixels
// outside the framebuffer come out black.
std::vector<uint32_t> CopyPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::vector<uint32_t> picture(std::size_t(width) * std::size_t(height), Black);
    const Platform::Surface& screen = Canvas.Screen;
    const int32_t left = std::max(x, 0), right = int32_t(std::min<int64_t>(int64_t(x) + width, screen.Width));
    const int32_t top = std::max(y, 0), bottom = int32_t(std::min<int64_t>(int64_t(y) + height, screen.Height));
    for (int32_t row = top; row < bottom; ++row) {
        const uint32_t* source = screen.Pixels + int64_t(row) * screen.Stride;
        uint32_t* target = picture.data() + std::size_t(row - y) * std::size_t(width);
        for (int32_t column = left; column < right; ++column)
            target[column - x] = source[column] | Black;
    }
    return picture;
}

// A one-bit picture's pixels: the window's white stays white, every other
// colour becomes black.
void ToMonochrome(std::vector<uint32_t>& picture) {
    for (uint32_t& p : picture) p = (p | Black) == WindowWhite ? WindowWhite : Black;
}

}  // namespace

bool FileExists(const std::string& name) { return Platform::IsReadableFile(name); }

std::vector<std::string> ReadTextLines(const std::string& fileName) {
    TextFileReader file(fileName);
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line)) lines.push_back(line);
    return lines;
}

void ShowTitle(const std::string& fileName, const std::string& fontName,
               const std::string& version, int32_t colour) {
    if (!FileExists(fileName)) return;
    SetCursor(0, 2 * Gfx.CharHeight);
    TextFileReader file(fileName);
    const int32_t middle = MaxX() / 2;
    int32_t i = 1;  // line number
    int32_t y = 0;  // lower edge of the line drawn last, pixels
    std::string line;
    while (file.ReadLine(line)) {
        if (i == 1) {
            SetFont(fontName, 16, Bold);
            SetTextAlign(AlignCentre, AlignBottom);
            y = Gfx.CharHeight + i * Gfx.CharHeight;
            OutTextAt(middle, y, line, colour);
        } else if (i == 2) {
            y += Gfx.CharHeight;
            OutTextAt(middle, y, line, colour);
            SetFont(fontName, 12, Regular);
            y += Gfx.CharHeight;
            OutTextAt(middle, y, FillIn(Text(TextKey::TitleVersionLine), {version}), colour);
            SetCursor(0, y + Gfx.CharHeight);
            SetTextAlign(AlignLeft, AlignBottom);
        } else {
            y += Gfx.CharHeight;
            OutTextAt(0, y, line, colour);
            SetCursor(0, y + Gfx.CharHeight);
        }
        ++i;
    }
}

void ShowTextPage(const std::string& fileName, int32_t size) {
    if (!FileExists(fileName)) return;
    // The page font replaces the screen font only while the page is drawn;
    // afterwards the screen font is back, but CharWidth and CharHeight keep
    // the page font's measures.
    const std::string fontName = Canvas.FontName;
    const int32_t fontSize = Canvas.FontSize;
    const bool fontBold = Canvas.FontBold;
    Platform::SaveFont();

    TextFileReader file(fileName);
    SetFillColour(255, Gfx.White, Gfx.White);
    FillRect(0, 0, MaxX(), MaxY());
    SetTextAlign(AlignLeft, AlignBottom);
    SetFont("Courier", size, fontBold ? Bold : Regular);
    WriteLine("");
    std::string line;
    while (file.ReadLine(line)) WriteLine(line);

    Canvas.FontName = fontName;
    Canvas.FontSize = fontSize;
    Canvas.FontBold = fontBold;
    Platform::RestoreFont();
    Win.TextPageShown = true;
}

void SaveFailed(const std::string& fileName, const std::string& reason) {
    throw FileError(FillIn(Text(TextKey::PictureCannotSave), {Quoted(fileName), reason}));
}

bool PictureNameFree(const std::string& fileName) {
    std::error_code error;
    const std::filesystem::file_type type =
        std::filesystem::symlink_status(fileName, error).type();
    if (type == std::filesystem::file_type::not_found) return true;
    if (error) SaveFailed(fileName, Reason(FaultOf(error), TextKey::ReasonCannotLookUp));
    return false;
}

void SavePicture(const std::string& fileName, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SavePictureAs(fileName, x1, y1, x2, y2, PictureFormat::Bmp);
}

void SavePictureAs(const std::string& fileName, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   PictureFormat format) {
    if (int64_t(x2) - x1 + 1 <= 0 || int64_t(y2) - y1 + 1 <= 0)
        SaveFailed(fileName, Text(TextKey::ReasonEmptyPicture));
    if (!CanvasReady()) SaveFailed(fileName, Text(TextKey::ReasonNoScreen));
    // The picture has the screen's own pixels under the rectangle.
    if (Canvas.Ratio != 1) {
        FramebufferSpan(x1, x2);
        FramebufferSpan(y1, y2);
    }
    const int64_t width = int64_t(x2) - x1 + 1, height = int64_t(y2) - y1 + 1;

    // The whole file is made in memory first, then written to a file of its
    // own and put in place only when complete: a failed save leaves no
    // broken file and keeps the old one.
    std::string bytes;
    try {
        // A picture of more bytes than this is not made (nor could Qt hold it).
        if (width * height > MaxPicturePixels) throw std::bad_alloc();
        std::vector<uint32_t> picture = CopyPixels(x1, y1, int32_t(width), int32_t(height));
        const bool monochrome = Gfx.ColourMode == 0;
        if (monochrome) ToMonochrome(picture);
        const bool encoded =
            format == PictureFormat::Bmp
                ? Bmp::Encode(picture, int32_t(width), int32_t(height), monochrome, bytes)
                : Platform::EncodePng(picture, int32_t(width), int32_t(height), monochrome, bytes);
        if (!encoded)
            SaveFailed(fileName, format == PictureFormat::Bmp ? Text(TextKey::ReasonNoBitmap)
                                                             : Text(TextKey::ReasonNoPng));
    } catch (const std::bad_alloc&) {
        SaveFailed(fileName, Text(TextKey::ReasonNoMemory));
    } catch (const std::length_error&) {
        SaveFailed(fileName, Text(TextKey::ReasonNoMemory));
    }
    const Platform::WriteResult written = Platform::WriteFileAtomically(fileName, bytes);
    switch (written.Outcome) {
    case Platform::WriteResult::Written: return;
    case Platform::WriteResult::NotCreated: SaveFailed(fileName, CreateFailureReason(written));
    case Platform::WriteResult::WriteFailed:
    case Platform::WriteResult::CommitFailed:
        SaveFailed(fileName, Reason(written.Fault, TextKey::ReasonWriteError));
    }
}

void DrawPicture(const std::string& fileName, int32_t x, int32_t y) {
    if (!FileExists(fileName)) return;
    Platform::FileFault error = Platform::FileFault::None;
    Platform::ReadFile* file = Platform::OpenForReading(fileName, error);
    if (!file)
        throw FileError(FillIn(Text(TextKey::FileCannotOpen),
                               {Quoted(fileName), Reason(error, TextKey::ReasonUnreadable)}));
    std::string bytes;
    for (;;) {
        char chunk[ReadChunkBytes];
        const int64_t got = Platform::ReadSome(file, chunk, ReadChunkBytes, error);
        if (got < 0) {
            Platform::Close(file);
            throw FileError(FillIn(Text(TextKey::FileCannotRead),
                                   {Quoted(fileName), Reason(error, TextKey::ReasonReadError)}));
        }
        if (got == 0) break;
        bytes.append(chunk, std::size_t(got));
    }
    Platform::Close(file);
    std::vector<uint32_t> picture;
    int32_t width = 0, height = 0;
    if (!Bmp::Decode(bytes, picture, width, height))
        throw FileError(FillIn(Text(TextKey::FileNotBitmap), {Quoted(fileName)}));
    // A picture's pixels are the screen's own: one saved on this screen comes
    // back at its size.
    const int32_t shownWidth = int32_t(std::lround(width / Canvas.Ratio));
    const int32_t shownHeight = int32_t(std::lround(height / Canvas.Ratio));
    if (fileName == Win.PictureFileName) {
        x = (MaxX() - shownWidth) / 2;
        y = (MaxY() - shownHeight) / 2;
    }
    if (!CanvasReady()) return;
    const int32_t shownX = x, shownY = y;
    if (Canvas.Ratio != 1) {
        x = int32_t(std::clamp(std::floor(x * Canvas.Ratio), -2147483648.0, 2147483647.0));
        y = int32_t(std::clamp(std::floor(y * Canvas.Ratio), -2147483648.0, 2147483647.0));
    }
    // The picture's pixels replace the screen's, clipped to the framebuffer.
    const Platform::Surface& screen = Canvas.Screen;
    const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(int64_t(x) + width, screen.Width);
    const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(int64_t(y) + height, screen.Height);
    for (int64_t row = top; row < bottom; ++row) {
        const uint32_t* source = picture.data() + (row - y) * int64_t(width);
        uint32_t* target = screen.Pixels + row * screen.Stride;
        for (int64_t column = left; column < right; ++column) target[column] = source[column - x];
    }
    MarkDirty(shownX, shownY, shownX + shownWidth - 1, shownY + shownHeight - 1);
}

void InitScreen(bool showPage, bool showPicture, const std::string& fontName,
                int32_t fontSize, int32_t bold) {
    SetFont(fontName, fontSize, bold);
    ClearScreen();
    if (showPage) ShowTextPage(Win.TextFileName, 10);
    if (showPicture) DrawPicture(Win.PictureFileName, 0, 0);
}
