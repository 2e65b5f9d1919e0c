// The memory platform's files: the desktop's file system (POSIX), the
// atomic write through a new file beside the old one, the reasons a file
// cannot be created, and PNG files through zlib; the command line's
// arguments.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/soft/faults.h"
#include "texts/encoding.h"

struct Platform::ReadFile {
    int fd = -1;
};

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here)) return path;
    std::string out = here;
    if (path == ".") return out;
    return out + "/" + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Why a file could not be created under that name, looked up in the file
// system.
void DiagnoseCreateFailure(const std::string& path, Platform::WriteResult& result) {
    using Platform::CreateFailure;
    if (IsFolder(path)) {
        result.Cause = CreateFailure::IsFolder;
        return;
    }
    if (Exists(path) && access(path.c_str(), W_OK) != 0) {
        result.Cause = CreateFailure::ReadOnlyFile;
        return;
    }
    const std::string folder = Absolute(FolderOf(path));
    if (!Exists(folder)) {
        // The nearest part of the path that does exist tells whether a
        // folder is missing or a file stands where a folder should be.
        std::string part = folder;
        while (!Exists(part) && part != "/") part = FolderOf(part);
        if (Exists(part) && !IsFolder(part)) {
            result.Cause = CreateFailure::NotAFolder;
            result.Path = part;
        } else {
            result.Cause = CreateFailure::MissingFolder;
            result.Path = folder;
        }
        return;
    }
    if (!IsFolder(folder)) {
        result.Cause = CreateFailure::NotAFolder;
        result.Path = folder;
        return;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        result.Cause = CreateFailure::FolderNotWritable;
        result.Path = folder;
        return;
    }
    result.Cause = CreateFailure::Other;
}

// A new file's permissions: readable and writable by all, less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// ---- PNG

void Put32(std::string& out, uint32_t v) {
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    Put32(out, uint32_t(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start),
                            uInt(out.size() - start));
    Put32(out, uint32_t(crc));
}

// An 8-bit RGB picture, or a 1-bit grey one (0 black, 1 white); each row
// unfiltered.
bool PngOf(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, bool monochrome,
           std::string& bytes) {
    const std::size_t rowBytes = monochrome ? (std::size_t(width) + 7) / 8 : std::size_t(width) * 3;
    std::string raw;
    raw.reserve((rowBytes + 1) * std::size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = pixels.data() + std::size_t(y) * std::size_t(width);
        raw += '\0';  // no filter
        if (monochrome) {
            std::string bits(rowBytes, '\0');
            for (int32_t x = 0; x < width; ++x)
                if (row[x] == 0xFFFFFFFFu) bits[std::size_t(x) >> 3] |= char(0x80u >> (x & 7));
            raw += bits;
        } else {
            for (int32_t x = 0; x < width; ++x) {
                raw += char(row[x] >> 16);
                raw += char(row[x] >> 8);
                raw += char(row[x]);
            }
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(size);
    std::string header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header += char(monochrome ? 1 : 8);  // bits per sample
    header += char(monochrome ? 0 : 2);  // grey or RGB
    header += '\0';                      // deflate
    header += '\0';                      // adaptive filters
    header += '\0';                      // not interlaced
    bytes.assign("\x89PNG\r\n\x1a\n", 8);
    Chunk(bytes, "IHDR", header);
    Chunk(bytes, "IDAT", packed);
    Chunk(bytes, "IEND", std::string());
    return true;
}

}  // namespace

namespace Platform {

bool IsReadableFile(const std::string& path) {
    if (path.empty()) return false;
    struct stat info;
    // Only a plain file counts: opening a named pipe waits for a writer,
    // and a device may never end.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

ReadFile* OpenForReading(const std::string& path, FileFault& fault) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fault = Soft::FaultOfErrno(errno);
        return nullptr;
    }
    auto* file = new ReadFile;
    file->fd = fd;
    return file;
}

int64_t ReadSome(ReadFile* file, char* buffer, int64_t size, FileFault& fault) {
    ssize_t n;
    do n = read(file->fd, buffer, std::size_t(size));
    while (n < 0 && errno == EINTR);
    if (n < 0) fault = Soft::FaultOfErrno(errno);
    return int64_t(n);
}

void Close(ReadFile* file) {
    if (!file) return;
    close(file->fd);
    delete file;
}

WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) {
    WriteResult result;
    if (IsFolder(path)) {
        result.Outcome = WriteResult::NotCreated;
        result.Fault = Soft::FaultOfErrno(EISDIR);
        result.Cause = CreateFailure::IsFolder;
        return result;
    }
    // The old file's permissions are kept; a read-only one is not replaced.
    struct stat old;
    const bool existed = stat(path.c_str(), &old) == 0;
    if (existed && access(path.c_str(), W_OK) != 0) {
        result.Outcome = WriteResult::NotCreated;
        result.Fault = Soft::FaultOfErrno(EACCES);
        result.Cause = CreateFailure::ReadOnlyFile;
        return result;
    }
    std::string part = path + ".XXXXXX";
    const int fd = mkostemp(part.data(), O_CLOEXEC);
    if (fd < 0) {
        result.Outcome = WriteResult::NotCreated;
        result.Fault = Soft::FaultOfErrno(errno);
        DiagnoseCreateFailure(path, result);
        return result;
    }
    fchmod(fd, existed ? (old.st_mode & 07777) : NewFileMode());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            result.Outcome = WriteResult::WriteFailed;
            result.Fault = Soft::FaultOfErrno(n < 0 ? errno : ENOSPC);
            close(fd);
            unlink(part.c_str());
            return result;
        }
        done += std::size_t(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        result.Outcome = WriteResult::WriteFailed;
        result.Fault = Soft::FaultOfErrno(errno);
        unlink(part.c_str());
        return result;
    }
    if (rename(part.c_str(), path.c_str()) != 0) {
        result.Outcome = WriteResult::CommitFailed;
        result.Fault = Soft::FaultOfErrno(errno);
        unlink(part.c_str());
    }
    return result;
}

std::string PathText(const std::string& path) {
    if (IsValidUtf8(path)) return path;
    // The bytes that are no UTF-8 as U+FFFD, the rest as it is.
    std::string out;
    for (std::size_t i = 0; i < path.size();) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n > 0 && i + n <= path.size() && IsValidUtf8(std::string_view(path).substr(i, n))) {
            out.append(path, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

bool EncodePng(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
               bool monochrome, std::string& bytes) {
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height))
        return false;
    return PngOf(pixels, width, height, monochrome, bytes);
}

// The arguments as the process got them.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i] ? argv[i] : "");
    return args;
}

}  // namespace Platform
