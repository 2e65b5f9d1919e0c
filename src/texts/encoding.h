// Windows-1252, the encoding of every text the program draws, and its
// conversion to and from UTF-8 (source literals, the terminal).
#pragma once

#include <string>
#include <string_view>

// A UTF-8 text in Windows-1252; a character it cannot hold becomes '?', a
// byte that is not UTF-8 is taken as Windows-1252 already.
std::string Win1252(std::string_view utf8);
std::string Utf8From1252(std::string_view text);

// The Unicode character of a Windows-1252 byte.
char32_t UnicodeOf1252(unsigned char byte);
// The Windows-1252 byte of a Unicode character; false (and '?') when the
// encoding has none.
bool ToWin1252Char(char32_t unicode, char& code);

// Whether the bytes are valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 text as a JSON string: in quotes, its quotes,
// backslashes and control characters escaped.
void AppendJsonString(std::string& out, std::string_view utf8);
