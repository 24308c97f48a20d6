/*
 * Works out where an archive record of the current meter can be read over Modbus and words it as
 * instructions. RkivAddrCalc turns the parameters into record size, age limits and register
 * numbers once, in the constructor, and AddrText builds the text for one age from that result.
 * Typing, the spin button and the arrow keys all end in m_nAge, which stays within 0 to AgeMax,
 * and AgeShow then redraws both the box and the text from it.
 */
#include "meter/frmRkivAddr.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "forms/SpinBtn.h"
#include "model/ApplGlob.h"
#include "model/PjctData.h"
#include "model/RkivTabl.h"
#include "platform/MsgBox.h"
#include "regmap/RegHist.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString N(int32_t n) { return QString::number(n); }
} // namespace

// Ages run from 0, the current record, through the local records to the extended ones. With a
// local area of 1000 registers, 30 registers per record and 100 extended records, 1000 / 30 gives
// 33 whole local records and AgeMax becomes 133.
RkivAddrInfo RkivAddrCalc(int16_t m, const RkivAddrParmRec &p)
{
    const int16_t f = p.File == 1 ? 1 : 0;
    RkivAddrInfo a;
    a.m = m;
    a.RcrdSize = RkTpRcrdSize(p.RcrdType);
    // A record size of 0 must not reach the division; it counts as no local records.
    a.LoclRcds = a.RcrdSize > 0 ? RkivLoclArea(f) / a.RcrdSize : 0;
    a.AgeMax = a.LoclRcds + std::max<int32_t>(p.XsizRcrd, 0);
    const RkivAddrRec r = RkivFileAddr(m, f);
    a.CurrReg = r.Curr;
    a.LoclReg = r.Locl;
    a.AgeReg = r.Age;
    a.WndwReg = r.Wndw;
    a.ItemOfst = p.ItemOfst;
    a.ItemTwoW = p.ItemTwoW;
    return a;
}

// The age picks one of three routes: 0 reads the current record from holding registers, 1 to
// LoclRcds reads input registers directly, and a higher age keeps the preset window register.
QString AddrText(const RkivAddrInfo &a, int32_t nAge)
{
    const QString sAge = QStringLiteral("age ") + N(nAge);
    QString sGrup, sKind = QStringLiteral("Input");
    int32_t x = a.WndwReg;
    if (nAge == 0) {
        sGrup = QStringLiteral("for the current period (in progress)");
        sKind = QStringLiteral("Holding");
        x = a.CurrReg;
    } else if (nAge <= a.LoclRcds) {
        sGrup = QStringLiteral("stored locally");
        // Age 1 is the first local record, hence nAge - 1: with LoclReg 9000 and 30 registers per
        // record, age 3 starts at 9060.
        x = a.LoclReg + (nAge - 1) * a.RcrdSize;
    } else {
        sGrup = QStringLiteral("stored on Compact Flash");
    }
    const int16_t o = a.ItemOfst;
    // The item's offset counts from the start of the record, so offset 4 in a record at 9060 gives
    // 9064. A negative offset means no item is selected and adds no text.
    auto item = [&](int32_t y) {
        if (o < 0)
            return QString();
        return QStringLiteral(" (the selected item is ") +
               (a.ItemTwoW ? QStringLiteral("2 registers") : QStringLiteral("1 register")) +
               QStringLiteral(" at ") + sKind + QStringLiteral(" Register ") + N(y + o) + QLatin1Char(')');
    };
    QString s = QStringLiteral("The record having ") + sAge + QStringLiteral(" is ") + sGrup + QLatin1Char('.') +
                CRLFCRLF + QStringLiteral("Access it by ");
    // The window needs the age written first, so the write is named ahead of the read.
    if (nAge > a.LoclRcds)
        s += QStringLiteral("writing the ") + sAge + QStringLiteral(" to Holding Register ") + N(a.AgeReg) +
             QStringLiteral(" then ");
    s += QStringLiteral("reading ") + N(a.RcrdSize) + QStringLiteral(" registers starting at ") + sKind +
         QStringLiteral(" Register ") + N(x) + item(x) + QLatin1Char('.');
    // A local record can be reached through the window as well. sKind is still Input for these
    // ages, which also fits WndwReg.
    if (nAge >= 1 && nAge <= a.LoclRcds)
        s += CRLFCRLF + QStringLiteral("Alternatively, you may write the ") + sAge + QStringLiteral(" to Holding Register ") +
             N(a.AgeReg) + QStringLiteral(" then read ") + N(a.RcrdSize) + QStringLiteral(" registers starting at ") +
             sKind + QStringLiteral(" Register ") + N(a.WndwReg) + item(a.WndwReg) + QLatin1Char('.');
    return s;
}

