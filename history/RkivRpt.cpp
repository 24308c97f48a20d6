/*
 * Builds the archive report in one pass over the column store: RkivRptBuild writes each archive
 * column's page through RkivRptLine, which adds the same line to the CSV table as it goes. The
 * line counter restarts for each column and the rows are walked in the same order, so line k means
 * the same item on each page and the CSV values line up. Column 1 lays down the CSV descriptions
 * and later columns add values. RkivLogText, RkivLogCsv and RkivPrntPages read the finished
 * record, so the build has to come first.
 */
#include "history/RkivRpt.h"
#include "model/DomnText.h"

#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "history/RkivRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/RkivTabl.h"
#include "platform/LumoUtl.h"
#include "platform/NumText.h"
#include "platform/PrntSink.h"
#include "projfile/PrntPage.h"

#include <algorithm>

namespace {

const QString Indt = QStringLiteral("    ");

// CurrMetr counts from 1 and the table from 0, so meter 1 is element 0; a number outside 1 to
// MetrMax is pulled to the nearest end instead of indexing past the table.
const MetrOnlnRec &Onln() { return MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, MetrMax) - 1)]; }

QString PrmI(bool bCapt)
{
    const MetrOnlnRec &o = Onln();
    return PrmIName(o.Clss.Devc, o.Clss.PrmInpt, bCapt);
}

// Holds the labels that both alarm label functions share; bits 0 to 5 and 7 are worded by the
// callers, and a bit without a label gives an empty string. Some depend on the firmware: at
// FirmVrsn 0x204 bit 9 reads as a zero analysis total, at 0x205 it has no label and bit 10 changes
// its meaning.
QString AlrmCmmn(int16_t nBit)
{
    switch (nBit) {
    case 6: return QStringLiteral("Orifice pressure exception");
    case 8: return QStringLiteral("Orifice characterization error");
    case 9: return FirmVrsn < 0x205 ? QStringLiteral("Analysis total zero") : QString();
    case 10:
        return FirmVrsn < 0x205 ? QStringLiteral("Analysis total not normalized")
                                : QStringLiteral("Analysis characterization error");
    case 11:
        return (Onln().Clss.PrdGrup != 0 ? QStringLiteral("High water") : QStringLiteral("Compressibility calculation"))
            + QStringLiteral(" error");
    case 12: return QStringLiteral("Reference density error");
    case 13: return QStringLiteral("Temperature correction error");
    case 14: return QStringLiteral("Vapo") + VapoSpel() + QStringLiteral("r pressure error");
    case 15: return QStringLiteral("Pressure correction error");
    default: return QString();
    }
}

} // namespace

QString RkivAlrmRptLabl(int16_t nBit)
{
    switch (nBit) {
    case 0: return QStringLiteral("Temperature input out of range");
    case 1: return QStringLiteral("Pressure input out of range");
    case 2: return PrmI(true) + QStringLiteral(" input out of range");
    case 3: return QStringLiteral("Density input out of range");
    case 4: return QStringLiteral("Water content input out of range");
    case 5: return PrmI(true) + QStringLiteral(" low");
    case 7: return QStringLiteral("Accumulator overflow");
    default: return AlrmCmmn(nBit);
    }
}

// The bits mean the same as in RkivAlrmRptLabl and just the wording differs, so a change to a
// bit's meaning belongs in both.
QString RkivAlrmBmapLabl(int16_t nBit)
{
    switch (nBit) {
    case 0: return QStringLiteral("Input out of range: temperature");
    case 1: return QStringLiteral("Input out of range: pressure");
    case 2: return QStringLiteral("Input out of range: ") + PrmI(false);
    case 3: return QStringLiteral("Input out of range: density");
    case 4: return QStringLiteral("Input out of range: water content");
    case 5: return PrmI(true) + QStringLiteral(" low");
    case 7: return QStringLiteral("Accumulation overflow");
    default: return AlrmCmmn(nBit);
    }
}

QString RkivStatLabl(int16_t nBit)
{
    // Bits count from 0 and streams from 1: bit 0 is stream 1, bit 3 is stream 4.
    if (nBit >= 0 && nBit <= 3)
        return QStringLiteral("Stream %1 was active").arg(nBit + 1);
    switch (nBit) {
    case 11: return QStringLiteral("Meter was enabled");
    case 12: return QStringLiteral("Backplane communication fault");
    case 13: return QStringLiteral("Measurement configuration changed");
    case 14: return QStringLiteral("Power up");
    case 15: return QStringLiteral("Cold start");
    default: return QString();
    }
}

