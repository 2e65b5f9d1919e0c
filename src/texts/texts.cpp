#include "texts/texts.h"

#include <array>

#include "texts/encoding.h"

TextsState Texts;

void ResetTexts() { Texts = TextsState{}; }

namespace {

// A language's texts in Windows-1252, each converted from the table the first
// time it is asked for: a start needs a few dozen of the table's texts, and
// the page's program (its exceptions through JavaScript) took some
// milliseconds for the whole table at once.
struct Column {
    std::array<std::string, TextCount> Texts;
    std::array<bool, TextCount> Converted{};
};

}  // namespace

const std::string& TextIn(Language language, TextKey key) {
    static std::array<Column, LanguageCount> columns;
    const int l = int(language), k = int(key);
    Column& column = columns[l];
    if (!column.Converted[k]) {
        // The table's rows are in the order of the keys.
        const char* text = TextTable[k].Texts[l];
        if (text) column.Texts[k] = Win1252(text);
        column.Converted[k] = true;
    }
    return column.Texts[k];
}

const std::string& Text(TextKey key) { return TextIn(Texts.Current, key); }

std::string TextUtf8(TextKey key) { return Utf8From1252(Text(key)); }

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = std::size_t(text[i + 1] - '1');
            if (n < values.size()) {
                out += values.begin()[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

uint8_t KernelLanguageCode(Language language) { return uint8_t(int(language) + 1); }

Language LanguageOfKernelCode(uint8_t code) {
    if (code >= 1 && code <= LanguageCount) return Language(code - 1);
    return Language::English;
}
