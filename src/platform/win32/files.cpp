// The Windows platform's files: names in UTF-16 (the program's bytes read as
// UTF-8, or as Windows-1252 where they are no UTF-8), reading, the atomic
// write (a new file beside the old one, put in its place by MoveFileExW).

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32platform.h"
#include "texts/encoding.h"

// Gives the program its file operations over Win32: a readability test, sequential reading through
// an owned handle, and writing a whole file in one call. Each path passes through WidePath before
// Windows sees it, and failing Windows codes are reduced to the program's own kinds by FaultOf.
// Reading runs from OpenForReading through repeated ReadSome calls to Close, which frees the
// object. Writing goes to a sibling file first, and where nothing could be created
// DiagnoseCreateFailure inspects the file system for a cause to report.
struct Platform::ReadFile {
    HANDLE Handle = INVALID_HANDLE_VALUE;
};

// The first call has no buffer and returns just the number of UTF-16 units, the second fills a
// string of that size. The length is passed explicitly, so no terminator is counted. Empty text
// returns early because MultiByteToWideChar treats a length of 0 as an error; a failed conversion
// also gives an empty string.
std::wstring WideFrom1252(std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(1252, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(1252, 0, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(std::size_t(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr,
                            nullptr);
    return out;
}

// The whole path is read one way or the other, never mixed. For example, "caf" followed by the
// single byte E9 is not valid UTF-8, so it is taken as Windows-1252 and becomes "café".
std::wstring WidePath(const std::string& path) {
    return IsValidUtf8(path) ? WideFromUtf8(path) : WideFrom1252(path);
}

namespace {

// A Windows error as the program's kind of file fault.
Platform::FileFault FaultOf(DWORD error) {
    using Platform::FileFault;
    switch (error) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_DRIVE:
            return FileFault::NotFound;
        // A file held open by another program counts as NoPermission too, just like a denied
        // access.
        case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return FileFault::NoPermission;
        case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: return FileFault::MediumFull;
        case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS:
        case ERROR_INVALID_NAME: case ERROR_BAD_PATHNAME: return FileFault::Other;
        case ERROR_FILENAME_EXCED_RANGE: return FileFault::NameTooLong;
        default: return FileFault::InputOutput;
    }
}

// "C:\a\b.txt" gives "C:\a", a bare "b.txt" gives ".", and "\b.txt" keeps its root "\" instead of
// becoming empty.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::wstring Absolute(const std::wstring& path) {
    // With no buffer the result includes the terminating null, while the second call's does not:
    // "C:\a" gives 5, then 4. The resize to m therefore drops the terminator from the string.
    const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    const DWORD m = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(m);
    return full;
}

std::string ProgramPath(const std::wstring& path) {
    std::string p = Utf8FromWide(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// Why the file could not be created, looked up in the file system.
void DiagnoseCreateFailure(const std::wstring& name, Platform::WriteResult& result) {
    using Platform::CreateFailure;
    using Platform::FileFault;
    // The target itself is looked at before its folder. This function fills in Cause and sometimes
    // Path; it relies on the caller having set Fault already.
    const DWORD file = GetFileAttributesW(name.c_str());
    if (file != INVALID_FILE_ATTRIBUTES && (file & FILE_ATTRIBUTE_DIRECTORY)) {
        result.Cause = CreateFailure::IsFolder;
        return;
    }
    if (file != INVALID_FILE_ATTRIBUTES && (file & FILE_ATTRIBUTE_READONLY)) {
        result.Cause = CreateFailure::ReadOnlyFile;
        return;
    }
    const std::wstring folder = Absolute(FolderOf(Absolute(name)));
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        std::wstring part = folder;
        DWORD a = INVALID_FILE_ATTRIBUTES;
        // Climbs to the nearest ancestor that exists. For a folder C:\a\b\c where C:\a is a file,
        // it stops there and reports "C:/a" as NotAFolder; if C:\a is a folder, the full
        // "C:/a/b/c" is reported missing. Each step must shorten the path, or the loop ends.
        while (a == INVALID_FILE_ATTRIBUTES) {
            const std::wstring up = FolderOf(part);
            if (up == part || up.size() >= part.size()) break;
            part = up;
            a = GetFileAttributesW(part.c_str());
        }
        if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) {
            result.Cause = CreateFailure::NotAFolder;
            result.Path = ProgramPath(part);
        } else {
            result.Cause = CreateFailure::MissingFolder;
            result.Path = ProgramPath(folder);
        }
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.Cause = CreateFailure::NotAFolder;
        result.Path = ProgramPath(folder);
        return;
    }
    // The folder exists here, so a refusal is put down to the folder itself.
    if (result.Fault == FileFault::NoPermission) {
        result.Cause = CreateFailure::FolderNotWritable;
        result.Path = ProgramPath(folder);
        return;
    }
    result.Cause = CreateFailure::Other;
}

}  // namespace

namespace Platform {

bool IsReadableFile(const std::string& path) {
    if (path.empty()) return false;
    const std::wstring name = WidePath(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_DEVICE))
        return false;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // A name can also open something that is not a disk file, such as a pipe or console, so the
    // handle's type decides.
    const bool plain = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    return plain;
}

ReadFile* OpenForReading(const std::string& path, FileFault& fault) {
    // Others may read and write the file meanwhile, but without FILE_SHARE_DELETE it cannot be
    // renamed or deleted until Close. The fault is set on failure only.
    HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fault = FaultOf(GetLastError());
        return nullptr;
    }
    auto* file = new ReadFile;
    file->Handle = h;
    return file;
}

