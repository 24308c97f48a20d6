// The program-wide state's routines: busy level, menu locks, locale facts and small texts.
#include "model/ApplGlob.h"

#include "model/ApplNtfy.h"
#include "platform/LoclFacts.h"
#include "platform/LumoUtl.h"
#include "platform/MsgBox.h"

#include <QCursor>
#include <QGuiApplication>

void BusyShow()
{
    // The override cursor is a stack in Qt; keep exactly one entry while busy.
    const bool bShown = QGuiApplication::overrideCursor() != nullptr;
    // A cursor already shown is not stacked again, while level 0 removes every override cursor,
    // whoever set it.
    if (BusyCnt != 0 && !bShown)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (BusyCnt == 0)
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

void BusyIncr()
{
    ++BusyCnt;
    BusyShow();
}

// Must pair with BusyIncr: one call too many takes the level from 0 to -1, which shows the wait
// cursor.
void BusyDecr()
{
    --BusyCnt;
    BusyShow();
}

void BusySave(int32_t &nSaved)
{
    nSaved = BusyCnt;
    BusyCnt = 0;
    BusyShow();
}

// Overwrites the level instead of adding to it, so changes made since BusySave are lost.
void BusyRstr(int32_t nSaved)
{
    BusyCnt = nSaved;
    BusyShow();
}

// The level drops to 0 while the box is open, so the user gets a normal cursor to answer with.
int BusyMsgBox(const QString &sPrompt, int nButtons, const QString &sTitle)
{
    int32_t nSaved;
    BusySave(nSaved);
    const int nAnsw = MsgBox(sPrompt, nButtons, sTitle);
    BusyRstr(nSaved);
    return nAnsw;
}

// Locks are counted, so an item is free again only after as many releases as locks. A release at 0
// stays at 0, and the signal goes out even when the item's state is unchanged.
static void MenuLockOne(int nItem, int16_t nDelta)
{
    int v = MenuLockCntr[nItem] + nDelta;
    MenuLockCntr[nItem] = int16_t(v <= 0 ? 0 : v);
    emit ApplNtfy()->MenuLockChng(nItem, MenuLockCntr[nItem] == 0);
}

void MenuLockNewP(int16_t nDelta) { MenuLockOne(MenuLockNewPItem, nDelta); }
void MenuLockLoad(int16_t nDelta) { MenuLockOne(MenuLockLoadItem, nDelta); }
void MenuLockRset(int16_t nDelta) { MenuLockOne(MenuLockRsetItem, nDelta); }
void MenuLockUpld(int16_t nDelta) { MenuLockOne(MenuLockUpldItem, nDelta); }
void MenuLockMdlT(int16_t nDelta) { MenuLockOne(MenuLockMdlTItem, nDelta); }

void MenuLock(int16_t nDelta)
{
    MenuLockNewP(nDelta);
    MenuLockLoad(nDelta);
    MenuLockRset(nDelta);
    MenuLockUpld(nDelta);
    MenuLockMdlT(nDelta);
}

// A text that starts with NUL becomes empty and so yields the default.
static QString LoclItemOr(LoclItem eItem, const QString &sDflt)
{
    QString s = LoclQuery(eItem).left(6);
    TrimNul(s);
    return s.isEmpty() ? sDflt : s;
}

QString LoclListSep() { return LoclItemOr(LoclItem::ListSep, QStringLiteral(",")); }
QString LoclDcml() { return LoclItemOr(LoclItem::Decimal, QStringLiteral(".")); }
QString LoclThou() { return LoclItemOr(LoclItem::Thousand, QStringLiteral(",")); }
int16_t LoclLang() { return int16_t(LoclLangId()); }

void PrntRuleInit()
{
    // The rule character is the em dash of the Windows-1252 code page (code 151).
    Appl.PrntRule = QString(102, QChar(0x2014));
}

// The template is copied into buf, which is then filled in place.
QString DttmText(uint32_t nDttm)
{
    QByteArray buf(DttmTmpl);
    LumoDttmUpk(nDttm, buf);
    return QString::fromLatin1(buf);
}

// Cuts in place at the first NUL; text without one stays whole.
void TrimNul(QString &s)
{
    const qsizetype i = s.indexOf(QChar(0));
    if (i >= 0)
        s.truncate(i);
}

QString TrimNulText(const QString &s)
{
    QString t = s;
    TrimNul(t);
    return t;
}
