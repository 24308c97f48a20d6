#include "EntryUtil.h"

#include "ApplGlob.h"
#include "FormUtil.h"
#include "MdlType.h"
#include "MsgBox.h"
#include "NumText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QLocale>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

// ---- Number entry ---------------------------------------------------------------------------

bool EntrDbl(const QString &sText, double &x)
{
    if (sText.isEmpty())
        return false;
    QString s = sText;
    const QString sDcml = Appl.DcmlSymb.isEmpty() ? QStringLiteral(".") : Appl.DcmlSymb;
    if (!Appl.ThouSep.isEmpty() && Appl.ThouSep != sDcml)
        s.remove(Appl.ThouSep);
    if (sDcml != QLatin1String(".")) {
        // A point where the locale has another decimal symbol is other text, not a decimal point.
        if (s.contains(QLatin1Char('.')))
            return false;
        s.replace(sDcml, QStringLiteral("."));
    }
    // Only plain decimal and exponent forms: no words such as "inf" or "nan", no hexadecimal.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '+' || u == '-' || u == 'E' || u == 'e'))
            return false;
    }
    bool bOk = false;
    const double d = QLocale::c().toDouble(s, &bOk);
    if (!bOk || !std::isfinite(d))
        return false;
    x = d;
    return true;
}

bool EntrFlot(const QString &sText, float &x)
{
    double d;
    if (!EntrDbl(sText, d) || std::fabs(d) > double(FLT_MAX))
        return false;
    x = float(d);
    return true;
}

namespace {
template <typename T> bool EntrInt(const QString &sText, T &n, double dLo, double dHi)
{
    double d;
    if (!EntrDbl(sText, d))
        return false;
    d = std::nearbyint(d); // the default rounding mode sends halves to the even neighbour
    if (d < dLo || d > dHi)
        return false;
    n = T(d);
    return true;
}

template <typename T> bool EntrIntTake(QLineEdit *pFld, T &n, T nMin, T nMax)
{
    if (EntrInt(pFld->text(), n, double(nMin), double(nMax)))
        return true;
    EntrRefuse(pFld, EntrRngText(nMin, nMax));
    return false;
}
} // namespace

bool EntrInt16(const QString &sText, int16_t &n, int16_t nMin, int16_t nMax)
{
    return EntrInt(sText, n, double(nMin), double(nMax));
}

bool EntrInt32(const QString &sText, int32_t &n, int32_t nMin, int32_t nMax)
{
    return EntrInt(sText, n, double(nMin), double(nMax));
}

QString EntrRngText(int32_t nMin, int32_t nMax)
{
    return QStringLiteral("Value must lie between %1 and %2.").arg(nMin).arg(nMax);
}

bool EntrInt16Take(QLineEdit *pFld, int16_t &n, int16_t nMin, int16_t nMax) { return EntrIntTake(pFld, n, nMin, nMax); }
bool EntrInt32Take(QLineEdit *pFld, int32_t &n, int32_t nMin, int32_t nMax) { return EntrIntTake(pFld, n, nMin, nMax); }

// ---- Entry routines --------------------------------------------------------------------------

namespace {

// Set while FocusRedo walks the focus through a field that has just been accepted, so that
// the field does not check (and warn about) the same value again.
int s_nRedo = 0;

void Yield() { QCoreApplication::processEvents(); }

// The control that was taking the focus when a field's leave check last refused, by a key (a
// shortcut or the default button): its handler's FocusTest answers "refused" once, so that the
// user sees the refusal once. Cleared when the next check starts or the field is edited.
QPointer<QWidget> s_pRfsdFor;

// A mouse press on another control takes the focus before the press reaches that control, so a
// field's leave check runs in between. A check that yields to the event loop (a message box, the
// serial control) would let the release of a quick click arrive before its press, and the click
// would be lost with the control left drawn pressed. The guard holds such a release back and lets
// the click happen after the check when it accepts; when the check refuses, the click never
// reaches its control.
class ClickGard : public QObject {
public:
    static ClickGard &Inst()
    {
        static ClickGard *p = [] {
            auto *g = new ClickGard;
            QCoreApplication::instance()->installEventFilter(g);
            return g;
        }();
        return *p;
    }

