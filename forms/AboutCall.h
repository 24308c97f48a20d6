#pragma once
// The program's about box, shown by the about library at start-up and from Help > About.
class QWidget;

// Loads the about library from the program's folder at the first call and shows the box with
// the program's title, version, the owner's window icon and the year text; returns when the
// user closes it. False when the library or its routine cannot be found: the caller goes on
// without the box.
bool AboutShow(QWidget *pOwnr);

// The path, without its suffix, of one of the program's own shared libraries: beside the program,
// or in <prefix>/lib when installed. Never wherever the loader would search.
class QString;
QString ApplLibFile(const char *pBase);
