/*
 * Builds the port controls and ties each to one field of the bound record through member pointers,
 * so that one handler body serves several fields. A user's change goes from the control into the
 * record and then to the owner's callback; Show carries the record back into the controls. While
 * Show runs, m_bShow keeps the option handlers from taking its changes for the user's. A window
 * may make just some of the controls: those not made stay null and Show passes over them.
 */
#include "link/PortPanl.h"

#include "forms/CtrlKit.h"
#include "platform/PortMap.h"

#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The option groups: the record's field, the group's name, the frame's title and the text of each
// code.
struct OptGrupRec {
    int16_t PortLoclRec::*pFld;
    const char *sName;
    const char *sCptn;
    std::initializer_list<const char *> aText;
};
// A text's position is both the button's id and the code stored in the record: Even is 2 in Prty.
// Reordering the texts would change what stored codes mean.
const OptGrupRec OptGrupList[] = {
    {&PortLoclRec::Prty, "Prty", "Parity", {"None", "Odd", "Even"}},
    {&PortLoclRec::Dbts, "Dbts", "Data", {"8 Bits", "7 Bits"}},
    {&PortLoclRec::Sbts, "Sbts", "Stop", {"1 Bit", "2 Bits"}},
    {&PortLoclRec::Mode, "Mode", "Mode", {"RTU", "ASCII"}},
};

// An index outside the list clears the selection rather than showing a wrong entry.
void ListSet(QComboBox *p, int i) { p->setCurrentIndex(i >= 0 && i < p->count() ? i : -1); }

// A missing group or a code without a button changes nothing: the button checked before stays
// checked.
void OptSet(QButtonGroup *pGrup, int i)
{
    if (QAbstractButton *p = pGrup ? pGrup->button(i) : nullptr)
        p->setChecked(true);
}

} // namespace

PortPanl::PortPanl(QWidget *pOwnr, PortLoclRec &rRec, std::function<void()> fnAply)
    : QObject(pOwnr), m_rec(rRec), m_fnAply(std::move(fnAply))
{
}

void PortPanl::ListMake(QWidget *pPrnt)
{
    cboPort = CtrlMake<QComboBox>(pPrnt, QStringLiteral("cboPort"));
    cboBaud = CtrlMake<QComboBox>(pPrnt, QStringLiteral("cboBaud"));
    for (int i = 1; i <= 10; ++i)
        cboPort->addItem(PortMapText(i)); // the number, and the device it reaches
    // Each step doubles the rate: index 0 gives 300, 5 gives 300 << 5 = 9600, 6 gives 19200. The
    // record keeps the index, not the rate.
    for (int i = 0; i <= 6; ++i)
        cboBaud->addItem(QString::number(300 << i));
    const auto bind = [this](QComboBox *p, int16_t PortLoclRec::*pFld) {
        // The activated signal comes from the user's choice and not from setCurrentIndex, so these
        // handlers need no m_bShow test.
        connect(p, &QComboBox::activated, this, [this, pFld](int i) {
            m_rec.*pFld = int16_t(i);
            m_fnAply();
        });
    };
    bind(cboPort, &PortLoclRec::ComIndx);
    bind(cboBaud, &PortLoclRec::Baud);
}

QGroupBox *PortPanl::OptMake(QWidget *pPrnt, int16_t PortLoclRec::*pFld, std::initializer_list<int> aCode)
{
    const OptGrupRec *g = nullptr;
    for (const OptGrupRec &r : OptGrupList)
        if (r.pFld == pFld)
            g = &r;
    if (!g)
        return nullptr;
    const QString sName = QStringLiteral("opt") + QLatin1String(g->sName);
    auto *pFram = CtrlMake<QGroupBox>(pPrnt, QStringLiteral("fra") + QLatin1String(g->sName), QLatin1String(g->sCptn));
    auto *pBox = new QVBoxLayout(pFram);
    auto *pGrup = CtrlMake<QButtonGroup>(pFram, sName);
    for (int i : aCode) {
        if (i < 0 || i >= int(g->aText.size()))
            continue;
        auto *pOpt = CtrlMake<QRadioButton>(pFram, sName, i, QLatin1String(g->aText.begin()[i]));
        pGrup->addButton(pOpt, i);
        pBox->addWidget(pOpt);
    }
    // Picking another button toggles two, the old one off and the new one on. Storing just the one
    // going on makes m_fnAply run once per choice.
    connect(pGrup, &QButtonGroup::idToggled, this, [this, pFld](int i, bool b) {
        if (!b || m_bShow)
            return;
        m_rec.*pFld = int16_t(i);
        m_fnAply();
    });
    // The last branch means Mode alone, since a field outside the table has already returned.
    QButtonGroup *&pKeep = pFld == &PortLoclRec::Prty ? optPrty : pFld == &PortLoclRec::Dbts ? optDbts
                         : pFld == &PortLoclRec::Sbts ? optSbts : optMode;
    pKeep = pGrup;
    return pFram;
}

QLineEdit *PortPanl::FldMake(QWidget *pPrnt, int16_t PortLoclRec::*pFld, int nMin, int nMax, std::function<void(bool bChng)> fnTake)
{
    const bool bSlav = pFld == &PortLoclRec::SlavAddr;
    auto *p = CtrlMake<QLineEdit>(pPrnt, bSlav ? QStringLiteral("txtSlav") : QStringLiteral("txtTmot"));
    (bSlav ? txtSlav : txtTmot) = p;
    FieldBind(p, {nullptr, [this, p, pFld, nMin, nMax, fnTake] {
        int16_t n = 0;
        if (!EntrInt16(p->text().trimmed(), n, int16_t(nMin), int16_t(nMax)))
            return EntrRefuse(p, QStringLiteral("Value must lie between %1 and %2").arg(nMin).arg(nMax));
        // Compared before the store. Entering the same number again still reaches fnTake, with
        // bChng false.
        const bool bChng = n != m_rec.*pFld;
        m_rec.*pFld = n;
        p->setText(QString::number(n));
        if (fnTake)
            fnTake(bChng);
    }, [this, pFld] { return QString::number(m_rec.*pFld); }});
    return p;
}

void PortPanl::Show()
{
    m_bShow = true;
    if (cboPort)
        ListSet(cboPort, m_rec.ComIndx);
    if (txtSlav)
        txtSlav->setText(QString::number(m_rec.SlavAddr));
    if (txtTmot)
        txtTmot->setText(QString::number(m_rec.RspTmot));
    if (cboBaud)
        ListSet(cboBaud, m_rec.Baud);
    OptSet(optPrty, m_rec.Prty);
    OptSet(optDbts, m_rec.Dbts);
    OptSet(optSbts, m_rec.Sbts);
    OptSet(optMode, m_rec.Mode);
    m_bShow = false;
}
