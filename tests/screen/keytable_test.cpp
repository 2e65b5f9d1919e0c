// The key table is the only place a key is named: the key help's rows, the
// speed hint, the panel's hints and the page's touch buttons are read
// against it, and no text of the table names a key itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analemma/keys.h"
#include "analemma/program.h"
#include "analemma/screen.h"
#include "texts/encoding.h"
#include "texts/texts.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> QuotedNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t open = text.find('"'); open != std::string::npos;) {
        const std::size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        names.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('"', close + 1);
    }
    return names;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LanguageScope {
    explicit LanguageScope(Language l) : saved(Texts.Current) { Texts.Current = l; }
    ~LanguageScope() { Texts.Current = saved; }
    Language saved;
};

struct PageScope {
    explicit PageScope(bool inPage) : saved(StartWith.InPage) { StartWith.InPage = inPage; }
    ~PageScope() { StartWith.InPage = saved; }
    bool saved;
};

// Every row names exactly the keys the table puts there, in its order, and
// in every language with the names in the same column as in German; no row
// of another language ends in a comma that runs on into the next.
TEST(KeyTable, TheKeyHelpNamesTheTablesKeysInItsRows) {
    for (const bool inPage : {false, true}) {
        const PageScope page(inPage);
        std::set<int> shown;
        for (int k = 0; k < KeyHelpRows; ++k) {
            std::vector<std::string> expected;
            for (const KeyEntry& key : KeyTable()) {
                if (key.HelpRow != k || (inPage && (key.Flags & DesktopHelpOnly))) continue;
                std::string name = QuotedKeyName(key);
                expected.push_back(name.substr(1, name.size() - 2));
                shown.insert(key.Code);
            }
            std::string german;
            for (int l = 0; l < LanguageCount; ++l) {
                const LanguageScope language{Language(l)};
                std::vector<std::string> names;
                std::string row = KeyHelpRow(k);
                for (const KeyEntry& key : KeyTable())
                    if (key.HelpRow == k && !(inPage && (key.Flags & DesktopHelpOnly)))
                        names.push_back(QuotedKeyName(key).substr(1, QuotedKeyName(key).size() - 2));
                EXPECT_EQ(QuotedNames(row), names) << "row " << k << ", " << LanguageCodes[l];
                if (l == 0) {
                    german = row;
                    EXPECT_EQ(names, expected);
                    continue;  // the German rows are as they have always been
                }
                if (!names.empty() || k == KeyHelpOtherKeysRow) {
                    EXPECT_EQ(row.find(':'), german.find(':')) << "row " << k << ", " << LanguageCodes[l];
                }
                if (!row.empty()) {
                    EXPECT_NE(row.back(), ',') << "row " << k << ", " << LanguageCodes[l];
                }
            }
        }
        // Every key with a row of its own is shown there.
        for (const KeyEntry& key : KeyTable())
            if (key.HelpRow >= 0 && !(inPage && (key.Flags & DesktopHelpOnly))) {
                EXPECT_EQ(shown.count(key.Code), 1u) << key.Code;
            }
    }
    // The speed hint names the two speed keys, the panel's hints its keys.
    EXPECT_EQ(QuotedNames(SpeedHintText()), (std::vector<std::string>{"<-", "->"}));
}

// The texts say what a key does; only the table says which key it is.
TEST(KeyTable, NoTextOfTheTableNamesAKeyItself) {
    std::vector<TextKey> texts = {TextKey::KeyHelpContinue, TextKey::KeyHelpOtherKeys,
                                  TextKey::SpeedHint,       TextKey::PanelTitle,
                                  TextKey::PanelKeys,       TextKey::PanelLargeKeys};
    for (const KeyEntry& key : KeyTable())
        for (const TextKey t : {key.Help, key.HelpInPage, key.Touch, key.NameText})
            if (t != NoText) texts.push_back(t);
    for (const TextKey t : texts)
        for (int l = 0; l < LanguageCount; ++l)
            EXPECT_EQ(TextIn(Language(l), t).find('"'), std::string::npos)
                << int(t) << ", " << LanguageCodes[l] << ": " << TextIn(Language(l), t);
}

