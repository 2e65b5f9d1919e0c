// The Qt platform's files: reading, the test for a readable plain file, the
// atomic write with the reasons a file cannot be created, and PNG files
// (Qt's writer; BMP files are the program's own, picture/bmp.h).

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "platform/soft/faults.h"
#include "platform/qt/qtplatform.h"

struct Platform::ReadFile {
    QFile File;
};

namespace {

// File names are handed to the file system as they are: the bytes of the
// path in the system's own encoding.
QString SystemName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

std::string PathBytes(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Why a file could not be created under that name: looked up in the file
// system, because the error number of the failed open may have been
// overwritten by the checks that followed it inside Qt.
void DiagnoseCreateFailure(const QString& name, Platform::WriteResult& result) {
    using Platform::CreateFailure;
    const QFileInfo file(name);
    if (file.isDir()) {
        result.Cause = CreateFailure::IsFolder;
        return;
    }
    if (file.exists() && !file.isWritable()) {
        result.Cause = CreateFailure::ReadOnlyFile;
        return;
    }
    QFileInfo folder(file.absolutePath());
    if (!folder.exists()) {
        // The nearest part of the path that does exist tells whether a
        // folder is missing or a file stands where a folder should be.
        QFileInfo part = folder;
        while (!part.exists() && !part.isRoot()) part = QFileInfo(part.absolutePath());
        if (part.exists() && !part.isDir()) {
            result.Cause = CreateFailure::NotAFolder;
            result.Path = PathBytes(part.absoluteFilePath());
        } else {
            result.Cause = CreateFailure::MissingFolder;
            result.Path = PathBytes(folder.absoluteFilePath());
        }
        return;
    }
    if (!folder.isDir()) {
        result.Cause = CreateFailure::NotAFolder;
        result.Path = PathBytes(folder.absoluteFilePath());
        return;
    }
    if (!folder.isWritable()) {
        result.Cause = CreateFailure::FolderNotWritable;
        result.Path = PathBytes(folder.absoluteFilePath());
        return;
    }
    result.Cause = CreateFailure::Other;
}

}  // namespace

namespace Platform {

bool IsReadableFile(const std::string& path) {
    if (path.empty()) return false;
    QFile file(SystemName(path));
    // Only a plain file counts: opening a named pipe waits for a writer,
    // and a device may never end.
    if (!QFileInfo(file).isFile()) return false;
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();
    return true;
}

ReadFile* OpenForReading(const std::string& path, FileFault& fault) {
    auto* file = new ReadFile;
    file->File.setFileName(SystemName(path));
    errno = 0;
    if (!file->File.open(QIODevice::ReadOnly)) {
        fault = Soft::FaultOfErrno(errno);
        delete file;
        return nullptr;
    }
    return file;
}

int64_t ReadSome(ReadFile* file, char* buffer, int64_t size, FileFault& fault) {
    errno = 0;
    const qint64 got = file->File.read(buffer, size);
    if (got < 0) fault = Soft::FaultOfErrno(errno);
    return got;
}

void Close(ReadFile* file) { delete file; }

WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) {
    WriteResult result;
    const QString name = SystemName(path);
    QSaveFile out(name);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) {
        result.Outcome = WriteResult::NotCreated;
        result.Fault = Soft::FaultOfErrno(errno);
        DiagnoseCreateFailure(name, result);
        return result;
    }
    // The flush is checked here because the commit does not look at the
    // outcome of its own last flush.
    errno = 0;
    if (out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !out.flush()) {
        result.Outcome = WriteResult::WriteFailed;
        result.Fault = Soft::FaultOfErrno(errno);
        out.cancelWriting();
        return result;
    }
    errno = 0;
    if (!out.commit()) {
        result.Outcome = WriteResult::CommitFailed;
        result.Fault = Soft::FaultOfErrno(errno);
    }
    return result;
}

std::string PathText(const std::string& path) { return SystemName(path).toStdString(); }

bool EncodePng(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
               bool monochrome, std::string& bytes) {
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height))
        return false;
    QImage picture;
    if (monochrome) {
        picture = QImage(width, height, QImage::Format_Mono);
        if (picture.isNull()) return false;
        picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t* source = pixels.data() + std::size_t(y) * std::size_t(width);
            uchar* bits = picture.scanLine(y);  // most significant bit first
            std::memset(bits, 0, std::size_t(picture.bytesPerLine()));
            for (int32_t x = 0; x < width; ++x)
                if (source[x] == 0xFFFFFFFFu) bits[x >> 3] |= uchar(0x80u >> (x & 7));
        }
    } else {
        // The pixels stay where they are: the image only reads them.
        picture = QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                         qsizetype(width) * 4, QImage::Format_RGB32);
    }
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(picture)) return false;
    }
    bytes.assign(data.constData(), std::size_t(data.size()));
    return true;
}

}  // namespace Platform
