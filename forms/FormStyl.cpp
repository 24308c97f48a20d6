// The colour presets shared by controls of the same role.
#include "forms/FormUtil.h"

#include "forms/CtrlKit.h"

#include <QColor>
#include <QWidget>

// The lowest byte is red and the third is blue, the reverse of the usual RRGGBB: 0x004080 gives
// red 128, green 64, blue 0. The top byte is ignored.
QColor WinColr(uint32_t nBgr)
{
    return QColor(int(nBgr & 0xFF), int((nBgr >> 8) & 0xFF), int((nBgr >> 16) & 0xFF));
}

namespace {
// Colour values of the presets.
constexpr uint32_t ColrLtYl = 0xE0FFFF, ColrBlue = 0xFF0000, ColrDkGr = 0x004000, ColrGren = 0x008000,
                   ColrWhit = 0xFFFFFF, ColrBlck = 0x000000, ColrRed = 0x0000FF, ColrYelw = 0x00FFFF,
                   ColrBrGr = 0x00FF00, ColrBrwn = 0x004080, ColrPlGr = 0xC0FFC0, ColrLtGr = 0x80FF80,
                   ColrPlRd = 0xC0C0FF, ColrDkRd = 0x0000C0;

// Locked: the control shows its value but takes no entry. Only controls that know the property.
void LockSet(QWidget *p, bool bLock)
{
    // Without this check, setProperty would attach a dynamic property of that name to a control
    // that declares none.
    if (p->metaObject()->indexOfProperty("readOnly") >= 0)
        p->setProperty("readOnly", bLock);
}

// Not symmetrical: setting adds both tab and click focus, while clearing removes only the tab bit,
// so a control that took focus on a click still does.
void TabStopSet(QWidget *p, bool bStop)
{
    Qt::FocusPolicy f = p->focusPolicy();
    if (bStop)
        p->setFocusPolicy(Qt::FocusPolicy(f | Qt::TabFocus | Qt::ClickFocus));
    else
        p->setFocusPolicy(Qt::FocusPolicy(f & ~Qt::TabFocus));
}
} // namespace

// The font weight stays as it was, since only the two colours are set.
void StylStat(QWidget *p, bool bFail)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(bFail ? ColrPlRd : ColrLtGr));
    CtrlFore(p, WinColr(bFail ? ColrDkRd : ColrBlue));
}

void StylNote(QWidget *p, bool bBold)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrLtYl));
    CtrlFore(p, WinColr(ColrBlue));
    CtrlBold(p, bBold);
}

// The unnamed flag has no effect; the text is bold either way.
void StylLabl(QWidget *p, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrLtYl));
    CtrlFore(p, WinColr(ColrDkGr));
    CtrlBold(p, true);
}

void StylSlct(QWidget *p, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrWhit));
    CtrlFore(p, WinColr(ColrGren));
    CtrlBold(p, true);
}

void StylRdon(QWidget *p, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrWhit));
    CtrlFore(p, WinColr(ColrBlck));
    LockSet(p, true);
    TabStopSet(p, false);
}

// Sets colours only: a control that StylRdon or StylDspl locked stays locked and keeps its tab
// setting.
void StylEdit(QWidget *p, bool bChsr, bool)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrWhit));
    CtrlFore(p, WinColr(bChsr ? ColrRed : ColrBlue));
}

void StylIdnt(QWidget *p, bool bTag, int32_t nCtrlOpts, int32_t nAlrm)
{
    if (!p)
        return;
    if (bTag) {
        // Bit 15 of the control options: the meter is enabled.
        const uint32_t nBack = (nCtrlOpts & 0x8000) == 0 ? ColrBlck : nAlrm != 0 ? ColrRed : ColrGren;
        // With 0x8000 set, nAlrm 0 gives green and nAlrm 2 gives red; with that bit clear the back
        // is black whatever nAlrm holds.
        CtrlBack(p, WinColr(nBack));
        CtrlFore(p, WinColr(ColrWhit));
    } else {
        CtrlBack(p, WinColr(ColrLtYl));
        CtrlFore(p, WinColr(ColrBrwn));
    }
    CtrlBold(p, true);
}

// An alarm turns the background red when live, but the text red otherwise.
void StylDspl(QWidget *p, bool bLive, bool bAlrm)
{
    if (!p)
        return;
    if (bLive) {
        CtrlBack(p, WinColr(bAlrm ? ColrRed : ColrBlck));
        CtrlFore(p, WinColr(ColrYelw));
    } else {
        CtrlBack(p, WinColr(ColrBlck));
        CtrlFore(p, WinColr(bAlrm ? ColrRed : ColrBrGr));
    }
    CtrlBold(p, true);
    LockSet(p, true);
    // Both forms are locked, yet the live one can still be reached with Tab.
    TabStopSet(p, bLive);
}

void StylIndc(QWidget *p)
{
    if (!p)
        return;
    CtrlBack(p, WinColr(ColrBlck));
    CtrlFore(p, WinColr(ColrPlGr));
    CtrlBold(p, true);
    LockSet(p, true);
    TabStopSet(p, false);
}
