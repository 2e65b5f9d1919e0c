// Windows-1252, the program's text encoding, and its conversions to and from
// UTF-8 (source literals, the terminal, the platform's messages) and single
// Unicode code points. Pure computation.
#pragma once

#include <string>
#include <string_view>

// A UTF-8 text in Windows-1252; characters it cannot hold become '?', bytes
// that are no UTF-8 are taken as Windows-1252 already.
std::string Win1252(std::string_view utf8);
std::string Utf8From1252(std::string_view text);

// The code point of a Windows-1252 byte; the five unassigned bytes stand for
// the control characters of the same number, as Windows maps them.
char32_t UnicodeOf1252(unsigned char byte);
// The Windows-1252 code of a code point; '?' and false when there is none.
bool ToWin1252Char(char32_t unicode, char& code);

// Whether the bytes are valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);
