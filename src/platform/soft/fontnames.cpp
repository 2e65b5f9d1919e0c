/*
 * Reduces a font name to a trimmed, lower-case form and compares it whole, so "Arial Bold" is
 * Other; the family then selects a fixed Liberation name.
 */
#include "platform/soft/fontnames.h"

#include <cctype>

namespace Soft {

FontFamily FontFamilyOf(const std::string& name) {
    // The casts keep bytes above 127 from reaching isspace as negative numbers, which it does not
    // allow. A name of blanks ends with from == to and becomes Other.
    std::size_t from = 0, to = name.size();
    while (from < to && std::isspace(static_cast<unsigned char>(name[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(name[to - 1]))) --to;
    std::string n;
    for (std::size_t i = from; i < to; ++i)
        n += char(std::tolower(static_cast<unsigned char>(name[i])));
    if (n == "courier" || n == "courier new") return FontFamily::Monospaced;
    if (n == "ms sans serif" || n == "system" || n == "arial" || n == "helvetica")
        return FontFamily::SansSerif;
    if (n == "times new roman" || n == "times") return FontFamily::Serif;
    return FontFamily::Other;
}

const char* LiberationName(FontFamily family) {
    switch (family) {
        case FontFamily::Monospaced: return "Liberation Mono";
        case FontFamily::SansSerif: return "Liberation Sans";
        case FontFamily::Serif: return "Liberation Serif";
        case FontFamily::Other: break;
    }
    return "";
}

}  // namespace Soft
