// Asking through the input dialog: a text, one character, a number. The
// dialog itself is the platform's (Platform::AskText); it keeps clear of the
// texts on the screen.

#include <algorithm>

#include "dialog/dialog.h"
#include "graphics/graphics.h"
#include "platform/platform.h"
#include "text/parsereal.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// The dialog's buttons in the kernel's language; its caption in it, returned.
std::string SpeakKernelLanguage() {
    const Language language = LanguageOfKernelCode(Gfx.Language);
    Platform::SetAskTextButtons({TextIn(language, TextKey::DialogOK),
                                 TextIn(language, TextKey::DialogCancel),
                                 TextIn(language, TextKey::DialogCancelHint)});
    return TextIn(language, TextKey::DialogCaption);
}

}  // namespace

void CreateInputDialog() {
    SpeakKernelLanguage();
    Platform::PrepareAskText();
}

void PlaceInputDialog() {
    const PixelBox& t = Gfx.TextExtent;
    Platform::KeepDialogsClearOf(t.Left, t.Top, t.Right, t.Bottom);
}

void InputString(const std::string& prompt, std::string& answer) {
    // The caption and the buttons speak the kernel's language.
    const std::string title = SpeakKernelLanguage();
    PlaceInputDialog();
    FlushScreen();
    if (!Platform::AskText(prompt, Gfx.DialogHint, title, answer)) EndProgram();
}

void InputChar(const std::string& prompt, char& ch) {
    std::string answer(1, ch);
    InputString(prompt, answer);
    if (!answer.empty()) ch = answer.back();
}

void InputReal(const std::string& prompt, std::string& answerText, Real& value) {
    std::string note;
    for (;;) {
        // A refused answer's note stands in the dialog until the next answer.
        Platform::SetAskTextNote(note);
        InputString(prompt, answerText);
        Platform::SetAskTextNote({});
        std::string number = answerText;
        std::replace(number.begin(), number.end(), ',', '.');
        // Blanks after the number are ignored as those before it are (the
        // reader skips those); the positions of the rest stay as typed.
        number.erase(number.find_last_not_of(' ') + 1);
        int32_t errorPos = 0;
        ParseReal(number, value, errorPos);
        if (errorPos == 0) return;
        // The bell, and a note in the dialog: nothing is drawn on the screen
        // behind it, where it would stay.
        Platform::Beep();
        note = TextIn(LanguageOfKernelCode(Gfx.Language), TextKey::DialogNumberNote);
    }
}
