// The modal input dialog and the three ways of asking: a text, one
// character, a number. The dialog itself is the platform's (Platform::AskText).
#pragma once

#include <string>

#include "maths/maths.h"

// Creates the dialog (once, right after the main window).
void CreateInputDialog();

// "Abbruch" or Esc end the program; any other close returns the edit text.
void InputString(const std::string& prompt, std::string& answer);
void InputChar(const std::string& prompt, char& ch);  // empty answer: ch kept
void InputReal(const std::string& prompt, std::string& answerText, Real& value);
