#include "MonrRpt.h"

#include "ApplGlob.h"
#include "EntryUtil.h"
#include "FormUtil.h"
#include "IsclTabl.h"
#include "LinkState.h"
#include "MdlType.h"
#include "MetrSync.h"
#include "MsysInfo.h"
#include "PrntPage.h"
#include "UnitUtil.h"

namespace {
struct MtrdRptWrit {
    QString Text, Csv;

    void Line(const QString &sValu, const QString &sLabl)
    {
        Text += TAB + FldPad(sLabl, 79) + sValu + CRLF;
        Csv += CsvQuote(Appl.PrntIndt + sLabl) + Appl.ListSep + CsvQuoteIf(sValu) + CRLF;
    }
    void Line(float f, const QString &sLabl) { Line(MonrNmbr(f), sLabl); }
    void Line(uint32_t n, const QString &sLabl) { Line(MonrNmbr(n), sLabl); }
    void Line(int32_t n, const QString &sLabl) { Line(MonrNmbr(n), sLabl); }
    void Line(int16_t n, const QString &sLabl) { Line(QString::number(n), sLabl); }

    void Accm(int16_t c, const MetrOnlnRec &o, const OnlnDataRec &d)
    {
        if (!CvalApplies(c, o.Clss))
            return;
        const QString sName = CvalName(c, o.Clss.PrdGrup);
        const QString sAcum = o.Unit.UnitText[CvalUnitBase(c) + 2];
        const QString sRate = o.Unit.UnitText[CvalUnitBase(c) + 1];
        // Accumulators are held by value class: 0 mass, 1 energy, 2 net, 3 gross, 4 gross standard,
        // 5 water.
        Line(d.Acum[c].Acum, sName + QStringLiteral(" accumulator: totalizer (") + sAcum + u')');
        Line(d.Acum[c].Rsdu, sName + QStringLiteral(" accumulator: residue (") + sAcum + u')');
        Line(d.Rate[c], sName + QStringLiteral(" flow rate (") + sRate + u')');
    }
    void Bit(uint32_t nWord, int16_t nBit, const QString &sText)
    {
        Line(((nWord >> nBit) & 1) ? QStringLiteral("  yes") : QStringLiteral("  -"), PrntBitn(nBit) + sText);
    }
};
} // namespace

