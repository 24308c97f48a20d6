/*
 * Derives from the prove records what the proving window shows and permits: input contents, button
 * states, state and error texts, lamps and unit names. Records mostly come in as arguments and
 * results go out by value, but PrvgPopt and PulsFmat read the global PrvgData, and the unit and
 * rate texts read global tables. Codes that index those tables first pass through PrvgMetrOk,
 * PrvgMsysRow or PrvgDnsURow, which keep an unexpected number from reaching past the end. Flag
 * texts are chosen by the first matching test, so the order of the tests is part of the result.
 */
#include "proving/PrvgLogc.h"

#include "forms/EntryUtil.h"
#include "link/PrvgRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/UnitUtil.h"
#include "platform/NumText.h"

#include <algorithm>

bool PrvgPopt(int nBit)
{
    return (PrvgData.Pcfg.Opts >> nBit) & 1;
}

// Tests the states from the narrowest to the widest: AutoAcpt implies Enab, so it has to come
// first. When none holds, the defaults remain, with a blank meter box and all inputs and buttons
// off.
PrvgRlodRec PrvgRlod(const PrvgStteRec &st, const PrvgInstRec &inst, const PrvgDataRec &d)
{
    PrvgRlodRec r;
    PrvgSetpRec &s = r.Setp;
    const auto Line = [&] {
        s.Metr = d.Msup[0].MetrNmbr;
        s.MetrBlnk = false;
    };
    if (st.AutoAcpt) {
        Line();
        s.SetpBits = d.Acpt.Opts & PrvgOptSetp;
        // The masks split one option word into its two halves: 0xA001 gives SetpBits 0x0001 and
        // AcptBits 0xA000.
        s.AcptBits = d.Acpt.Opts & PrvgOptAcpt;
        s.Oprt = d.Acpt.Oprt;
        s.CrvePoin = d.Acpt.CrvePoin;
        // With automatic acceptance the inputs show the acceptance record and stay locked, yet
        // Accept and Reject remain usable.
        r.AcptBtns = true;
    } else if (st.Enab) {
        Line();
        s.SetpBits = d.Acpt.Opts & PrvgOptSetp;
        // The setup half is fixed once the prove is enabled and comes from the acceptance record,
        // while the acceptance half is still open and comes from the instruction block.
        s.AcptBits = inst.Opts & PrvgOptAcpt;
        s.Oprt = inst.Oprt;
        s.CrvePoin = inst.CrvePoin;
        r.AcptOn = true;
        r.AcptBtns = true;
    } else if (st.Prsn) {
        s.Metr = inst.MetrNmbr;
        s.MetrBlnk = false;
        s.SetpBits = inst.Opts & PrvgOptSetp;
        s.AcptBits = inst.Opts & PrvgOptAcpt;
        s.Oprt = inst.Oprt;
        s.CrvePoin = inst.CrvePoin;
        // Without an enabled prove both groups of inputs can be edited, and Accept and Reject stay
        // off.
        r.SetpOn = true;
        r.AcptOn = true;
    }
    return r;
}

PrvgCmdRec PrvgCmdMake(const PrvgDataRec &d)
{
    PrvgCmdRec c;
    const uint32_t f = d.Stat.Flag;
    const bool bEnab = f & PrvgStatEnab, bRun = f & PrvgStatRunActv;
    // Either shortage allows another run. With 5 of 5 runs done but only 2 of 3 required runs
    // selected, Continue is still offered.
    c.Ctnu = bEnab && !bRun && (d.Stat.RunsDone < d.Pcfg.RunsTotl || d.Stat.RunsSlct < d.Pcfg.RunsSlct);
    c.RunC = bRun;
    c.Paus = bEnab;
    // Depends on selected runs alone, not on the enabled flag, so it can stay on after the prove
    // has ended.
    c.Rept = d.Stat.RunsSlct > 0;
    return c;
}

QString PrvgErrText(int16_t nCode)
{
    static const struct {
        int16_t code;
        const char *text;
    } aErr[] = {
        {0, "None"},
        {21, "Bad meter number"},
        {22, "Line meter not liquid pulse"},
        {23, "Incompatible measurement standard"},
        {24, "Unimplemented product group"},
        {25, "Unimplemented measured quantity"},
        {28, "Line meter in calibration"},
        {29, "Line meter not enabled"},
        {31, "Cannot prove master meter"},
        {32, "Master meter not liquid pulse"},
        {33, "Master meter incompatible config"},
        {38, "Master meter in calibration"},
        {39, "Master meter not enabled"},
        {51, "Invalid prover parameter"},
        {52, "Invalid prover controls"},
        {99, "Unimplemented configuration"},
    };
    // The number is kept in the text either way: 21 gives "Bad meter number (21)" and the unlisted
    // 34 gives "Unknown error 34".
    for (const auto &e : aErr)
        if (e.code == nCode)
            return QLatin1String(e.text) + QStringLiteral(" (") + QString::number(nCode) + QLatin1Char(')');
    return QStringLiteral("Unknown error ") + QString::number(nCode);
}