void RkivRptLine(RkivRptRec &rpt, int &nCntr, QString &sPage, const QString &sValu, const QString &sDesc)
{
    const int k = ++nCntr;
    if (!sDesc.isEmpty() && !sValu.isEmpty())
        sPage += TAB + FldPad(sDesc, 79) + sValu + CRLF;
    else if (!sDesc.isEmpty())
        sPage += TAB + sDesc + CRLF;
    else if (!sValu.isEmpty())
        sPage += TAB + sValu + CRLF;
    else
        sPage += CRLF;
    if (rpt.RkivCsvBuild) {
        // Grows the list until line k exists, so a blank report line leaves an empty CSV line and
        // later rows keep their place.
        while (rpt.RkivCsvLines.size() <= k)
            rpt.RkivCsvLines.append(QString());
        if (!sDesc.isEmpty())
            rpt.RkivCsvLines[k] = CsvQuote(Indt + sDesc);
    }
    // The size test matters once building is off: a value on a line that column 1 did not have is
    // left out of the CSV instead of being written past the end.
    if (!sValu.isEmpty() && k < rpt.RkivCsvLines.size())
        rpt.RkivCsvLines[k] += Appl.ListSep + CsvQuoteIf(sValu);
}

void RkivRptBit(RkivRptRec &rpt, int &nCntr, QString &sPage, int32_t nWord, int16_t nBit, const QString &sLabl)
{
    RkivRptLine(rpt, nCntr, sPage, LumoBitMskTst(nWord, nBit) ? QStringLiteral("  yes") : QStringLiteral("  -"),
                PrntBitn(nBit) + sLabl);
}

