// Asking through the input dialog: a text, one character, a number. The
// dialog itself is the platform's (Platform::AskText).

#include <algorithm>

#include "dialog/dialog.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "text/parsereal.h"
#include "window/window.h"

namespace {

constexpr char BellCharacter = 7;
// The German captions (Language 1), or the English ones.
constexpr int32_t GermanLanguage = 1;

}  // namespace

void CreateInputDialog() { Platform::PrepareAskText(); }

void InputString(const std::string& prompt, std::string& answer) {
    const std::string title = Gfx.Language == GermanLanguage ? "Eingabe" : "Input";
    FlushScreen();
    if (!Platform::AskText(prompt, Gfx.DialogHint, title, answer)) EndProgram();
}

void InputChar(const std::string& prompt, char& ch) {
    std::string answer(1, ch);
    InputString(prompt, answer);
    if (!answer.empty()) ch = answer.back();
}

void InputReal(const std::string& prompt, std::string& answerText, Real& value) {
    for (;;) {
        InputString(prompt, answerText);
        std::string number = answerText;
        std::replace(number.begin(), number.end(), ',', '.');
        int32_t errorPos = 0;
        ParseReal(number, value, errorPos);
        if (errorPos == 0) return;
        WriteText(std::string(1, BellCharacter));
        Platform::Beep();
    }
}