    void Leave(QWidget *pFld, bool bMouse, const std::function<void()> &fnCheck)
    {
        s_pRfsdFor = nullptr;
        const bool bFail = FocusFail;
        FocusFail = false;
        struct Keep {
            bool b;
            ~Keep()
            {
                // An earlier refusal still stands when this check accepts.
                if (!FocusFail)
                    FocusFail = b;
            }
        } keep{bFail};
        // The control that takes the focus: during the focus change it is already the focus widget.
        QPointer<QWidget> pTakr = QApplication::focusWidget();
        if (pTakr == pFld)
            pTakr = nullptr;
        if (!bMouse) {
            fnCheck();
            if (FocusFail)
                s_pRfsdFor = pTakr;
            return;
        }
        m_pWndw = pFld ? pFld->window() : nullptr;
        m_pRels.reset();
        ++m_nChck;
        fnCheck();
        --m_nChck;
        // The press that moved the focus reaches its control right after this: let it through
        // unless the check refused or its release came first.
        if (FocusFail) {
            m_bEatPres = true;
            m_bEatRels = !m_pRels;
            m_pRels.reset();
        } else if (m_pRels) {
            m_bEatPres = true;
            std::shared_ptr<QMouseEvent> pRels(m_pRels.release());
            QPointer<QWidget> pTo = m_pRelsTo;
            QTimer::singleShot(0, this, [pRels, pTo] { Replay(pTo, *pRels); });
        }
        // Nothing is held beyond this press.
        QTimer::singleShot(0, this, [this] {
            m_bEatPres = false;
            m_bEatRels = false;
        });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || !m_pWndw || w->window() != m_pWndw)
            return false;
        if (t == QEvent::MouseButtonRelease) {
            if (m_nChck > 0 && !m_pRels) {
                m_pRels.reset(static_cast<QMouseEvent *>(e)->clone());
                m_pRelsTo = w;
                return true;
            }
            if (m_bEatRels) {
                m_bEatRels = false;
                return true;
            }
            return false;
        }
        if (m_bEatPres) {
            m_bEatPres = false;
            return true;
        }
        return false;
    }

private:
    // The click as the control would have had it: press and release where the release was.
    static void Replay(QWidget *pTo, const QMouseEvent &r)
    {
        if (!pTo || !pTo->isEnabled() || !pTo->isVisible())
            return;
        QMouseEvent pres(QEvent::MouseButtonPress, r.position(), r.scenePosition(), r.globalPosition(), r.button(),
                         r.buttons() | r.button(), r.modifiers());
        QCoreApplication::sendEvent(pTo, &pres);
        if (!pTo)
            return;
        QMouseEvent rels(QEvent::MouseButtonRelease, r.position(), r.scenePosition(), r.globalPosition(), r.button(),
                         r.buttons() & ~r.button(), r.modifiers());
        QCoreApplication::sendEvent(pTo, &rels);
    }

    QPointer<QWidget> m_pWndw;
    int m_nChck = 0;
    std::unique_ptr<QMouseEvent> m_pRels;
    QPointer<QWidget> m_pRelsTo;
    bool m_bEatPres = false;
    bool m_bEatRels = false;
};

// The active control of the window that holds pCtrl.
QWidget *ActvCtrl(QWidget *pCtrl)
{
    QWidget *w = pCtrl ? pCtrl->window() : nullptr;
    return w ? w->focusWidget() : nullptr;
}

