/*
 * Copies one meter's configuration over another and exchanges a meter with the module. An exchange
 * first passes the checks for a valid meter and a busy link, then the user's consent when writing,
 * then the connection. Reading restores the saved record if the upload fails; writing sends the
 * groups first and goes on to analyses and curves only when they succeeded.
 */
#include "meter/MetrEdit.h"
#include "forms/FormSlct.h"
#include "project/PjctOper.h"

#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MetrPart.h"
#include "link/MetrXfer.h"
#include "model/ApplGlob.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"

namespace {

bool MetrOk(int16_t m)
{
    return m >= 1 && m <= MetrMax;
}

// "  1, 3" for streams 1 and 3.
QString StrmList(uint32_t nSet)
{
    // Stream i is bit i, so bit 0 is unused and 0x0A stands for streams 1 and 3.
    QString s;
    for (int i = 1; i <= StrmMax; ++i) {
        if (!(nSet & (1u << i)))
            continue;
        s += s.isEmpty() ? QStringLiteral("  ") : QStringLiteral(", ");
        s += QString::number(i);
    }
    return s;
}

} // namespace

bool CpMtAlow(int16_t t, int16_t s)
{
    if (!MetrOk(t) || !MetrOk(s))
        return false;
    const MetrCnfgRec &a = MetrCnfg[t - 1];
    const MetrCnfgRec &b = MetrCnfg[s - 1];
    // A disabled target accepts any source. The product group is compared separately because it is
    // a field of its own beside the class word.
    if (!(a.CtrlOpts & 0x8000))
        return true;
    return a.Clss.ClssWord == b.Clss.ClssWord && a.Clss.PrdGrup == b.Clss.PrdGrup;
}

void CpMtCopy(int16_t t, int16_t s)
{
    if (!MetrOk(t) || !MetrOk(s) || t == s)
        return;
    MetrCnfgRec &a = MetrCnfg[t - 1];
    // These are saved first because the whole-record assignment overwrites them. If the target is
    // enabled and the source is not, nEnab is 0x8000 and puts bit 15 back into the copied word.
    const QString sTag = a.Tag;
    const auto aPlc = a.PlcAddr;
    const int32_t nEnab = a.CtrlOpts & 0x8000;
    a = MetrCnfg[s - 1];
    a.Tag = sTag;
    a.PlcAddr = aPlc;
    a.CtrlOpts = (a.CtrlOpts & ~0x8000) | nEnab;
}

int32_t SoptMask(int16_t m)
{
    // A linear meter ends with 0x8180, or 0x180 on a single-stream type; another device ends with
    // 0x8000 or 0.
    int32_t n = MetrOk(m) && MetrCnfg[m - 1].Clss.Devc == 1 ? 0x8180 : 0x8000;
    if (!MdlTCurr.Mult)
        n &= ~0x8000;
    return n;
}

int16_t AcfrTab(int16_t q)
{
    // The tabs run opposite to the quantities: 0 goes to tab 2, 1 to tab 1 and 2 to tab 0.
    return int16_t(2 - q);
}

QString MetrWritText(const MetrPartFail &fail)
{
    const bool bMult = MdlTCurr.Mult;
    const QString sFail = QStringLiteral("Failed to download ");
    QStringList a;
    if (fail.Anlz)
        a << sFail + QStringLiteral("analys")
                 + (bMult ? QStringLiteral("es for these streams:") + StrmList(fail.Anlz) : QStringLiteral("is."));
    const auto Crvg = [&](uint32_t nSet, const QString &sKind) {
        if (nSet)
            a << sFail + sKind + QStringLiteral(" linearization curve")
                     + (bMult ? QStringLiteral("s for these streams:") + StrmList(nSet) : QStringLiteral("."));
    };
    Crvg(fail.Mfac, QStringLiteral("meter factor"));
    Crvg(fail.Kfac, QStringLiteral("K-factor"));
    return a.join(CRLF);
}

Q_LOGGING_CATEGORY(lcMeter, "qmx.meter", QtWarningMsg)

bool MetrRead(int16_t m, QWidget *frmForm)
{
    if (!MetrOk(m) || MbusBusy(frmForm))
        return false;
    if (!CommCnctNeed(frmForm, 3, MdlTCurr.MdlTIndx))
        return false;
    // The upload fills the record group by group: a failure must not leave half a meter.
    const MetrCnfgRec keep = MetrCnfg[m - 1];
    qCInfo(lcMeter) << "reading meter" << m;
    if (!MetrUpld(m, frmForm, ocxMbus())) {
        qCInfo(lcMeter) << "meter" << m << "not read; the project keeps its values";
        MetrCnfg[m - 1] = keep;
        return false;
    }
    PjctChng();
    return true;
}

bool MetrWrit(int16_t m, QWidget *frmForm)
{
    if (!MetrOk(m) || MbusBusy(frmForm))
        return false;
    if (MsgBox(QStringLiteral("Writing new configuration for meter ") + QString::number(m) + QStringLiteral(".") + CRLFCRLF
                   + QStringLiteral("Continue ?"),
               vbQuestion | vbYesNo)
        != vbYes)
        return false;
    if (!CommCnctNeed(frmForm, 4, MdlTCurr.MdlTIndx))
        return false;
    MbusCtrl *pOcx = ocxMbus();
    qCInfo(lcMeter) << "writing meter" << m;
    if (!MetrDnld(m, frmForm, pOcx)) {
        qCInfo(lcMeter) << "meter" << m << "not written";
        return false;
    }
    // The groups are written by now, so a failed analysis or curve is reported in the text but the
    // result stays true.
    MetrPartFail fail;
    MetrPartDnld(m, frmForm, pOcx, fail);
    const QString sText = MetrWritText(fail);
    if (!sText.isEmpty())
        qCInfo(lcMeter).noquote() << "meter" << m << "written in part:" << sText;
    if (!sText.isEmpty())
        BusyMsgBox(sText, vbOKOnly);
    MetrPoll(m, frmForm, pOcx);
    MetrSlct(m, true);
    return true;
}
