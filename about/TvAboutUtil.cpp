/*
 * Sends message boxes and links to two file-wide hooks when these are set, otherwise to Qt. Each
 * set call replaces both hooks, and an empty one brings Qt's behaviour back. The other helpers
 * keep no state; dialog units become pixels through one rounding division.
 */
#include "about/TvAboutUtil.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMessageBox>
#include <QRect>
#include <QThread>
#include <QUrl>

#include <cstring>
#include <dlfcn.h>

static TvMsgHook s_hMsg;
static TvOpenHook s_hOpen;

void TvAboutHookSet(TvMsgHook hMsg, TvOpenHook hOpen)
{
    s_hMsg = std::move(hMsg);
    s_hOpen = std::move(hOpen);
}

void TvMsgBox(QWidget *pPrnt, const QString &sText, const QString &sCptn, bool bWarn)
{
    if (s_hMsg) {
        s_hMsg(sText, sCptn);
        return;
    }
    QMessageBox box(bWarn ? QMessageBox::Warning : QMessageBox::NoIcon, sCptn, sText, QMessageBox::Ok, pPrnt);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool TvOpenUrl(const QUrl &url)
{
    if (s_hOpen)
        return s_hOpen(url);
    return QDesktopServices::openUrl(url);
}

int TvMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The 64-bit product cannot overflow, and moving the sign into p keeps d / 2 a positive half:
    // 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 gives -11.
    long long p = (long long)a * b, d = c;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    // Halves round away from zero.
    return int(p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d));
}

QRect TvDluRect(const QFont &fnt, int x, int y, int w, int h)
{
    // The dialog base units as the classic dialog manager derives them from the dialog font.
    const QFontMetrics fm(fnt);
    // 52 letters over 26 is twice the average width; + 1 before halving rounds it: 390 pixels give
    // 15, then 8.
    const int nBaseX = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int nBaseY = fm.height();
    return QRect(TvMulDiv(x, nBaseX, 4), TvMulDiv(y, nBaseY, 8), TvMulDiv(w, nBaseX, 4), TvMulDiv(h, nBaseY, 8));
}

bool TvFlagByte(const int32_t &nFlag)
{
    unsigned char b;
    // On a little-endian machine 0x100 therefore counts as false.
    std::memcpy(&b, &nFlag, 1);
    return b != 0;
}

QString TvText(const char *p) { return p ? QString::fromUtf8(p) : QString(); }

bool TvCanShow()
{
    // Widgets need a QApplication and its thread; without them no dialog can be made.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void *TvSelfModule()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&TvSelfModule), &info) || !info.dli_fname)
        return nullptr;
    // RTLD_NOLOAD loads nothing new but still adds a reference.
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}
