// The text-file reader of the title screen and text pages on any bytes. The
// bytes are written to a file and read back with ReadTextLines; the lines
// must be those of a plain model of the format: everything up to the first
// Ctrl-Z, without any CR, split at LF, a last line only when something
// follows the last LF. That also means: no CR, LF or Ctrl-Z in any line,
// and the lines joined are the input up to its first Ctrl-Z with the line
// ends taken out.
//
// Input: a first byte, then the content. A first byte below 0x80 writes the
// content as it is; from 0x80 on the content is repeated until the file
// holds ((first byte & 0x7F) + 1) * 1031 bytes (up to 131,968), so that long
// lines, and line ends on both sides of the reader's 64 KiB buffer
// boundaries, come up too.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/graphics.h"

namespace {

constexpr char CtrlZ = 26;
constexpr size_t StretchUnit = 1031;  // bytes; a prime, so no divisor of the buffer size

std::vector<std::string> ModelLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;  // something of a last line was read after the last LF
    for (char c : bytes) {
        if (c == CtrlZ) break;
        if (c == '\r') continue;
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            continue;
        }
        current += c;
        open = true;
    }
    if (open) lines.push_back(current);
    return lines;
}

const std::string& FileName() {
    static const std::string name = [] {
        char pattern[] = "/tmp/analemma-fuzz-text-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(pattern);
    }();
    return name;
}

void WriteFile(const std::string& bytes) {
    FILE* f = std::fopen(FileName().c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
        std::abort();
}

[[noreturn]] void Fail(const char* what, size_t line) {
    std::fprintf(stderr, "text reader disagrees with the model: %s (line %zu)\n", what, line + 1);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned char mode = data[0];
    std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((mode & 0x80) && !content.empty()) {
        const size_t length = ((mode & 0x7Fu) + 1) * StretchUnit;
        std::string stretched;
        stretched.reserve(length);
        while (stretched.size() < length)
            stretched.append(content, 0, std::min(content.size(), length - stretched.size()));
        content.swap(stretched);
    }
    WriteFile(content);

    const std::vector<std::string> lines = ReadTextLines(FileName());
    unlink(FileName().c_str());  // only a faulty input stays behind
    const std::vector<std::string> expected = ModelLines(content);

    // What must hold whatever the model says.
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_of(std::string("\r\n") + CtrlZ) != std::string::npos)
            Fail("CR, LF or Ctrl-Z inside a line", i);
        joined += lines[i];
    }
    std::string plain;
    for (char c : content.substr(0, content.find(CtrlZ)))
        if (c != '\r' && c != '\n') plain += c;
    if (joined != plain) Fail("the lines joined are not the text without its line ends", 0);

    if (lines.size() != expected.size()) Fail("number of lines", lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] != expected[i]) Fail("line text", i);
    return 0;
}