namespace {

// The inputs, raw and scaled, and the values of the meter's primary device.
void MtrdRptInpt(MtrdRptWrit &w, const MetrOnlnRec &o, const OnlnDataRec &d)
{
    const MetrClss &c = o.Clss;
    const MsysInfoRec &sys = MonrSyst(c);
    const QString sDens = MonrDensUnit(c);
    const bool bLinr = c.Devc == 1;
    const bool bLiqd = c.PrdGrup != 0;
    auto Fmat = [&](int k) { return IsclRcrdFmat(o.Iscl[k]); };
    auto Raw = [&](int k, bool bTemp, bool bFlot) {
        return PinpRawText(d.PinpRaw[k], o.Iscl[k].RawFmat, bTemp, bFlot, MdlTCurr.Sg16);
    };
    w.Line(Raw(0, true, false), QStringLiteral("Temperature input (") + Fmat(0) + u')');
    w.Line(d.PinpScal[0], QStringLiteral("Temperature (") + sys.TempUnit + u')');
    w.Line(Raw(1, false, false), QStringLiteral("Pressure input (") + Fmat(1) + u')');
    w.Line(d.PinpScal[1], QStringLiteral("Pressure (") + sys.PrsUnit + QStringLiteral("g)"));

    if (!bLinr && c.PrmInpt != 1) {
        w.Line(Raw(2, false, false), QStringLiteral("Differential pressure input (") + Fmat(2) + u')');
        w.Line(d.PinpScal[2], QStringLiteral("Differential pressure (") + sys.DfPrUnit + u')');
    } else if (!bLinr) {
        w.Line(Raw(2, false, false), QStringLiteral("Flow rate input (") + Fmat(2) + u')');
        const QString sUnit = UnitSymb(SiteImage.MdlTIndx, o.Unit.UnitCode[0], o.Unit.PrmQnty, o.Unit.PrmPerd);
        w.Line(d.PinpScal[2], QStringLiteral("Flow rate (") + sUnit + u')');
    } else if (FirmVrsn >= 0x205) {
        w.Line(Raw(2, false, false), QStringLiteral("Pulse frequency input (") + Fmat(2) + u')');
        w.Line(d.PinpScal[2], QStringLiteral("Pulse frequency (Hz)"));
    }

    if (bLiqd) {
        w.Line(Raw(3, false, o.DmtrType != 0), QStringLiteral("Density input (") + Fmat(3) + u')');
        w.Line(d.PinpScal[3], QStringLiteral("Density (") + sDens + u')');
        w.Line(Raw(4, false, false), QStringLiteral("Water content input (") + Fmat(4) + u')');
        w.Line(d.PinpScal[4], QStringLiteral("Water content (%)"));
    }

    if (bLinr) {
        w.Line(d.Kfac, QStringLiteral("K-factor (") + o.Unit.UnitText[0] + u')');
        w.Line(d.MetrFctr, QStringLiteral("Meter factor"));
        if (c.PrmInpt != 1) {
            w.Line(d.PrevPuls, QStringLiteral("Pulse count, previous input"));
            w.Line(d.MstrPuls, QStringLiteral("Pulse count, current master"));
            w.Line(d.StrtPuls, QStringLiteral("Pulse count, startup input"));
            w.Line(d.CurrPuls, QStringLiteral("Pulse count, current input"));
        }
        w.Line(d.PulsFreq, QStringLiteral("Pulse frequency (Hz)"));
    } else if (c.PrmInpt != 1) {
        w.Line(d.PresExtn, QStringLiteral("Pressure extension"));
        w.Line(d.Ev, QStringLiteral("Velocity of approach factor Ev"));
        w.Line(d.Yfac, QStringLiteral("Expansion factor Y"));
        w.Line(d.Cd, QStringLiteral("Discharge coefficient Cd"));
        w.Line(d.ErrCode[0], QStringLiteral("Orifice characterization error"));
    }
}

// The calculation's values: of a liquid or of a gas.
void MtrdRptCalc(MtrdRptWrit &w, const MetrOnlnRec &o, const OnlnDataRec &d)
{
    const MetrClss &c = o.Clss;
    const MsysInfoRec &sys = MonrSyst(c);
    const QString sDens = MonrDensUnit(c);
    const bool bLiqd = c.PrdGrup != 0;
    const int16_t G = c.PrdGrup;
    const QString sVapo = QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure");
    if (bLiqd) {
        if (FirmVrsn >= 0x205 && G != 5 && G != 6)
            w.Line(d.ThrmCoef, QStringLiteral("Thermal exp'n coef at 60°F (/") + sys.TempUnit + u')');
        w.Line(d.Dens15, QStringLiteral("Density at ") + MsysInfo[1].TempBaseText + QStringLiteral(" (") + sDens + u')');
        w.Line(d.DensCorr, QStringLiteral("Corrected density (") + sDens + u')');
        w.Line(d.VaprPres, sVapo + QStringLiteral(" (") + sys.PrsUnit + QStringLiteral("g)"));
        w.Line(d.Ctl, QStringLiteral("Ctl"));
        w.Line(d.CplA, QStringLiteral("Cpl A factor"));
        w.Line(d.CplB, QStringLiteral("Cpl B factor"));
        w.Line(d.CplF, QStringLiteral("Cpl F factor"));
        w.Line(d.Cpl, QStringLiteral("Cpl"));
        if (FirmVrsn >= 0x205)
            w.Line(d.Ctpl, QStringLiteral("Ctpl"));
        w.Line(d.Csw, QStringLiteral("Csw"));
        w.Line(d.ErrCode[5], sVapo + QStringLiteral(" error"));
        w.Line(d.ErrCode[3], QStringLiteral("Reference density error"));
        w.Line(d.ErrCode[4], QStringLiteral("Temperature correction error"));
        w.Line(d.ErrCode[6], QStringLiteral("Pressure correction error"));
        if (G == 4 || G == 6)
            w.Line(d.ErrCode[7], QStringLiteral("Water temperature error"));
    } else {
        w.Line(d.MolrMass, QStringLiteral("Molar mass of mixture"));
        w.Line(d.IdelRd, QStringLiteral("Ideal gas relative density"));
        w.Line(d.RelDens, QStringLiteral("Relative density ") + sys.RelDBaseText);
        w.Line(d.RefDens, QStringLiteral("Reference density (") + sDens + u')');
        w.Line(d.FlowDens, QStringLiteral("Flowing density (") + sDens + u')');
        w.Line(d.Fpv, QStringLiteral("Fpv"));
        w.Line(d.RefZ, QStringLiteral("Reference compressibility"));
        w.Line(d.FlowZ, QStringLiteral("Flowing compressibility"));
        w.Line(d.CmpsFctr, QStringLiteral("Composition factor"));
        w.Line(d.ErrCode[1], QStringLiteral("Analysis characterization error"));
        w.Line(d.ErrCode[2], QStringLiteral("Compressibility calculation error"));
    }
}

// The alarm word and its bits.
void MtrdRptAlrm(MtrdRptWrit &w, const MetrOnlnRec &o, const OnlnDataRec &d)
{
    const MetrClss &c = o.Clss;
    const QString &SEP = Appl.ListSep;
    const bool bLiqd = c.PrdGrup != 0;
    const QString sVapo = QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure");
    w.Line(MonrAlrm(d.AlrmWord), QStringLiteral("Alarms (details below)"));
    w.Text += CRLF + TAB + QStringLiteral("Alarm Bits") + CRLF;
    w.Csv += CRLF + SEP + QStringLiteral("Alarm Bits") + CRLF;
    const QString sPrmI = PrmIName(c.Devc, c.PrmInpt, true);
    const bool bOld = FirmVrsn < 0x205;
    const QString aBit[16] = {
        QStringLiteral("Temperature input out of range"),
        QStringLiteral("Pressure input out of range"),
        sPrmI + QStringLiteral(" input out of range"),
        QStringLiteral("Density input out of range"),
        QStringLiteral("Water content input out of range"),
        sPrmI + QStringLiteral(" low"),
        QStringLiteral("Orifice pressure exception"),
        QStringLiteral("Accumulator overflow"),
        QStringLiteral("Orifice characterization error"),
        bOld ? QStringLiteral("Analysis total zero") : QString(),
        bOld ? QStringLiteral("Analysis total not normalized") : QStringLiteral("Analysis characterization error"),
        (bLiqd ? QStringLiteral("High water") : QStringLiteral("Compressibility calculation")) + QStringLiteral(" error"),
        QStringLiteral("Reference density error"),
        QStringLiteral("Temperature correction error"),
        sVapo + QStringLiteral(" error"),
        QStringLiteral("Pressure correction error"),
    };
    for (int16_t b = 0; b < 16; ++b)
        w.Bit(d.AlrmWord, b, aBit[b]);
}

} // namespace

