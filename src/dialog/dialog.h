// The modal input dialog and the three ways of asking: a text, one
// character, a number. The dialog itself is the platform's (Platform::AskText).
#pragma once

#include <string>

#include "maths/maths.h"

// Creates the dialog (once, right after the main window).
void CreateInputDialog();
// Places the dialog over the main window: centred, unless it would cover a
// text on the screen (the kernel's TextExtent); then below the texts, or as
// low as the screen allows, centred across. Each showing does it; a change
// of the screen calls it again.
void PlaceInputDialog();

// "Abbruch" or Esc end the program; any other close returns the edit text.
void InputString(const std::string& prompt, std::string& answer);
void InputChar(const std::string& prompt, char& ch);  // empty answer: ch kept
void InputReal(const std::string& prompt, std::string& answerText, Real& value);
