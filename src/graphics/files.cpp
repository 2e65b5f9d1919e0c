// The kernel's file-based screens: the title screen and text pages read from
// plain text files, the test whether a file can be read, saving a screen
// rectangle as a BMP file and drawing one, and the screen set-up at program
// start.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "graphics/canvas.h"
#include "graphics/graphics.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// File names are handed to the file system as they are: the bytes of the
// path in the system's own encoding.
QString SystemName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// A file name quoted inside one of the program's (Windows-1252) messages.
std::string Quoted(const QString& name) {
    return Text(TextKey::QuoteOpen) + Win1252FromQString(name) + Text(TextKey::QuoteClose);
}
std::string Quoted(const std::string& name) { return Quoted(SystemName(name)); }

// Why a system call failed, in the words of the program's messages.
std::string ReasonForErrno(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return Text(TextKey::ReasonNoPermission);
    case ENOENT: return Text(TextKey::ReasonNotFound);
    case ENOTDIR: return Text(TextKey::ReasonPathNotFolder);
    case EISDIR: return Text(TextKey::ReasonIsFolder);
    case EROFS: return Text(TextKey::ReasonReadOnlyMedium);
    case ENOSPC:
    case EDQUOT: return Text(TextKey::ReasonMediumFull);
    case EFBIG: return Text(TextKey::ReasonFileTooLarge);
    case ENAMETOOLONG: return Text(TextKey::ReasonNameTooLong);
    case EIO: return Text(TextKey::ReasonInputOutput);
    default: return {};
    }
}

// The reason of a failure: the one the system call left in errno when it
// names one, otherwise the given words.
std::string Reason(int error, TextKey fallback) {
    std::string reason = ReasonForErrno(error);
    return reason.empty() ? Text(fallback) : reason;
}

// --- Text files -------------------------------------------------------------

constexpr char CtrlZ = 26;              // ends a text file
constexpr qint64 ReadChunkBytes = 65536;  // bytes read from the file at a time

// Reads a text file line by line: a line ends at LF (a CR before it, or a CR
// anywhere else, is not part of any line), Ctrl-Z ends the file, lines have
// no length limit. Opening or reading failures raise FileError.
class TextFileReader {
public:
    explicit TextFileReader(const std::string& name) : name_(name), file_(SystemName(name)) {
        if (!file_.open(QIODevice::ReadOnly)) {
            const int error = errno;
            throw FileError(FillIn(Text(TextKey::FileCannotOpen),
                                   {Quoted(name_), Reason(error, TextKey::ReasonUnreadable)}));
        }
    }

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
        errno = 0;
        const qint64 got = file_.read(buffer_.data(), ReadChunkBytes);
        if (got < 0) {
            const int error = errno;
            throw FileError(FillIn(Text(TextKey::FileCannotRead),
                                   {Quoted(name_), Reason(error, TextKey::ReasonReadError)}));
        }
        buffer_.resize(got);
        pos_ = 0;
        if (got == 0) ended_ = true;
        return got > 0;
    }

    std::string name_;
    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool ended_ = false;
};

// --- Pictures ---------------------------------------------------------------

constexpr QRgb WindowWhite = 0xFFFFFFFFu;  // the window's colour, opaque white

// Why a file could not be created under that name: looked up in the file
// system, because the error number of the failed open may have been
// overwritten by the checks that followed it inside Qt.
std::string CreateFailureReason(const QString& name, int error) {
    const QFileInfo file(name);
    if (file.isDir()) return Text(TextKey::ReasonFolderOfThatName);
    if (file.exists() && !file.isWritable()) return Text(TextKey::ReasonFileReadOnly);
    QFileInfo folder(file.absolutePath());
    if (!folder.exists()) {
        // The nearest part of the path that does exist tells whether a
        // folder is missing or a file stands where a folder should be.
        QFileInfo part = folder;
        while (!part.exists() && !part.isRoot()) part = QFileInfo(part.absolutePath());
        if (part.exists() && !part.isDir())
            return FillIn(Text(TextKey::ReasonNotAFolder), {Quoted(part.absoluteFilePath())});
        return FillIn(Text(TextKey::ReasonFolderMissing), {Quoted(folder.absoluteFilePath())});
    }
    if (!folder.isDir())
        return FillIn(Text(TextKey::ReasonNotAFolder), {Quoted(folder.absoluteFilePath())});
    if (!folder.isWritable())
        return FillIn(Text(TextKey::ReasonNoWritePermission), {Quoted(folder.absoluteFilePath())});
    return Reason(error, TextKey::ReasonCannotCreate);
}