class FieldFltr : public QObject {
public:
    FieldFltr(QLineEdit *pFld, FieldHooks h) : QObject(pFld), m_pFld(pFld), m_pObj(pFld), m_h(std::move(h))
    {
        connect(pFld, &QLineEdit::textEdited, this, [] { s_pRfsdFor = nullptr; });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A box being destroyed (its focus goes as it does) is no longer a line edit: nothing of
        // it is checked or handled.
        if (o != m_pObj || !qobject_cast<QLineEdit *>(o))
            return false;
        const QEvent::Type t = e->type();
        if ((t == QEvent::FocusIn || t == QEvent::FocusOut) && FormGone(o)) {
            m_bHasFocus = false;
            return false;
        }
        switch (t) {
        case QEvent::FocusIn:
            m_bHasFocus = true;
            Got();
            break;
        case QEvent::FocusOut: {
            const auto r = static_cast<QFocusEvent *>(e)->reason();
            // Another window coming up (a message box, a menu) is not leaving the field.
            if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
                break;
            // Only a field that really had the focus validates; a focus handed over and taken
            // back while another field refused does not count.
            if (!m_bHasFocus)
                break;
            m_bHasFocus = false;
            if (s_nRedo == 0)
                FieldLeave(m_pFld, static_cast<QFocusEvent *>(e), [this] { Lost(); });
            break;
        }
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                Lost();
                if (m_pFld)
                    Got();
                return true;
            }
            if (k == Qt::Key_Escape) {
                if (m_h.Stored)
                    m_pFld->setText(m_h.Stored());
                return true;
            }
            break;
        }
        case QEvent::ShortcutOverride: {
            // Keep a dialog's default button and its Esc from seeing the two keys.
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
                e->accept();
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void Got()
    {
        SelAllText(m_pFld);
        if (m_h.GotFocus)
            m_h.GotFocus();
    }
    void Lost()
    {
        // A message box shown by the check must not start a second check of the same field.
        if (m_bInLost || !m_h.LostFocus)
            return;
        m_bInLost = true;
        QPointer<QObject> alive(this);
        m_h.LostFocus();
        if (alive)
            m_bInLost = false;
    }

    QPointer<QLineEdit> m_pFld;
    const QObject *m_pObj;
    FieldHooks m_h;
    bool m_bHasFocus = false;
    bool m_bInLost = false;
};

} // namespace

void FieldLeave(QWidget *pFld, QFocusEvent *e, const std::function<void()> &fnCheck)
{
    if (!fnCheck || FormGone(pFld))
        return;
    const Qt::FocusReason r = e ? e->reason() : Qt::OtherFocusReason;
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason)
        return;
    ClickGard::Inst().Leave(pFld, r == Qt::MouseFocusReason, fnCheck);
}

bool FocusTest(QWidget *pCtrl)
{
    // A key that activated this control moved the focus first, and the field's check refused and
    // said so: once is enough.
    if (pCtrl && s_pRfsdFor == pCtrl) {
        s_pRfsdFor = nullptr;
        FocusFail = true;
        return true;
    }
    FocusFail = false;
    if (pCtrl)
        pCtrl->setFocus(Qt::OtherFocusReason);
    Yield();
    // The refusal is answered here, not a second time.
    s_pRfsdFor = nullptr;
    return FocusFail;
}

void FocusBack(QWidget *pCtrl)
{
    FocusFail = true;
    if (pCtrl)
        pCtrl->setFocus(Qt::OtherFocusReason);
}

void EntrRefuse(QWidget *pFld, const QString &sText)
{
    MsgBox(sText, vbOKOnly);
    FocusBack(pFld);
}

bool EntrDoneTest(QWidget *pCtrl, std::initializer_list<EntrDoneFld> aFld)
{
    if (FocusTest(pCtrl))
        return true;
    for (const EntrDoneFld &f : aFld)
        if (f.pFld && f.pFld->isVisible() && !f.fnTest()) {
            EntrRefuse(f.pFld, f.sText);
            return true;
        }
    return false;
}

void FocusRedo(QWidget *pActv, QWidget *pEdit)
{
    if (!pActv || !pEdit || pActv == pEdit)
        return;
    ++s_nRedo;
    pEdit->setFocus(Qt::OtherFocusReason);
    pActv->setFocus(Qt::OtherFocusReason);
    --s_nRedo;
}