void RkivRptBuild(RkivRptRec &rpt, const RkivRptName &name)
{
    const int16_t m = CurrMetr;
    const MetrOnlnRec &o = Onln();
    const QString sTitl = RkivPerdName(RkivStor.File) + QStringLiteral(" Archive");
    PrntDateSet();
    rpt.RkivPages.clear();
    // Indexing does not grow a QStringList, so the elements have to exist before a page is
    // assigned by column number.
    for (int c = 0; c <= RkivStor.ColmCnt; ++c)
        rpt.RkivPages.append(QString());
    rpt.RkivCsvBuild = true;
    const QString SEP = Appl.ListSep;
    for (int c = 1; c <= RkivStor.ColmCnt; ++c) {
        const RkivColmRec &colm = RkivStor.Colm[size_t(c)];
        QString sPage = PrntHead(name.Snam, name.Pjct, sTitl, QString(), QString(), PrntWdth);
        sPage += Indt + QStringLiteral("Meter %1:").arg(m) + CRLF;
        sPage += TAB + FldPad(QStringLiteral("Tag"), 79) + name.Mtag + CRLF;
        if (c == 1)
            rpt.RkivCsvLines = QStringList{
                PrntTitl(sTitl) + CRLF + QStringLiteral("Date:") + SEP + PrntJob.Date + CRLF + Indt
                + QStringLiteral("Site Name: ") + SEP + CsvQuote(name.Snam.trimmed()) + CRLF + Indt
                + QStringLiteral("Project:  ") + SEP + CsvQuote(name.Pjct.trimmed()) + CRLF + Indt
                + QStringLiteral("Meter %1:").arg(m) + CRLF + Indt + QStringLiteral("Tag") + SEP
                + CsvQuote(name.Mtag.trimmed()) + CRLF};
        int n = 0;
        RkivRptLine(rpt, n, sPage, colm.Cell[0].Text, QStringLiteral("Archive"));
        RkivRptLine(rpt, n, sPage, QString(), QString());
        // Bit 0x8000 marks the meter as enabled; without it the page gets a single sentence in
        // place of the rows.
        if (o.CtrlOpts & 0x8000) {
            int nAlrmRow = 0;
            for (int r = 1; r < RkivStor.RowCnt; ++r) {
                const RkivRowDefRec &def = RkivStor.RowDef[size_t(r)];
                if (r >= RkivStor.RowFrst && def.Alrm == 1)
                    nAlrmRow = r;
                // A row marked Mult has no fixed meaning, so its raw 32 bits are shown in six
                // readings under a line with the description alone. A high word of 0xFFFF, for
                // example, gives -1 signed and 65535 unsigned.
                if (r >= RkivStor.RowFrst && def.Mult) {
                    RkivRptLine(rpt, n, sPage, QString(), RkivStor.Desc[size_t(r)].Text);
                    ValuSpltRec v;
                    ValuSplt(v, colm.Valu[size_t(r)].Lng());
                    const QString aText[6] = {SnglText(v.Flot, Appl.DcmlSymb), QString::number(v.Lng),
                                              QString::number(v.HiI), QString::number(v.LoI),
                                              QString::number(v.HiU), QString::number(v.LoU)};
                    const char *const aDesc[6] = {"as Floating Point", "as Long Integer",
                                                  "as Short Integer (high word, signed)",
                                                  "as Short Integer (low word, signed)",
                                                  "as Short Integer (high word, unsigned)",
                                                  "as Short Integer (low word, unsigned)"};
                    for (int i = 0; i < 6; ++i)
                        RkivRptLine(rpt, n, sPage, aText[i], Indt + QLatin1String(aDesc[i]));
                } else
                    RkivRptLine(rpt, n, sPage, colm.Cell[size_t(r)].Text, RkivStor.Desc[size_t(r)].Text);
            }
            int32_t nAlrm = 0;
            // When the data rows start after row 3, the alarm word comes from the column's own
            // field, and 3 serves just as a nonzero mark that there is one. Otherwise it is the
            // value of the last data row flagged Alrm; with no such row the bit block is skipped.
            if (RkivStor.RowFrst > 3) {
                nAlrmRow = 3;
                nAlrm = colm.Alrm;
            } else if (nAlrmRow != 0)
                nAlrm = colm.Valu[size_t(nAlrmRow)].Lng();
            if (nAlrmRow != 0) {
                RkivRptLine(rpt, n, sPage, QString(), QString());
                RkivRptLine(rpt, n, sPage, QString(), QStringLiteral("Alarm Bits"));
                for (int16_t b = 0; b < 16; ++b)
                    RkivRptBit(rpt, n, sPage, nAlrm, b, RkivAlrmRptLabl(b));
            }
            if (RkivStor.RowFrst > 4) {
                RkivRptLine(rpt, n, sPage, QString(), QString());
                RkivRptLine(rpt, n, sPage, QString(), QStringLiteral("Status Bits"));
                // The stream bits 0 to 3 are listed when the model has Mult set; bits 4 to 10 have
                // no label and are passed over.
                if (MdlTCurr.Mult)
                    for (int16_t b = 0; b < 4; ++b)
                        RkivRptBit(rpt, n, sPage, colm.Stat, b, RkivStatLabl(b));
                for (int16_t b = 11; b < 16; ++b)
                    RkivRptBit(rpt, n, sPage, colm.Stat, b, RkivStatLabl(b));
            }
        } else
            RkivRptLine(rpt, n, sPage, QStringLiteral("This meter is disabled."), QString());
        rpt.RkivPages[c] = sPage;
        // From the second column on, RkivRptLine adds values but no descriptions or new lines.
        rpt.RkivCsvBuild = false;
    }
}

QString RkivLogText(const RkivRptRec &rpt)
{
    QString s;
    // Element 0 is an empty string; starting there would put three line breaks ahead of the first
    // page.
    for (int c = 1; c < rpt.RkivPages.size(); ++c)
        s += rpt.RkivPages[c] + CRLF + CRLF + CRLF;
    return s;
}

QString RkivLogCsv(const RkivRptRec &rpt)
{
    QString s;
    for (const QString &l : rpt.RkivCsvLines)
        s += l + CRLF;
    return s;
}

bool RkivPrntPages(const RkivRptRec &rpt)
{
    for (int c = 1; c < rpt.RkivPages.size(); ++c) {
        if (c > 1)
            PrntDev().NewPage();
        PrntTop();
        // A tab in a page stands where the report indent goes.
        QString s = rpt.RkivPages[c];
        s.replace(TAB, Indt);
        PrntDev().Print(s, false);
    }
    return PrntDone();
}
