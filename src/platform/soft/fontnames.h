// The program's font names onto the three families every platform ships
// (Liberation Mono, Sans and Serif). Plain C++.
#pragma once

#include <string>

namespace Soft {

enum class FontFamily { Monospaced, SansSerif, Serif, Other };

// "Courier" and "Courier New" are monospaced; "System", "MS Sans Serif",
// "Arial" and "Helvetica" sans serif; "Times" and "Times New Roman" serif;
// any letter case, blanks around the name ignored. Any other name is Other
// (a platform looks it up as it is, or takes the sans serif).
FontFamily FontFamilyOf(const std::string& name);

// The family's Liberation font ("Liberation Mono", ...); empty for Other.
const char* LiberationName(FontFamily family);

}  // namespace Soft
