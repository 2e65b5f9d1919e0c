// Every text of the table is used by the program: each key of texts.h is
// named somewhere in the program's sources (the desktop's and the page's)
// outside the table itself. A text that nothing shows any more goes, with
// its key, instead of waiting in the table for a translator.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "texts/texts.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The names of TextKey's values, in their order, as texts.h declares them.
std::vector<std::string> KeyNames(const std::string& header) {
    std::vector<std::string> names;
    const std::size_t start = header.find("enum class TextKey");
    if (start == std::string::npos) return names;
    const std::size_t open = header.find('{', start);
    const std::size_t close = header.find('}', open);
    std::istringstream body(header.substr(open + 1, close - open - 1));
    for (std::string line; std::getline(body, line);) {
        line = line.substr(0, line.find("//"));
        std::size_t i = 0;
        while (i < line.size() && !IsNameChar(line[i])) ++i;
        std::size_t end = i;
        while (end < line.size() && IsNameChar(line[end])) ++end;
        if (end > i && line.substr(i, end - i) != "Count") names.push_back(line.substr(i, end - i));
    }
    return names;
}

// Whether the text names TextKey::name as a whole word.
bool Names(const std::string& text, const std::string& name) {
    const std::string key = "TextKey::" + name;
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t after = at + key.size();
        if (after == text.size() || !IsNameChar(text[after])) return true;
    }
    return false;
}

TEST(TextTable, EveryKeyIsUsedByTheProgram) {
    const fs::path source = TEST_SOURCE_DIR;
    const fs::path texts = source / "src" / "texts";
    const std::vector<std::string> names = KeyNames(ReadFile(texts / "texts.h"));
    ASSERT_EQ(int(names.size()), TextCount) << "texts.h's keys were not all read";

    std::vector<std::string> sources;
    for (const fs::path& folder : {source / "src", source / "web"})
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h"))
                continue;
            if (path == texts / "table.cpp" || path == texts / "texts.h") continue;
            sources.push_back(ReadFile(path));
        }
    ASSERT_FALSE(sources.empty());

    for (const std::string& name : names) {
        bool used = false;
        for (const std::string& text : sources) used = used || Names(text, name);
        EXPECT_TRUE(used) << "the text " << name << " is used nowhere in src/ or web/";
    }
}

}  // namespace
