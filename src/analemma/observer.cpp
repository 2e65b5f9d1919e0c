/*
 * Holds the one observer state that the program shares.
 */
#include "analemma/observer.h"

ObserverState Observer;

// Latitude returns to 35; nothing is redrawn here.
void ResetObserver() { Observer = ObserverState{}; }
