#pragma once
// Helpers shared by the library's dialogs, and the seams through which tests answer its message
// boxes and see the links it would open.
#include "about/TvAbout.h"

#include <QString>
#include <functional>

class QFont;
class QRect;
class QUrl;
class QWidget;

// While a hook is set it stands in for the message box or the desktop's URL handler.
using TvMsgHook = std::function<void(const QString &sText, const QString &sCptn)>;
using TvOpenHook = std::function<bool(const QUrl &url)>;
TVABOUT_EXPORT void TvAboutHookSet(TvMsgHook hMsg, TvOpenHook hOpen);

// A message box with an OK button only; bWarn adds the exclamation icon.
void TvMsgBox(QWidget *pPrnt, const QString &sText, const QString &sCptn, bool bWarn);
bool TvOpenUrl(const QUrl &url);

// a * b / c rounded to the nearest integer, -1 when c is 0.
int TvMulDiv(int a, int b, int c);
// A rectangle given in dialog units of a dialog whose font is fnt, in pixels.
QRect TvDluRect(const QFont &fnt, int x, int y, int w, int h);
// The flag fields count by their first byte in memory only.
bool TvFlagByte(const int32_t &nFlag);
// A caller's text; null is empty.
QString TvText(const char *p);
// Whether a dialog can be shown on this thread at all.
bool TvCanShow();
// A handle of this library as dlopen gives it (release with dlclose), or null.
void *TvSelfModule();
