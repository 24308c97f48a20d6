#include "MonrRpt.h"

#include "ApplGlob.h"
#include "EntryUtil.h"
#include "LinkState.h"
#include "MdlType.h"
#include "MetrSync.h"
#include "MsysInfo.h"
#include "PrntPage.h"
#include "UnitUtil.h"

#include <QStringList>

QString MonrNmbr(float f)
{
    return PrntNmbr(f);
}

QString MonrNmbr(uint32_t n)
{
    return QString::number(n);
}

QString MonrAlrm(uint32_t nAlrm)
{
    return HexFld(int32_t(nAlrm & 0xFFFF), 4) + QStringLiteral("h");
}

const MsysInfoRec &MonrSyst(const MetrClss &c)
{
    return MsysInfo[c.UnitSyst == 1 ? 1 : 0];
}

QString MonrDensUnit(const MetrClss &c)
{
    return DnsUInfo[c.DnsUnit >= 0 && c.DnsUnit <= 2 ? c.DnsUnit : 0].Unit;
}

QString MonrTextHead(const QString &sSnam, const QString &sPjct)
{
    return PrntHead(sSnam, sPjct, MonrRptTitl, QString(), QString(), PrntWdth);
}

QString MonrCsvHead(const QString &sSnam, const QString &sPjct)
{
    const QString &SEP = Appl.ListSep, &IND = Appl.PrntIndt;
    return PrntTitl(MonrRptTitl) + SEP + QStringLiteral("Date:") + SEP + PrntJob.Date + CRLF + IND +
           QStringLiteral("Site Name: ") + SEP + CsvQuote(sSnam.trimmed()) + CRLF + IND + QStringLiteral("Project:  ") +
           SEP + CsvQuote(sPjct.trimmed()) + CRLF;
}

namespace {
// The CSV rows of one poll: row k holds line k of every meter side by side. Meter 1 makes the
// rows and writes their labels; the others only add their cells.
class OvrlRows {
public:
    QStringList aRow{QString()};
    bool bFrst = true;

    // One line: into the text when shown, and unless nCntr is negative into the next row.
    void Line(int &nCntr, QString &sText, bool bShow, const QString &sValu, const QString &sLabl,
              const QString &sUnit)
    {
        if (bShow)
            sText += TAB + FldPad(sUnit.isEmpty() ? sLabl : sLabl + QStringLiteral(" (") + sUnit + u')', 79) + sValu + CRLF;
        if (nCntr < 0)
            return;
        const int k = ++nCntr;
        const QString &SEP = Appl.ListSep;
        if (bFrst) {
            while (aRow.size() <= k)
                aRow.append(QString());
            if (!sLabl.isEmpty())
                aRow[k] += CsvQuote(Appl.PrntIndt + sLabl);
        }
        if (bShow)
            aRow[k] += SEP + CsvQuoteIf(sValu) + SEP + sUnit;
        else
            aRow[k] += SEP + SEP;
    }
};
} // namespace

