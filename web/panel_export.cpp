// Where the orbit's panel has its sliders, for the page: a finger put down
// on one drags it (as the mouse does) instead of tapping a step. Exported
// from the WebAssembly program by the build's list of exported functions.

#include "analemma/orbitpanel.h"

extern "C" {

// The slider (0..3) whose rows hold the program's pixel (x, y), or -1 (also
// while the panel is not shown). Reads the program's state only: callable
// while the program waits.
int AnalemmaSliderAt(int x, int y) { return SliderAt(x, y); }

}  // extern "C"
