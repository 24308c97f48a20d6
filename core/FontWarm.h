#pragma once
// The font configuration, read on a thread of its own while the program starts: it is the largest
// single cost before the first paint, and nothing needs it until the first window measures text.

// Starts reading it (the program's main, before anything else); does nothing where the font
// configuration library is not in use.
void FontWarmStart();
// Waits until it has been read: before the first window, and before the program ends.
void FontWarmWait();