OvrlRptRslt OvrlRptBuild(const OvrlRptBoxs &box)
{
    PrntDateSet();
    QString sText = MonrTextHead(box.Snam, box.Pjct);
    OvrlRows rows;
    rows.aRow[0] = MonrCsvHead(box.Snam, box.Pjct);
    const QString &IND = Appl.PrntIndt;
    const int16_t t = SiteImage.MdlTIndx;

    for (int16_t n = 1; n <= MdlTCurr.Mtrs; ++n) {
        const MetrOnlnRec &o = MetrOnln[n - 1];
        const OnlnDataRec &d = OnlnData[n - 1];
        const MetrClss &c = o.Clss;
        const UnitCnfg &u = o.Unit;
        const MsysInfoRec &sys = MonrSyst(c);
        const bool E = (o.CtrlOpts & 0x8000) != 0;
        const int16_t G = c.PrdGrup;
        const bool bGass = G == 0;
        const QString sGrsS = QStringLiteral("Gross ") +
                              (G == 4 || G == 6 ? QStringLiteral("clean oil") : QStringLiteral("standard"));
        const QString sVolA = u.UnitText[CvalUnitBase(2) + 2], sVolR = u.UnitText[CvalUnitBase(2) + 1];
        const QString sEnrA = u.UnitText[CvalUnitBase(1) + 2], sEnrR = u.UnitText[CvalUnitBase(1) + 1];
        const QString sMasA = u.UnitText[CvalUnitBase(0) + 2], sMasR = u.UnitText[CvalUnitBase(0) + 1];
        auto Acum = [&](int k) { return MonrNmbr(d.Acum[k].Acum); };
        auto Rate = [&](int k) { return MonrNmbr(d.Rate[k]); };

        sText += IND + QStringLiteral("Meter %1:").arg(n) + CRLF;
        int r = 0;
        QString sNone;
        rows.Line(r, sNone, true, QString::number(n) + (E ? QString() : QStringLiteral(" (disabled)")),
                  QStringLiteral("Meter number"), QString());
        rows.Line(r, sText, true, box.Mtag[n - 1].trimmed(), QStringLiteral("Tag"), QString());
        if (MdlTCurr.Mult)
            rows.Line(r, sText, true, box.StmA[n - 1], QStringLiteral("Active stream"), QString());
        if (!E)
            sText += CRLF + TAB + QStringLiteral("This meter channel is disabled.") + CRLF;
        rows.Line(r, sText, E, Acum(3), QStringLiteral("Gross accumulator, totalizer"), sVolA);
        rows.Line(r, sText, E && !bGass, Acum(4), sGrsS + QStringLiteral(" accumulator, totalizer"), sVolA);
        rows.Line(r, sText, E, Acum(2), QStringLiteral("Net accumulator, totalizer"), sVolA);
        rows.Line(r, sText, E && bGass, Acum(1), QStringLiteral("Energy accumulator, totalizer"), sEnrA);
        rows.Line(r, sText, E, Acum(0), QStringLiteral("Mass accumulator, totalizer"), sMasA);
        rows.Line(r, sText, E, Rate(3), QStringLiteral("Gross flow rate"), sVolR);
        rows.Line(r, sText, E && !bGass, Rate(4), sGrsS + QStringLiteral(" flow rate"), sVolR);
        rows.Line(r, sText, E, Rate(2), QStringLiteral("Net flow rate"), sVolR);
        rows.Line(r, sText, E && bGass, Rate(1), QStringLiteral("Energy flow rate"), sEnrR);
        rows.Line(r, sText, E, Rate(0), QStringLiteral("Mass flow rate"), sMasR);
        rows.Line(r, sText, E, MonrNmbr(d.PinpScal[0]), QStringLiteral("Temperature"), sys.TempUnit);
        rows.Line(r, sText, E, MonrNmbr(d.PinpScal[1]), QStringLiteral("Pressure"), sys.PrsUnit + u'g');

        // The primary input: under its own name in the text, under the column's name in the CSV.
        QString sPrmL, sPrmV, sPrmU;
        bool bPrmS = E;
        if (c.Devc == 1) {
            bPrmS = E && c.PrmInpt == 1;
            if (bPrmS) {
                sPrmL = QStringLiteral("Frequency");
                sPrmV = MonrNmbr(d.PulsFreq);
                sPrmU = QStringLiteral("Hz");
            }
        } else {
            sPrmV = MonrNmbr(d.PinpScal[2]);
            if (c.PrmInpt == 1) {
                sPrmL = QStringLiteral("Input flow rate");
                sPrmU = UnitSymb(t, u.UnitCode[0], u.PrmQnty, u.PrmPerd);
            } else {
                sPrmL = QStringLiteral("Differential pressure");
                sPrmU = sys.DfPrUnit;
            }
        }
        int nText = -1;
        rows.Line(nText, sText, bPrmS, sPrmV, sPrmL, sPrmU);
        rows.Line(r, sNone, bPrmS, sPrmV, QStringLiteral("Diff pres / Flow rate / Freq"), sPrmU);

        const QString sDens = MonrDensUnit(c);
        rows.Line(r, sText, E && !bGass, MonrNmbr(d.PinpScal[3]), QStringLiteral("Flowing density"), sDens);
        rows.Line(r, sText, E && !bGass, MonrNmbr(d.PinpScal[4]), QStringLiteral("Water content"), QStringLiteral("%"));
        rows.Line(r, sText, E, MonrAlrm(d.AlrmWord), QStringLiteral("Alarms"), QString());
        sText += CRLF;
        rows.bFrst = false;
    }

    OvrlRptRslt res;
    res.Text = sText;
    for (const QString &s : rows.aRow)
        res.Csv += s + CRLF;
    return res;
}