QString PrvgActvText(uint32_t f)
{
    // Outcomes are tested before the enabled flag and win over it: 0x0101 reads "Accepted",
    // whereas 0x0300 reads "Enabled, Run in progress".
    if (f & PrvgStatAcpt)
        return QStringLiteral("Accepted");
    if (f & PrvgStatRjctCmnd)
        return QStringLiteral("Rejected by command");
    if (f & PrvgStatRjctEmty)
        return QStringLiteral("Rejected (empty prove)");
    if (f & PrvgStatRjctZdiv)
        return QStringLiteral("Rejected (zero divide)");
    if (f & PrvgStatRjctAbrt)
        return QStringLiteral("Rejected (forced abort)");
    if (!(f & PrvgStatEnab))
        return QString();
    const QString e = QStringLiteral("Enabled");
    if (f & PrvgStatRunActv)
        return e + QStringLiteral(", Run in progress");
    if (f & PrvgStatPaus)
        return e + QStringLiteral(", Paused");
    if (f & PrvgStatRunTmot)
        return e + QStringLiteral(", Run timed out");
    if (f & PrvgStatRunCncl)
        return e + QStringLiteral(", Run cancel") + (Appl.UsEnglish ? QString() : QStringLiteral("l"))
             + QStringLiteral("ed");
    return e;
}

QString PrvgAplCText(int16_t nCode, uint32_t *pColr)
{
    uint32_t c = 0;
    QString s;
    if (nCode == -1)
        s = QStringLiteral("Curve shift");
    else if (nCode == -2)
        s = QStringLiteral("Static factor");
    else if (nCode == -32768) {
        s = QStringLiteral("Event log full");
        c = 0x0000FF;
    } else if (nCode == 0)
        s = QStringLiteral("Not applied");
    else if (nCode >= 1 && nCode <= 5)
        s = QStringLiteral("Curve point ") + QString::number(nCode);
    else {
        // The cast keeps a negative code to 16 bits, so -3 is passed on as 0xFFFD and not
        // sign-extended to eight digits.
        s = QStringLiteral("Unk ") + HexFld(uint16_t(nCode), 4) + QLatin1Char('h');
        c = 0xC000C0;
    }
    if (pColr)
        *pColr = c;
    return s;
}

QString PrvgNmbrText(int32_t n, int32_t nLow, int32_t nHigh, uint32_t *pColr)
{
    // Both limits are inclusive.
    const bool bOk = n >= nLow && n <= nHigh;
    if (pColr)
        *pColr = bOk ? 0 : 0xC000C0;
    return bOk ? QString::number(n) : QStringLiteral("Unk ") + QString::number(n);
}

QString PrvgCptn(int16_t nMode)
{
    switch (nMode) {
    case 0: return QStringLiteral("Meter Proving");
    case 1: return QStringLiteral("Meter Proving (Unidirectional Pipe)");
    case 2: return QStringLiteral("Meter Proving (Bidirectional Pipe)");
    case 3: return QStringLiteral("Meter Proving (Compact)");
    case 4: return QStringLiteral("Meter Proving (Master Meter)");
    default: return QString();
    }
}

PrvgLampRec PrvgLampMake(int16_t nMode, const PrvgInstRec &i)
{
    PrvgLampRec l;
    const int p = i.StagPhas;
    // Modes other than 1, 2 and 4 match no branch and return dark lamps and blank arrows.
    if (nMode == 1) {
        l.Udir = {i.Redy, i.Seal, p == 2, p == 5};
    } else if (nMode == 4) {
        l.Mmtr = {p == 1, p == 2, p == 5};
    } else if (nMode == 2) {
        const QString on[2] = {QStringLiteral(">"), QStringLiteral("<")};
        bool bGateA = false, bGateB = false;
        // The phase picks the gate and the arrow position: phases 1 to 3 move ">" from place 0 to
        // place 2, and phases 3 to 5 bring "<" back again.
        switch (p) {
        case 1:
            if (i.Seal)
                l.Arrw[0] = on[0];
            break;
        case 2:
            bGateA = true;
            l.Arrw[1] = on[0];
            break;
        case 3:
            // Gate B is lit only until a return signal comes. SealRetn turns the arrow round;
            // RedyRetn alone leaves both the gate and the arrow dark.
            bGateB = !i.SealRetn && !i.RedyRetn;
            if (i.SealRetn)
                l.Arrw[2] = on[1];
            else if (!i.RedyRetn)
                l.Arrw[2] = on[0];
            break;
        case 4:
            bGateB = true;
            l.Arrw[1] = on[1];
            break;
        case 5:
            // In the last phase gate A and the returning arrow stay lit until Redy is set.
            bGateA = !i.Redy;
            if (!i.Redy)
                l.Arrw[0] = on[1];
            break;
        default:
            break;
        }
        l.Bdir = {i.Redy, i.Seal, bGateA, bGateB, i.SealRetn, i.RedyRetn};
    }
    return l;
}