bool FocusValidate(QWidget *pFld, QWidget *pOthr)
{
    FocusFail = false;
    if (!pFld)
        return FocusFail;
    if (ActvCtrl(pFld) != pFld) {
        pFld->setFocus(Qt::OtherFocusReason);
        Yield();
    }
    if (!FocusFail && ActvCtrl(pFld) == pFld && pOthr) {
        pOthr->setFocus(Qt::OtherFocusReason);
        Yield();
        if (!FocusFail)
            pFld->setFocus(Qt::OtherFocusReason);
    }
    s_pRfsdFor = nullptr;
    return FocusFail;
}

void SelAllText(QWidget *pCtrl)
{
    if (auto *e = qobject_cast<QLineEdit *>(pCtrl))
        e->setSelection(0, int(e->text().size()));
}

void FieldBind(QLineEdit *pFld, FieldHooks h)
{
    if (!pFld)
        return;
    pFld->installEventFilter(new FieldFltr(pFld, std::move(h)));
}

// ---- Text routines ---------------------------------------------------------------------------

QString CsvQuote(const QString &s)
{
    QString t = s;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString CsvQuoteIf(const QString &s)
{
    const bool bSep = !Appl.ListSep.isEmpty() && s.contains(Appl.ListSep);
    if (bSep || s.contains(QLatin1Char('"')))
        return CsvQuote(s);
    return s;
}

QString FldPad(const QString &s, int16_t nWdth)
{
    if (nWdth >= 0)
        return (s + QString(nWdth, QLatin1Char(' '))).left(nWdth);
    const int w = -int(nWdth);
    return (QString(w, QLatin1Char(' ')) + s).right(w);
}

QString FldCntr(const QString &s, int16_t nWdth)
{
    const int w = std::abs(int(nWdth));
    const QString b(w, QLatin1Char(' '));
    return (b + s + b).mid((w + s.size()) / 2, w);
}

QString FldCntrTrim(const QString &s, int16_t nWdth)
{
    QString t = FldCntr(s, nWdth);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QString HexFld(int32_t nValu, int16_t nWdth)
{
    if (nWdth <= 0)
        return QString();
    const QString h = QString::number(uint32_t(nValu), 16).toUpper();
    return (QString(nWdth, QLatin1Char('0')) + h).right(nWdth);
}

QString DgtsFmat(float x, int16_t n)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    const int a = int(QString::number(std::floor(double(x)), 'f', 0).size());
    if (a >= n)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(n - a, QLatin1Char('0'));
}

QString VrsnText(int32_t nVrsn)
{
    return QStringLiteral("%1.%2").arg(nVrsn / 256).arg(nVrsn % 256, 2, 10, QLatin1Char('0'));
}

QString VrsnRvsnText(int32_t nVrsn, int32_t nRvsn)
{
    return VrsnText(nVrsn) + QStringLiteral(".%1").arg(nRvsn, 3, 10, QLatin1Char('0'));
}

QString NumFmat(double x, const QString &sPtrn)
{
    // The exponent part starts at the first "e" or "E" that a sign follows. Plain scans, not
    // patterns: start-up formats its limits here before the first window shows.
    qsizetype e = -1;
    for (qsizetype i = 0; i + 1 < sPtrn.size() && e < 0; ++i)
        if ((sPtrn[i] == QLatin1Char('e') || sPtrn[i] == QLatin1Char('E')) &&
            (sPtrn[i + 1] == QLatin1Char('+') || sPtrn[i + 1] == QLatin1Char('-')))
            e = i;
    const QString sMant = e < 0 ? sPtrn : sPtrn.left(e);
    const qsizetype d = sMant.indexOf(QLatin1Char('.'));
    const QString sIntg = d < 0 ? sMant : sMant.left(d);
    const QString sFrac = d < 0 ? QString() : sMant.mid(d + 1);
    const int nIntgMin = int(sIntg.count(QLatin1Char('0')));
    const int nFracReq = int(sFrac.count(QLatin1Char('0')));
    const int nFrac = nFracReq + int(sFrac.count(QLatin1Char('#')));

    auto fixed = [&](double v) {
        QString t = QString::number(v, 'f', nFrac);
        // Optional decimals ("#") go when they are zeros.
        if (nFrac > nFracReq) {
            int nDrop = nFrac - nFracReq;
            while (nDrop-- > 0 && t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        const bool bNeg = t.startsWith(QLatin1Char('-'));
        if (bNeg)
            t.remove(0, 1);
        qsizetype p = t.indexOf(QLatin1Char('.'));
        QString sI = p < 0 ? t : t.left(p);
        const QString sF = p < 0 ? QString() : t.mid(p);
        if (nIntgMin == 0 && sI == QLatin1String("0"))
            sI.clear();
        while (sI.size() < nIntgMin)
            sI.prepend(QLatin1Char('0'));
        t = sI + sF;
        // A value that rounds to zero shows no sign.
        const bool bZero = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
        if (bNeg && !bZero)
            t.prepend(QLatin1Char('-'));
        return t;
    };

    QString t;
    if (e < 0 || !std::isfinite(x)) {
        t = fixed(x);
    } else {
        const QString sExpo = sPtrn.mid(e);
        const int nExpoDgts = std::max(1, int(sExpo.mid(2).count(QLatin1Char('0'))));
        const int nIntg = std::max(1, int(sIntg.count(QLatin1Char('0')) + sIntg.count(QLatin1Char('#'))));
        int nExpo = 0;
        double m = x;
        if (x != 0.0) {
            nExpo = int(std::floor(std::log10(std::fabs(x)))) - (nIntg - 1);
            m = x / std::pow(10.0, nExpo);
            // Rounding may carry into one more whole digit.
            if (std::fabs(QString::number(m, 'f', nFrac).toDouble()) >= std::pow(10.0, nIntg)) {
                ++nExpo;
                m = x / std::pow(10.0, nExpo);
            }
        }
        QString sE = QString::number(std::abs(nExpo));
        while (sE.size() < nExpoDgts)
            sE.prepend(QLatin1Char('0'));
        const QChar cSign = nExpo < 0 ? QLatin1Char('-') : (sExpo[1] == QLatin1Char('+') ? QLatin1Char('+') : QChar());
        t = fixed(m) + sExpo[0] + (cSign.isNull() ? QString() : QString(cSign)) + sE;
    }
    const QString sDcml = Appl.DcmlSymb.isEmpty() ? QStringLiteral(".") : Appl.DcmlSymb;
    if (sDcml != QLatin1String("."))
        t.replace(QLatin1Char('.'), sDcml);
    return t;
}

QString PinpRawText(int32_t nRaw, int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16)
{
    if (nFmat == -1 || (nFmat != 0 && bFlotFmat)) {
        float f;
        std::memcpy(&f, &nRaw, sizeof f);
        return SnglText(f, Appl.DcmlSymb);
    }
    int32_t v = nRaw;
    if (bSgnX && nFmat == 0 && bSg16)
        v = int16_t(uint16_t(uint32_t(nRaw) & 0xFFFFu));
    return QString::number(v);
}

QString PinpRawText(const uint8_t pRaw[4], int16_t nFmat, bool bSgnX, bool bFlotFmat, bool bSg16)
{
    const uint32_t u = uint32_t(pRaw[0]) | uint32_t(pRaw[1]) << 8 | uint32_t(pRaw[2]) << 16 |
                       uint32_t(pRaw[3]) << 24;
    return PinpRawText(int32_t(u), nFmat, bSgnX, bFlotFmat, bSg16);
}

void ValuSplt(ValuSpltRec &r, int32_t nValu)
{
    std::memcpy(&r.Flot, &nValu, sizeof r.Flot);
    r.Lng = nValu;
    const uint32_t u = uint32_t(nValu);
    r.HiU = int32_t(u >> 16);
    r.LoU = int32_t(u & 0xFFFFu);
    r.HiI = int16_t(uint16_t(r.HiU));
    r.LoI = int16_t(uint16_t(r.LoU));
}