frmRkivAddr::frmRkivAddr(const RkivAddrParmRec &parm, QWidget *parent) : QDialog(parent), m_parm(parm)
{
    setObjectName(QStringLiteral("frmRkivAddr"));
    const int16_t m = int16_t(std::clamp<int>(CurrMetr, 1, MetrMax));
    m_info = RkivAddrCalc(m, m_parm);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const QString aAg[4] = {QStringLiteral("Age(s)"), QStringLiteral("0"),
                            QStringLiteral("1 thru ") + N(m_info.LoclRcds),
                            N(m_info.LoclRcds + 1) + QStringLiteral(" thru ") + N(m_info.AgeMax)};
    const QString aDs[4] = {QStringLiteral("Record group"), QStringLiteral("Current period (in progress)"),
                            QStringLiteral("Stored locally (accessible directly)"),
                            QStringLiteral("Stored on Compact Flash (accessible via window)")};
    for (int k = 0; k < 4; ++k) {
        pnlGrup[k] = CtrlMake<QWidget>(this, "pnlGrup", k);
        auto *h = new QHBoxLayout(pnlGrup[k]);
        h->setContentsMargins(0, 0, 0, 0);
        auto *ag = CtrlMake<QLabel>(pnlGrup[k], "lblGrupAg", k, aAg[k]);
        ag->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000 thru 00000")) + 8);
        auto *ds = CtrlMake<QLabel>(pnlGrup[k], "lblGrupDs", k, aDs[k]);
        h->addWidget(ag);
        h->addWidget(ds, 1);
        grid->addWidget(pnlGrup[k], k, 0);
    }
    // Without extended records the last row would run backwards, such as 34 thru 33.
    pnlGrup[3]->setVisible(m_parm.XsizRcrd != 0);
    lay->addLayout(grid);
    auto *ha = new QHBoxLayout;
    ha->addWidget(CtrlMake<QLabel>(this, QString(), QStringLiteral("Select age")));
    txtRkAg = CtrlMake<QLineEdit>(this, QStringLiteral("txtRkAg"));
    txtRkAg->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    ha->addWidget(txtRkAg);
    spnRkAg = CtrlMake<SpinBtn>(this, QStringLiteral("spnRkAg"));
    ha->addWidget(spnRkAg);
    ha->addStretch(1);
    lay->addLayout(ha);
    lblAddr = CtrlMake<QLabel>(this, QStringLiteral("lblAddr"));
    lblAddr->setWordWrap(true);
    lblAddr->setMinimumSize(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 70, 7 * fontMetrics().lineSpacing());
    lblAddr->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lay->addWidget(lblAddr);
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("&Close"));
    // QDialog lets Enter press an autoDefault button; turned off, Enter in the age box does not
    // close the window.
    cmdClos->setAutoDefault(false);
    connect(cmdClos, &QPushButton::clicked, this, [this] { accept(); });
    lay->addWidget(cmdClos, 0, Qt::AlignRight);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // A step is dropped when FocusValidate returns true. AgeStep counts from m_nAge, not from the
    // text in the box.
    auto step = [this](int n) {
        if (!FocusValidate(txtRkAg, cmdClos))
            AgeStep(n);
    };
    connect(spnRkAg, &SpinBtn::SpinUp, this, [step] { step(1); });
    connect(spnRkAg, &SpinBtn::SpinDown, this, [step] { step(-1); });
    FieldHooks h;
    // A refused entry leaves m_nAge as it was and returns the focus to the box. An accepted one is
    // written back by AgeShow, so a typed 2.5, which EntrInt16 rounds to the even neighbour, then
    // reads 2.
    h.LostFocus = [this] {
        int16_t n16 = 0;
        if (!EntrInt16(txtRkAg->text(), n16) || n16 < 0 || n16 > m_info.AgeMax) {
            BusyMsgBox(QStringLiteral("Value must lie between 0 and ") + N(m_info.AgeMax) + QLatin1Char('.'), vbOKOnly);
            FocusBack(txtRkAg);
            return;
        }
        m_nAge = n16;
        AgeShow();
    };
    h.Stored = [this] { return N(m_nAge); };
    FieldBind(txtRkAg, h);
    // Qt calls the filter installed last first, so this one sees a key before filters put on the
    // box earlier.
    txtRkAg->installEventFilter(this);

    FormInit(this);
    StylSlct(txtRkAg);
    StylNote(lblAddr, false);
    setWindowTitle(RkivPerdName(m_parm.File) + QStringLiteral(" Archive Modbus Addresses, Meter ") + N(m));
    FormPlace(this, 0, 0);
    AgeShow();
}

void frmRkivAddr::AgeShow()
{
    txtRkAg->setText(N(m_nAge));
    lblAddr->setText(AddrText(m_info, m_nAge));
}

// Steps past an end stop there: age 5 less 10 gives 0. An unchanged age redraws nothing.
void frmRkivAddr::AgeStep(int nDelta)
{
    const int32_t n = std::clamp<int32_t>(m_nAge + nDelta, 0, m_info.AgeMax);
    if (n == m_nAge)
        return;
    m_nAge = n;
    AgeShow();
}

bool frmRkivAddr::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtRkAg && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            // With Ctrl or Alt the arrow key does not step, yet it is still swallowed and never
            // reaches the box.
            if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const int n = (k->modifiers() & Qt::ShiftModifier) ? 10 : 1;
                AgeStep(k->key() == Qt::Key_Up ? n : -n);
            }
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