bool PrvgMetrOk(int16_t m)
{
    // MetrMax caps the count the module type reports, and the lower limit of 1 matters because
    // callers index with m - 1.
    return m >= 1 && m <= std::min<int>(MdlTCurr.Mtrs, MetrMax);
}

QString PrvgRateLabl(int16_t m)
{
    if (!PrvgMetrOk(m))
        return QString();
    const MetrOnlnRec &o = MetrOnln[m - 1];
    return QStringLiteral("Meter flow rate, ") + CvalName(3, o.Clss.PrdGrup) + QStringLiteral(" (")
         + o.Unit.UnitText[size_t(UnitIndx(2, 1))] + QLatin1Char(')');
}

int PrvgMsysRow(int16_t n)
{
    return n >= 0 && n < int(MsysInfo.size()) ? n : -1;
}

int PrvgDnsURow(int16_t n)
{
    return n >= 0 && n < int(DnsUInfo.size()) ? n : -1;
}

namespace {

// The member pointer selects the column, so the unit functions below share one bounds check.
QString MsysText(int16_t n, QString MsysInfoRec::*pText)
{
    const int r = PrvgMsysRow(n);
    return r < 0 ? QString() : MsysInfo[size_t(r)].*pText;
}

} // namespace

QString PrvgTempUnit(int16_t n) { return MsysText(n, &MsysInfoRec::TempUnit); }
QString PrvgPresUnit(int16_t n) { return MsysText(n, &MsysInfoRec::PrsUnit); }
QString PrvgMassUnit(int16_t n) { return MsysText(n, &MsysInfoRec::MassUnit); }
QString PrvgWtrCUnit(int16_t n) { return MsysText(n, &MsysInfoRec::WtrCUnit); }
QString PrvgLngtUnit(int16_t n) { return MsysText(n, &MsysInfoRec::LngtUnit); }

QString PrvgDensUnit(int16_t n)
{
    const int r = PrvgDnsURow(n);
    return r < 0 ? QString() : DnsUInfo[size_t(r)].Unit;
}

QString PrvgDensPtrn(int16_t n)
{
    const int r = PrvgDnsURow(n);
    // An unknown density unit still yields a usable number pattern, whereas its unit text is
    // empty.
    return r < 0 ? QStringLiteral("0.0###") : DnsUInfo[size_t(r)].Ptrn;
}

int PrvgRunsDone(const PrvgDataRec &d)
{
    // The count comes from the module and is used as an index, so it is held to 0..PrvgRunMax
    // whatever was sent.
    return std::clamp<int>(d.Stat.RunsDone, 0, PrvgRunMax);
}

int PrvgRunsTotl(const PrvgDataRec &d)
{
    return std::clamp<int>(d.Pcfg.RunsTotl, 0, PrvgRunMax);
}

QString PrvgTstpText(const PrvgDataRec &d)
{
    const uint32_t f = d.Stat.Flag;
    if (f & PrvgStatAcpt)
        return d.Acpt.AcptDttmText;
    // Enabled is tested before rejected here, the reverse of PrvgActvText: flags 0x0110 give "<in
    // progress>" here and "Rejected by command" there.
    if (f & PrvgStatEnab)
        return QStringLiteral("<in progress>");
    if (f & PrvgStatRjct)
        return QStringLiteral("<rejected>");
    return QStringLiteral("<unavailable>");
}

QString PrvgFlot(float f)
{
    return SnglText(f, Appl.DcmlSymb);
}

QString PrvgFmat(float f, const char *pPtrn)
{
    return NumFmat(double(f), QLatin1String(pPtrn));
}

QString PulsFmat(int nRow, float fValu)
{
    // The exact comparison is meant for a ratio of precisely 1; any other value, however close,
    // shows decimals.
    if (PrvgData.Pcfg.IntpRato == 1.0f)
        return PrvgFmat(fValu, "0");
    // The blank stands in for the fourth decimal, so 12.3456 in the average and 12.346 in a run
    // take the same number of characters.
    return nRow == 0 ? PrvgFmat(fValu, "0.0000") : PrvgFmat(fValu, "0.000") + QLatin1Char(' ');
}