int64_t ReadSome(ReadFile* file, char* buffer, int64_t size, FileFault& fault) {
    DWORD got = 0;
    // One call reads at most 1 GiB, so a 3 GiB request needs several. Callers go by the returned
    // count; 0 means the end of the file, -1 a fault.
    const DWORD want = DWORD(std::min<int64_t>(size, 1 << 30));
    if (!::ReadFile(file->Handle, buffer, want, &got, nullptr)) {
        fault = FaultOf(GetLastError());
        return -1;
    }
    return int64_t(got);
}

void Close(ReadFile* file) {
    if (!file) return;
    CloseHandle(file->Handle);
    delete file;
}

WriteResult WriteFileAtomically(const std::string& path, const std::string& bytes) {
    WriteResult result;
    const std::wstring name = WidePath(path);
    // Being in the same folder keeps both names on one volume, so the final move is a rename and
    // needs no copying.
    const std::wstring part = name + L".part";
    HANDLE h = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        result.Outcome = WriteResult::NotCreated;
        // The error is fetched before the diagnosis, whose own Windows calls would overwrite it.
        result.Fault = FaultOf(GetLastError());
        DiagnoseCreateFailure(name, result);
        return result;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        // Pieces of at most 16 MiB: 40 MiB goes out as 16, 16 and 8. Advancing by wrote also copes
        // with a short write.
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size() - done, 1 << 24));
        if (!WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
            result.Outcome = WriteResult::WriteFailed;
            result.Fault = FaultOf(GetLastError());
            CloseHandle(h);
            DeleteFileW(part.c_str());
            return result;
        }
        done += wrote;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents. The error is kept now because CloseHandle may change it.
    const bool flushed = FlushFileBuffers(h) != 0;
    const DWORD flushError = flushed ? 0 : GetLastError();
    // The handle was opened without sharing, so the move below would fail while it is open.
    CloseHandle(h);
    if (!flushed) {
        result.Outcome = WriteResult::WriteFailed;
        result.Fault = FaultOf(flushError);
        DeleteFileW(part.c_str());
        return result;
    }
    // A folder or a read-only file of that name stays as it is.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
        DeleteFileW(part.c_str());
        result.Outcome = WriteResult::NotCreated;
        result.Fault = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileFault::IsFolder : FileFault::NoPermission;
        DiagnoseCreateFailure(name, result);
        return result;
    }
    // If the move fails, the old file keeps its contents and the new one is removed. Success
    // leaves the result as constructed.
    if (!MoveFileExW(part.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        result.Outcome = WriteResult::CommitFailed;
        result.Fault = FaultOf(GetLastError());
        DeleteFileW(part.c_str());
    }
    return result;
}

std::string PathText(const std::string& path) {
    return IsValidUtf8(path) ? path : Utf8From1252(path);
}

// No compressor for PNG files here (no zlib in the Windows build): BMP
// files only, as the page.
bool EncodePng(const std::vector<uint32_t>&, int32_t, int32_t, bool, std::string&) {
    return false;
}

}  // namespace Platform
