/*
 * Builds one meter's detail report as plain text and as CSV in a single pass. MtrdRptBuild writes
 * the heads, the meter line, the tag and the stream, then the accumulators, the value lines of the
 * shared row table and last the alarm bits. MtrdRptWrit holds both outputs, and its Line methods
 * append to both at once, which keeps them in step; headings and notes are appended to each string
 * by hand. A channel that is not enabled ends the report before its values.
 */
#include "model/DomnText.h"
#include "monitor/MonrRpt.h"

#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/MetrSync.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/UnitUtil.h"
#include "monitor/MtrdRow.h"
#include "projfile/PrntPage.h"

#include <algorithm>
#include <vector>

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

    // Writes three lines for value class c, or none if the meter's class does not have it, so
    // callers can pass every class without testing first.
    void Accm(int16_t c, const MetrOnlnRec &o, const OnlnDataRec &d)
    {
        if (!CvalApplies(c, o.Clss))
            return;
        const QString sName = CvalName(c, o.Clss.PrdGrup);
        // A class's unit texts lie together from CvalUnitBase(c): one further is the flow-rate
        // unit and two further the accumulation unit, which the residue shares.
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
        // The shift brings bit nBit down to the lowest place. With nWord 0x0005, bits 0 and 2 give
        // "yes" and bit 1 gives the dash.
        Line(((nWord >> nBit) & 1) ? QStringLiteral("  yes") : QStringLiteral("  -"), PrntBitn(nBit) + sText);
    }
};
} // namespace

namespace {

// The value lines, in the report's order.
void MtrdRptValu(MtrdRptWrit &w, const MetrOnlnRec &o, const OnlnDataRec &d)
{
    // The table stands in the window's order, so pointers to the rows that apply are collected and
    // sorted by place.
    std::vector<const MtrdRowRec *> aLine;
    for (const MtrdRowRec &r : MtrdRowTabl())
        if (r.nRpt > 0 && (!r.pHas || r.pHas(o)))
            aLine.push_back(&r);
    // The sort is stable, so rows that share a place keep their table order: places 3, 1, 3 come
    // out as 1, then the two 3s as they stood.
    std::stable_sort(aLine.begin(), aLine.end(), [](const MtrdRowRec *x, const MtrdRowRec *y) { return x->nRpt < y->nRpt; });
    // pLabl and pValu are called without a null test, so a table row with nRpt above 0 must supply
    // both.
    for (const MtrdRowRec *r : aLine)
        w.Line(r->pValu(o, d, false), r->pLabl(o));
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
    // The index is the bit number in the alarm word, so the order of the texts is fixed. From
    // firmware 0x205 on bit 9 has an empty text, but its line is still written.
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

// m counts from 1 and is used as an index without a range test, so the caller must pass an
// existing meter.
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

    // Bit 15 of the control options marks the channel as enabled. Without it both outputs end with
    // this note.
    if (!(o.CtrlOpts & 0x8000)) {
        const QString sOff = QStringLiteral("This meter channel is not enabled or used.");
        w.Text += TAB + sOff + CRLF;
        w.Csv += SEP + sOff + CRLF;
        return {w.Text, w.Csv};
    }

    // The lines go out as gross, gross standard, net, energy, mass and water, the order the
    // accumulator window also uses.
    for (int16_t k : {3, 4, 2, 1, 0, 5})
        w.Accm(k, o, d);

    MtrdRptValu(w, o, d);
    MtrdRptAlrm(w, o, d);
    return {w.Text, w.Csv};
}
