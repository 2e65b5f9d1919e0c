// The browser platform's files: the program's file system is in memory (the
// page puts the title file there before the start); a file the program
// writes, a saved picture, is offered to the user as a download under its
// name and kept in memory only as a name. BMP pictures are encoded and decoded here. There is no command
// line.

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

// Little-endian fields of a BMP file.
void Put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
uint32_t Get16(const std::string& in, std::size_t at) {
    return uint32_t(uint8_t(in[at])) | (uint32_t(uint8_t(in[at + 1])) << 8);
}
uint32_t Get32(const std::string& in, std::size_t at) { return Get16(in, at) | (Get16(in, at + 2) << 16); }

constexpr uint32_t FileHeaderSize = 14, InfoHeaderSize = 40;
constexpr int32_t PixelsPerMetre = 3780;  // 96 dots per inch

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

ReadFile* OpenForReading(const std::string& path, int& error) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto* file = new ReadFile;
    file->fd = fd;
    return file;
}

int64_t ReadSome(ReadFile* file, char* buffer, int64_t size, int& error) {
    const ssize_t n = read(file->fd, buffer, std::size_t(size));
    if (n < 0) error = errno;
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
        result.Error = EISDIR;
        result.Cause = CreateFailure::IsFolder;
        return result;
    }
    const std::string folder = FolderOf(path);
    if (stat(folder.c_str(), &info) != 0) {
        result.Outcome = WriteResult::NotCreated;
        result.Error = ENOENT;
        result.Cause = CreateFailure::MissingFolder;
        result.Path = folder;
        return result;
    }
    const std::string part = path + ".part";
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        result.Outcome = WriteResult::NotCreated;
        result.Error = errno;
        return result;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            result.Outcome = WriteResult::WriteFailed;
            result.Error = errno;
            close(fd);
            unlink(part.c_str());
            return result;
        }
        done += std::size_t(n);
    }
    if (close(fd) != 0 || rename(part.c_str(), path.c_str()) != 0) {
        result.Outcome = WriteResult::CommitFailed;
        result.Error = errno;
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

bool EncodePicture(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                   bool monochrome, PictureFormat format, std::string& bytes) {
    if (format != PictureFormat::Bmp) return false;  // the page writes BMP only
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height))
        return false;
    const uint32_t bits = monochrome ? 1 : 24;
    const uint32_t rowBytes = ((uint32_t(width) * bits + 31) / 32) * 4;
    const uint32_t paletteBytes = monochrome ? 8 : 0;
    const uint64_t imageBytes = uint64_t(rowBytes) * uint64_t(height);
    const uint64_t offset = FileHeaderSize + InfoHeaderSize + paletteBytes;
    if (offset + imageBytes > UINT32_MAX) return false;

    bytes.clear();
    bytes.reserve(std::size_t(offset + imageBytes));
    bytes += "BM";
    Put32(bytes, uint32_t(offset + imageBytes));
    Put32(bytes, 0);
    Put32(bytes, uint32_t(offset));
    Put32(bytes, InfoHeaderSize);
    Put32(bytes, uint32_t(width));
    Put32(bytes, uint32_t(height));  // positive: the bottom row first
    Put16(bytes, 1);
    Put16(bytes, bits);
    Put32(bytes, 0);  // no compression
    Put32(bytes, uint32_t(imageBytes));
    Put32(bytes, PixelsPerMetre);
    Put32(bytes, PixelsPerMetre);
    Put32(bytes, monochrome ? 2 : 0);
    Put32(bytes, 0);
    if (monochrome) {
        Put32(bytes, 0x00000000);  // black
        Put32(bytes, 0x00FFFFFF);  // white
    }
    std::string row(rowBytes, '\0');
    for (int32_t y = height - 1; y >= 0; --y) {
        const uint32_t* source = pixels.data() + std::size_t(y) * std::size_t(width);
        std::fill(row.begin(), row.end(), '\0');
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = source[x];
            if (monochrome) {
                if ((p & 0xFFFFFF) != 0) row[std::size_t(x / 8)] |= char(0x80 >> (x % 8));
            } else {
                row[std::size_t(3 * x)] = char(p & 0xFF);             // blue
                row[std::size_t(3 * x + 1)] = char((p >> 8) & 0xFF);  // green
                row[std::size_t(3 * x + 2)] = char((p >> 16) & 0xFF); // red
            }
        }
        bytes += row;
    }
    return true;
}

// Uncompressed BMP of 1, 4, 8 (with colour table), 24 or 32 bits a pixel,
// stored bottom-up or top-down.
bool DecodeBmp(const std::string& bytes, std::vector<uint32_t>& pixels, int32_t& width,
               int32_t& height) {
    if (bytes.size() < FileHeaderSize + InfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t offset = Get32(bytes, 10);
    const uint32_t headerSize = Get32(bytes, 14);
    if (headerSize < InfoHeaderSize) return false;
    const int32_t w = int32_t(Get32(bytes, 18));
    const int32_t rawHeight = int32_t(Get32(bytes, 22));
    const uint32_t bits = Get16(bytes, 28);
    const uint32_t compression = Get32(bytes, 30);
    uint32_t colours = Get32(bytes, 46);
    if (w <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || compression != 0) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const bool topDown = rawHeight < 0;
    const int32_t h = topDown ? -rawHeight : rawHeight;
    const uint64_t rowBytes = ((uint64_t(w) * bits + 31) / 32) * 4;
    if (uint64_t(offset) + rowBytes * uint64_t(h) > bytes.size()) return false;
    if (uint64_t(w) * uint64_t(h) > (uint64_t(1) << 28)) return false;

    std::vector<uint32_t> palette;
    if (bits <= 8) {
        if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
        const std::size_t at = FileHeaderSize + headerSize;
        if (at + 4 * std::size_t(colours) > offset) return false;
        for (uint32_t i = 0; i < colours; ++i) palette.push_back(0xFF000000u | (Get32(bytes, at + 4 * i) & 0xFFFFFF));
    }
    pixels.assign(std::size_t(w) * std::size_t(h), 0xFF000000u);
    for (int32_t row = 0; row < h; ++row) {
        const std::size_t start = std::size_t(offset + uint64_t(row) * rowBytes);
        const int32_t y = topDown ? row : h - 1 - row;
        uint32_t* target = pixels.data() + std::size_t(y) * std::size_t(w);
        for (int32_t x = 0; x < w; ++x) {
            if (bits >= 24) {
                const std::size_t at = start + std::size_t(x) * (bits / 8);
                target[x] = 0xFF000000u | (uint32_t(uint8_t(bytes[at + 2])) << 16) |
                            (uint32_t(uint8_t(bytes[at + 1])) << 8) | uint8_t(bytes[at]);
            } else {
                const uint64_t bit = uint64_t(x) * bits;
                const uint8_t byte = uint8_t(bytes[start + std::size_t(bit / 8)]);
                const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                target[x] = index < palette.size() ? palette[index] : 0xFF000000u;
            }
        }
    }
    width = w;
    height = h;
    return true;
}

ParsedOptions ParseCommandLine(int, char**, const std::string&, const std::string&,
                               const std::string&, const HelpHeadings&,
                               const std::vector<OptionSpec>& options) {
    ParsedOptions parsed;
    parsed.Set.assign(options.size(), false);
    parsed.Values.assign(options.size(), std::string());
    parsed.ValueGiven.assign(options.size(), false);
    return parsed;
}

}  // namespace Platform
