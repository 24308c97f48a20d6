#include "MonrRpt.h"
#include "MonrTestEnv.h"

#include "EntryUtil.h"

namespace {
// Values of meter m that tell its fields apart.
void LiveFill(int m)
{
    OnlnDataRec &d = OnlnData[m - 1];
    d.Vald = -1;
    for (int k = 0; k < 6; ++k) {
        d.Acum[k].Acum = uint32_t(100 * m + k);
        d.Acum[k].Rsdu = 0.125f * float(k);
        d.Rate[k] = 10.5f * float(m) + float(k);
    }
    d.Acum[3].Acum = 3000000000u;
    d.PinpScal = {15.25f, 101.5f, 12.75f, 850.5f, 0.25f};
    d.PinpRaw = {0x0000FFF6, 1015, 1275, 8505, 25};
    d.PulsFreq = 123.5f;
    d.AlrmWord = 0x0081;
    d.WallText = QStringLiteral("2010-03-15.14:05:00");
}

class OvrlRptTest : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        PjctOf(1769, 44, 0x207);
        MetrKind(1, ClssLinr | ClssIntg, 4, QStringLiteral("Crude in"));
        MetrKind(2, 0, 0, QStringLiteral("Gas out"));
        MetrKind(3, 0, 2, QStringLiteral("Spare 3"), false);
        MetrKind(4, ClssLinr, 1, QStringLiteral("Spare 4"), false);
        for (int m = 1; m <= 4; ++m)
            LiveFill(m);
        box.Snam = QStringLiteral("North Terminal ");
        box.Pjct = QStringLiteral(" Station 7");
        for (int m = 1; m <= 4; ++m) {
            box.Mtag[m - 1] = MetrOnln[m - 1].Tag + QStringLiteral("  ");
            box.StmA[m - 1] = QString::number(m);
        }
    }
    OvrlRptBoxs box;
};

class MtrdRptTest : public MonrTest {};
} // namespace

TEST_F(OvrlRptTest, ReportAndCsvOfLiquidGasAndDisabledMeters)
{
    const OvrlRptRslt r = OvrlRptBuild(box);
    Golden(r.Text, "OvrlRpt.txt");
    Golden(r.Csv, "OvrlRpt.csv");
}

TEST_F(OvrlRptTest, CsvQuotesValuesThatHoldTheSeparatorButNeverUnits)
{
    LoclPin(QStringLiteral(";"), QStringLiteral(","), true);
    box.Mtag[0] = QStringLiteral("Tank;\"A\"");
    const OvrlRptRslt r = OvrlRptBuild(box);
    const QStringList aLine = r.Csv.split(CRLF);
    EXPECT_EQ(aLine[0], PrntTitl(MonrRptTitl) + ";Date:;" + PrntDate);
    EXPECT_EQ(aLine[1], "    Site Name: ;\"North Terminal\"");
    EXPECT_EQ(aLine[2], "    Project:  ;\"Station 7\"");
    EXPECT_EQ(aLine[3], "");
    EXPECT_EQ(aLine[4], "\"    Meter number\";1;;2;;3 (disabled);;4 (disabled);");
    EXPECT_EQ(aLine[5], "\"    Tag\";\"Tank;\"\"A\"\"\";;Gas out;;Spare 3;;Spare 4;");
    EXPECT_EQ(aLine[12], "\"    Gross flow rate\";13,5;m3/h;24;m3/h;;;;");
    EXPECT_TRUE(r.Text.contains("\tTag" + QString(76, u' ') + "Tank;\"A\"\r\n"));
    // Where the list separator is the decimal symbol too, a value with a fraction is quoted.
    LoclPin(QStringLiteral(","), QStringLiteral(","), true);
    EXPECT_EQ(OvrlRptBuild(box).Csv.split(CRLF)[12], "\"    Gross flow rate\",\"13,5\",m3/h,24,m3/h,,,,");
}

