#include "texts/encoding.h"

#include <cstdio>

namespace {

// Unicode of the bytes 0x80..0x9F; the five unassigned bytes stand for the
// control characters of the same number, as Windows maps them.
constexpr char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

}  // namespace

char32_t UnicodeOf1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return High1252[byte - 0x80];
    return byte;
}

bool ToWin1252Char(char32_t u, char& code) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        code = char(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (High1252[i] == u) {
            code = char(0x80 + i);
            return true;
        }
    }
    code = '?';
    return false;
}

std::string Win1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = utf8[i];
        int length = 0;
        char32_t u = 0;
        if (b < 0x80) { length = 1; u = b; }
        else if ((b & 0xE0) == 0xC0) { length = 2; u = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { length = 3; u = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { length = 4; u = b & 0x07; }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char c = utf8[i + k];
            if ((c & 0xC0) != 0x80) valid = false;
            else u = (u << 6) | (c & 0x3F);
        }
        if (!valid) {
            // Not UTF-8: the byte is taken as Windows-1252 already.
            out.push_back(char(b));
            ++i;
            continue;
        }
        char code;
        ToWin1252Char(u, code);
        out.push_back(code);
        i += std::size_t(length);
    }
    return out;
}

std::string Utf8From1252(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) AppendUtf8(out, UnicodeOf1252(static_cast<unsigned char>(c)));
    return out;
}

bool IsValidUtf8(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = text[i];
        std::size_t length = 0;
        char32_t u = 0;
        if (b < 0x80) { length = 1; u = b; }
        else if ((b & 0xE0) == 0xC0) { length = 2; u = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { length = 3; u = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { length = 4; u = b & 0x07; }
        else return false;
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char c = text[i + k];
            if ((c & 0xC0) != 0x80) return false;
            u = (u << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are no UTF-8.
        static constexpr char32_t Least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (u < Least[length] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}