MtrdRptRslt MtrdRptBuild(int16_t m, const QString &sSnam, const QString &sPjct, const QString &sMtag,
                         const QString &sStmA)
{
    const MetrOnlnRec &o = MetrOnln[m - 1];
    const OnlnDataRec &d = OnlnData[m - 1];
    const QString &SEP = Appl.ListSep;

    PrntDateSet();
    MtrdRptWrit w;
    w.Text = MonrTextHead(sSnam, sPjct);
    w.Csv = MonrCsvHead(sSnam, sPjct) + CRLF;
    const QString sMetr = Appl.PrntIndt + QStringLiteral("Meter %1:").arg(m) + CRLF;
    w.Text += sMetr;
    w.Csv += sMetr;
    w.Line(sMtag.trimmed(), QStringLiteral("Tag"));
    if (MdlTCurr.Mult)
        w.Line(sStmA, QStringLiteral("Active stream"));

    if (!(o.CtrlOpts & 0x8000)) {
        const QString sOff = QStringLiteral("This meter channel is not enabled or used.");
        w.Text += TAB + sOff + CRLF;
        w.Csv += SEP + sOff + CRLF;
        return {w.Text, w.Csv};
    }

    for (int16_t k : {3, 4, 2, 1, 0, 5})
        w.Accm(k, o, d);

    MtrdRptInpt(w, o, d);
    MtrdRptCalc(w, o, d);
    MtrdRptAlrm(w, o, d);
    return {w.Text, w.Csv};
}
