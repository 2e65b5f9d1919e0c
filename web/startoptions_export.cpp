// What the page's address switches on at every start (?parts=1, ?months=1),
// said by page.js before main() runs. Exported from the WebAssembly program
// by the build's list of exported functions.

#include "analemma/program.h"

extern "C" {

// Non-zero: every start with the equation of time's parts on ("k").
void AnalemmaStartWithParts(int on) { StartWith.Parts = on != 0; }

// Non-zero: every start with the months on the figure of eight ("m").
void AnalemmaStartWithMonths(int on) { StartWith.Months = on != 0; }

// Non-zero: the key help names the page's way to end the program.
void AnalemmaStartInPage(int on) { StartWith.InPage = on != 0; }

}  // extern "C"
