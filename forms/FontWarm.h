#pragma once
// The font configuration, read on a thread of its own while the main window draws its first frame.
// That frame shows no text (its menus are hidden until the about box has been shown), so nothing
// before it needs the configuration, and reading it earlier beside the rest of start-up slows
// that down as much as it saves; the about box and the menus measure text right after it.

// Starts reading it (the main window, once shown); does nothing where the font configuration
// library is not in use.
void FontWarmStart();
// Waits until it has been read: before anything measures text, and before the program ends.
void FontWarmWait();

// The image plugins, loaded on a thread of their own while the main window draws its first frame:
// the first icon the program makes (the main window's) looks through every image plugin and loads
// each. Begun earlier, beside the rest of start-up, it only competed with that start-up: the
// window came up no sooner for it.
void ImgWarmStart();
// Waits until they have been loaded: before the first icon, and before the program ends.
void ImgWarmWait();