// The framebuffer's rectangle as a one-bit picture: the window's white stays
// white, every other colour becomes black.
QImage Monochrome(const QImage& picture) {
    QImage mono(picture.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        uchar* bits = mono.scanLine(y);  // most significant bit first
        std::fill(bits, bits + mono.bytesPerLine(), uchar(0));
        for (int x = 0; x < picture.width(); ++x)
            if ((source[x] | 0xFF000000u) == WindowWhite) bits[x >> 3] |= uchar(0x80u >> (x & 7));
    }
    return mono;
}

// Whether a BMP file's header is whole and, for the uncompressed kinds, its
// pixel rows all lie inside the file: a cut-off file is no valid bitmap,
// though the decoder would make a picture of what is there.
bool BitmapComplete(const QByteArray& bytes) {
    const auto u16 = [&](qsizetype at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8;
    };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    constexpr qsizetype FileHeaderBytes = 14;
    constexpr uint32_t CoreHeaderBytes = 12;  // the oldest kind of header
    constexpr uint32_t Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;
    if (bytes.size() < FileHeaderBytes + qsizetype(CoreHeaderBytes) || bytes[0] != 'B' ||
        bytes[1] != 'M')
        return false;
    const uint32_t pixelOffset = u32(10);
    const uint32_t headerBytes = u32(14);
    if (bytes.size() < FileHeaderBytes + qsizetype(headerBytes)) return false;
    int64_t width, height;
    uint32_t bits, compression = Uncompressed;
    if (headerBytes == CoreHeaderBytes) {
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else {
        if (headerBytes < 40) return false;
        width = int32_t(u32(18));
        height = int32_t(u32(22));
        bits = u16(28);
        compression = u32(30);
    }
    if (width <= 0 || height == 0 || bits == 0 || bits > 32) return false;
    if (compression != Uncompressed && compression != BitFields && compression != AlphaBitFields)
        return true;  // run-length coded: the decoder checks it
    const int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const int64_t rows = height < 0 ? -height : height;
    const int64_t pixelBytes = int64_t(bytes.size()) - int64_t(pixelOffset);
    // Compared by division: rows times rowBytes can exceed 64 bits.
    return pixelBytes >= 0 && rows <= pixelBytes / rowBytes;
}

}  // namespace

bool FileExists(const std::string& name) {
    if (name.empty()) return false;
    QFile file(SystemName(name));
    // Only a plain file counts: opening a named pipe waits for a writer,
    // and a device may never end.
    if (!QFileInfo(file).isFile()) return false;
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();
    return true;
}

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
            SetFont(fontName, 16, 1);
            SetTextAlign(1, 0);
            y = Gfx.CharHeight + i * Gfx.CharHeight;
            OutTextAt(middle, y, line, colour);
        } else if (i == 2) {
            y += Gfx.CharHeight;
            OutTextAt(middle, y, line, colour);
            SetFont(fontName, 12, 0);
            y += Gfx.CharHeight;
            OutTextAt(middle, y, FillIn(Text(TextKey::TitleVersionLine), {version}), colour);
            SetCursor(0, y + Gfx.CharHeight);
            SetTextAlign(0, 0);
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
    const QFont font = Canvas.Font ? *Canvas.Font : QFont();

    TextFileReader file(fileName);
    SetFillColour(255, Gfx.White, Gfx.White);
    FillRect(0, 0, MaxX(), MaxY());
    SetTextAlign(0, 0);
    SetFont("Courier", size, fontBold ? 1 : 0);
    WriteLine("");
    std::string line;
    while (file.ReadLine(line)) WriteLine(line);

    Canvas.FontName = fontName;
    Canvas.FontSize = fontSize;
    Canvas.FontBold = fontBold;
    if (Canvas.Font) *Canvas.Font = font;
    if (Canvas.Metrics) *Canvas.Metrics = QFontMetrics(font);
    InvalidatePainterState();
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
    if (error) SaveFailed(fileName, Reason(error.value(), TextKey::ReasonCannotLookUp));
    return false;
}

