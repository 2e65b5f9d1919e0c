#include "texts/texts.h"

#include <array>

#include "texts/encoding.h"

TextsState Texts;

void ResetTexts() { Texts = TextsState{}; }

namespace {

using Column = std::array<std::string, TextCount>;

// Each language's texts in Windows-1252, converted from the table once.
const std::array<Column, LanguageCount>& Columns() {
    static const std::array<Column, LanguageCount> columns = [] {
        std::array<Column, LanguageCount> c;
        for (const TextEntry& entry : TextTable) {
            const int key = int(entry.Key);
            if (key < 0 || key >= TextCount) continue;
            for (int l = 0; l < LanguageCount; ++l)
                if (entry.Texts[l]) c[l][key] = Win1252(entry.Texts[l]);
        }
        return c;
    }();
    return columns;
}

}  // namespace

const std::string& TextIn(Language language, TextKey key) {
    return Columns()[int(language)][int(key)];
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