// The page's buttons are the table's entries with a button, in its order,
// with their texts; the page's own files name no key for a button.
TEST(KeyTable, TheTouchButtonsAreTheTablesAndThePageNamesNone) {
    for (int l = 0; l < LanguageCount; ++l) {
        const std::string json = TouchButtonsJson(Language(l));
        std::vector<std::string> expected;
        for (const KeyEntry& key : KeyTable())
            if (key.Touch != NoText)
                expected.push_back("\"code\": " + std::to_string(key.Code) + ", \"text\": \"" +
                                   Utf8From1252(TextIn(Language(l), key.Touch)) + "\"");
        std::vector<std::string> got;
        const std::regex entry(R"re(\{"key": "(\\.|[^"\\])*", ("code": \d+, "text": "[^"]*")\})re");
        for (auto it = std::sregex_iterator(json.begin(), json.end(), entry); it != std::sregex_iterator(); ++it)
            got.push_back((*it)[2]);
        EXPECT_EQ(got, expected) << json;
    }
    const std::string english = TouchButtonsJson(Language::English);
    for (const char* key : {"{\"key\": \" \"", "{\"key\": \"ArrowLeft\", \"code\": 13",
                            "{\"key\": \"Escape\", \"code\": 27", "{\"key\": \"o\", \"code\": 111"})
        EXPECT_NE(english.find(key), std::string::npos) << key;
    const fs::path page = fs::path(TEST_SOURCE_DIR) / "web" / "page";
    for (const char* file : {"index.html", "page.js"}) {
        const std::string text = ReadFile(page / file);
        ASSERT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find("data-key=\""), std::string::npos) << file << " names a button's key";
    }
}

// A prepared key list names keys by characters; it never carries the keys
// that save, start anew or end the program.
TEST(KeyTable, PreparedKeysByTheirCharacters) {
    const struct {
        char c;
        int code;
        bool prepared;
    } cases[] = {
        {'a', 'a', true}, {'e', 'e', true}, {' ', ' ', true}, {'<', 13, true},
        {'>', 14, true},  {'o', 'o', true}, {'+', '+', true}, {'*', '*', true},
        {'0', '0', true}, {'p', 'p', true}, {'s', 's', false}, {'x', -1, false},
        {'A', -1, false}, {'\x1b', -1, false}, {'\x03', -1, false}, {'\0', -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyCodeOfCharacter(c.c), c.code) << int(c.c);
        if (c.code >= 0) {
            EXPECT_EQ(KeyMayBePrepared(c.code), c.prepared) << c.c;
        }
    }
    EXPECT_FALSE(KeyMayBePrepared(27)) << "Esc";
    EXPECT_FALSE(KeyMayBePrepared(3)) << "Ctrl+C";
    EXPECT_FALSE(KeyMayBePrepared('x'));
}

// One entry a code (the panel's codes are keys of no command while it is
// closed) and one a character; a panel key is found only with the panel.
TEST(KeyTable, EachCodeAndCharacterOnce) {
    std::set<int> codes;
    std::set<char> characters;
    for (const KeyEntry& key : KeyTable()) {
        EXPECT_TRUE(codes.insert(key.Code).second) << key.Code;
        if (key.Character) {
            EXPECT_TRUE(characters.insert(key.Character).second) << key.Character;
        }
        EXPECT_EQ(KeyOf(key.Code, true), &key);
        EXPECT_EQ(KeyOf(key.Code, false), (key.Flags & PanelOnly) ? nullptr : &key) << key.Code;
        EXPECT_EQ(&KeyFor(key.Command), &key);
    }
    EXPECT_EQ(KeyOf('x', true), nullptr);
}

// The rows made from the table are the texts the key help has always had
// (the German desktop's are in screen_test.cpp), but for the "o" beside "s"
// and the "u" beside "m".
TEST(KeyTable, TheRowsAreTheTextsTheyHaveBeen) {
    const char* const english[KeyHelpRows] = {
        "other keys: next step",
        "     \"Esc\": new answers, \"Ctrl+C\": quit the program",
        "",
        "       \"s\": save the picture, \"o\": orbit",
        "       \"m\": months on/off, \"u\": sunrise/sunset on/off",
        "       \"v\": the Sun 30 days earlier on/off",
        "       \"k\": parts on/off",
        "       \"z\": equation-of-time curve on/off",
        "       \"t\": true-solar-day curve on/off",
        "       \"h\": sky on/off",
        "       \"d\": dots on the curves on/off",
        "       \"a\": analemma on/off",
        "       \"e\": single steps on/off",
        "  press a key to go on:",
    };
    {
        const LanguageScope language{Language::English};
        for (int k = 0; k < KeyHelpRows; ++k) EXPECT_EQ(KeyHelpRow(k), english[k]) << k;
        EXPECT_EQ(SpeedHintText(), " \"<-\"/\"->\": slower/faster");
        const PageScope page(true);
        EXPECT_EQ(KeyHelpRow(1), "     \"Esc\": new answers, in a question: quit");
    }
    const LanguageScope language{Language::German};
    const PageScope page(true);
    EXPECT_EQ(KeyHelpRow(1), "     \"Esc\": neue Eingabe, in einer Frage: Programmende");
}

}  // namespace