void SavePicture(const std::string& fileName, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t width = x2 - x1 + 1, height = y2 - y1 + 1;
    if (width <= 0 || height <= 0)
        SaveFailed(fileName, Text(TextKey::ReasonEmptyPicture));
    if (!CanvasReady()) SaveFailed(fileName, Text(TextKey::ReasonNoScreen));

    // Pixels outside the framebuffer come out black.
    QImage picture = Canvas.Image->copy(x1, y1, width, height)
                         .convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) SaveFailed(fileName, Text(TextKey::ReasonNoMemory));
    if (Gfx.ColourMode == 0) picture = Monochrome(picture);

    // The whole file is made in memory first, then written to a file of its
    // own and put in place only when complete: a failed save leaves no
    // broken file and keeps the old one.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "bmp");
        if (!writer.write(picture))
            SaveFailed(fileName, Text(TextKey::ReasonNoBitmap));
    }
    const QString name = SystemName(fileName);
    QSaveFile out(name);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) {
        const int error = errno;
        SaveFailed(fileName, CreateFailureReason(name, error));
    }
    // The flush is checked here because the commit does not look at the
    // outcome of its own last flush.
    errno = 0;
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const int error = errno;
        out.cancelWriting();
        SaveFailed(fileName, Reason(error, TextKey::ReasonWriteError));
    }
    errno = 0;
    if (!out.commit()) {
        const int error = errno;
        SaveFailed(fileName, Reason(error, TextKey::ReasonWriteError));
    }
}

void DrawPicture(const std::string& fileName, int32_t x, int32_t y) {
    if (!FileExists(fileName)) return;
    QFile file(SystemName(fileName));
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int error = errno;
        throw FileError(FillIn(Text(TextKey::FileCannotOpen),
                               {Quoted(fileName), Reason(error, TextKey::ReasonUnreadable)}));
    }
    errno = 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int error = errno;
        throw FileError(FillIn(Text(TextKey::FileCannotRead),
                               {Quoted(fileName), Reason(error, TextKey::ReasonReadError)}));
    }
    QImage picture;
    if (BitmapComplete(bytes)) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        picture = reader.read();
    }
    if (picture.isNull())
        throw FileError(FillIn(Text(TextKey::FileNotBitmap), {Quoted(fileName)}));
    if (fileName == Win.PictureFileName) {
        x = (MaxX() - picture.width()) / 2;
        y = (MaxY() - picture.height()) / 2;
    }
    if (!CanvasReady()) return;
    Canvas.Painter->save();
    Canvas.Painter->setCompositionMode(QPainter::CompositionMode_Source);
    Canvas.Painter->drawImage(x, y, picture.convertToFormat(QImage::Format_RGB32));
    Canvas.Painter->restore();
    InvalidatePainterState();
    MarkDirty(x, y, x + picture.width() - 1, y + picture.height() - 1);
}

void InitScreen(bool showPage, bool showPicture, const std::string& fontName,
                int32_t fontSize, int32_t bold) {
    SetFont(fontName, fontSize, bold);
    ClearScreen();
    if (showPage) ShowTextPage(Win.TextFileName, 10);
    if (showPicture) DrawPicture(Win.PictureFileName, 0, 0);
}
