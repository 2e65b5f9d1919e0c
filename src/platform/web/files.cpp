// The browser platform's files: the program's file system is in memory (the
// page puts the title file there before the start); a file the program
// writes, a saved picture, is offered to the user as a download under its
// name and kept in memory only as a name. There is no command line.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/soft/faults.h"
#include "platform/web/webpage.h"
#include "texts/encoding.h"

struct Platform::ReadFile {
    int fd = -1;
};

namespace {

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

namespace Platform {

bool IsReadableFile(const std::string& path) {
    if (path.empty()) return false;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

ReadFile* OpenForReading(const std::string& path, FileFault& fault) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        fault = Soft::FaultOfErrno(errno);
        return nullptr;
    }
    auto* file = new ReadFile;
    file->fd = fd;
    return file;
}

int64_t ReadSome(ReadFile* file, char* buffer, int64_t size, FileFault& fault) {
    const ssize_t n = read(file->fd, buffer, std::size_t(size));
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
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        result.Outcome = WriteResult::NotCreated;
        result.Fault = Soft::FaultOfErrno(EISDIR);
        result.Cause = CreateFailure::IsFolder;
        return result;
    }
    const std::string folder = FolderOf(path);
    if (stat(folder.c_str(), &info) != 0) {
        result.Outcome = WriteResult::NotCreated;
        result.Fault = Soft::FaultOfErrno(ENOENT);
        result.Cause = CreateFailure::MissingFolder;
        result.Path = folder;
        return result;
    }
    const std::string part = path + ".part";
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        result.Outcome = WriteResult::NotCreated;
        result.Fault = Soft::FaultOfErrno(errno);
        return result;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            result.Outcome = WriteResult::WriteFailed;
            result.Fault = Soft::FaultOfErrno(errno);
            close(fd);
            unlink(part.c_str());
            return result;
        }
        done += std::size_t(n);
    }
    if (close(fd) != 0 || rename(part.c_str(), path.c_str()) != 0) {
        result.Outcome = WriteResult::CommitFailed;
        result.Fault = Soft::FaultOfErrno(errno);
        unlink(part.c_str());
        return result;
    }
    // The file goes to the user as a download. Its name stays taken in the
    // program's memory, its bytes do not: a picture of a large screen is
    // megabytes, and a class saves many.
    const std::string name = PathText(BaseName(path));
    web_download(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    truncate(path.c_str(), 0);
    return result;
}

std::string PathText(const std::string& path) {
    return IsValidUtf8(path) ? path : Utf8From1252(path);
}

// The page has no compressor for PNG files: it writes BMP files only.
bool EncodePng(const std::vector<uint32_t>&, int32_t, int32_t, bool, std::string&) {
    return false;
}

// The page's program has no command line: only its name.
std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i] ? argv[i] : "");
    return args;
}

}  // namespace Platform
