// Windows-1252 text to Qt's strings and back.

#include <QString>

#include <string>
#include <string_view>

#include "platform/qt/qtplatform.h"
#include "text/text1252.h"

QString QStringFrom1252(std::string_view text) {
    // Each Windows-1252 byte becomes exactly one QChar, so the length is known beforehand and the
    // loop fills every uninitialised place.
    QString out(qsizetype(text.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::size_t i = 0; i < text.size(); ++i)
        d[i] = QChar(char16_t(UnicodeOf1252(static_cast<unsigned char>(text[i]))));
    return out;
}

std::string Win1252FromQString(const QString& text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    // Going by whole code points makes a surrogate pair one character, so it yields one byte, not
    // two.
    for (const char32_t u : text.toUcs4()) {
        char code;
        ToWin1252Char(u, code);
        out.push_back(code);
    }
    return out;
}