TEST_F(OvrlRptTest, PrimaryInputLineFollowsTheMeterKind)
{
    struct Case { int16_t nClss, nGrup; int32_t nFirm; const char *sText, *sCsv; };
    const Case cases[] = {
        {ClssLinr | ClssIntg, 2, 0x207, "Frequency (Hz)", "123.5;Hz"},
        {ClssLinr, 2, 0x207, nullptr, ";"},
        {ClssIntg, 2, 0x207, "Input flow rate (kg/h)", "12.75;kg/h"},
        {0, 2, 0x207, "Differential pressure (kPa)", "12.75;kPa"},
        {ClssUs, 0, 0x207, "Differential pressure (hw)", "12.75;hw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sCsv);
        MetrKind(1, c.nClss, c.nGrup, QStringLiteral("M1"));
        const OvrlRptRslt r = OvrlRptBuild(box);
        QString sRow;
        for (const QString &s : r.Csv.split(CRLF))
            if (s.startsWith("\"    Diff pres / Flow rate / Freq\""))
                sRow = s;
        EXPECT_TRUE(sRow.startsWith(QString("\"    Diff pres / Flow rate / Freq\",") + QString(c.sCsv).replace(';', ',') + ","))
            << sRow.toStdString();
        if (c.sText)
            EXPECT_TRUE(r.Text.contains("\t" + FldPad(c.sText, 79) + (c.nClss & ClssLinr ? "123.5" : "12.75") + "\r\n"));
        else
            EXPECT_FALSE(r.Text.contains("Frequency") || r.Text.contains("Input flow rate"));
        EXPECT_FALSE(r.Text.contains("Diff pres"));
    }
}

TEST_F(MtrdRptTest, LinearPulseLiquidOn205)
{
    PjctOf(1769, 44, 0x205);
    MetrKind(2, ClssLinr, 2, QStringLiteral("Line \"2\""));
    for (int k = 0; k < 3; ++k)
        MetrOnln[2 - 1].Iscl[k].RawFmat = int16_t(k == 1 ? 1 : 0);
    LiveFill(2);
    OnlnData[2 - 1].CurrPuls = 3000000000u;
    OnlnData[2 - 1].PrevPuls = 2999999990u;
    OnlnData[2 - 1].ThrmCoef = 0.000321f;
    OnlnData[2 - 1].Ctpl = 0.9987f;
    OnlnData[2 - 1].ErrCode = {1, 2, 3, 4, 5, 6, 7, 8};
    const MtrdRptRslt r = MtrdRptBuild(2, QStringLiteral(" Typed site "), QStringLiteral("Station 7"),
                                       QStringLiteral(" Line \"2\" "), QStringLiteral("3"));
    Golden(r.Text, "MtrdLinr.txt");
    Golden(r.Csv, "MtrdLinr.csv");
}

TEST_F(MtrdRptTest, UsGasOrificeOn204)
{
    PjctOf(1756, 164, 0x204);
    MetrKind(5, ClssUs, 0, QStringLiteral("Sales gas"));
    LiveFill(5);
    OnlnData[5 - 1].AlrmWord = 0x0201;
    OnlnData[5 - 1].RelDens = 0.6f;
    const MtrdRptRslt r = MtrdRptBuild(5, QStringLiteral("North Terminal"), QStringLiteral("Station 7"),
                                       QStringLiteral("Sales gas"), QStringLiteral("1"));
    Golden(r.Text, "MtrdGass.txt");
    Golden(r.Csv, "MtrdGass.csv");
}

TEST_F(MtrdRptTest, DisabledMeterGetsTheShortReport)
{
    PjctOf(1756, 161, 0x207);
    MetrKind(3, 0, 0, QStringLiteral("Idle"), false);
    LiveFill(3);
    const MtrdRptRslt r = MtrdRptBuild(3, QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("Idle"),
                                       QStringLiteral("1"));
    EXPECT_TRUE(r.Text.endsWith("    Meter 3:\r\n\tTag" + QString(76, u' ') + "Idle\r\n"
                                "\tThis meter channel is not enabled or used.\r\n"));
    EXPECT_TRUE(r.Csv.endsWith("    Meter 3:\r\n\"    Tag\",Idle\r\n,This meter channel is not enabled or used.\r\n"));
    EXPECT_FALSE(r.Text.contains("Active stream"));
}
