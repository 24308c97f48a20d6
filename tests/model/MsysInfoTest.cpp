/*
 * Checks the unit-system, limit and density-unit tables after their init functions have filled
 * them: the numbers as exact floats, the texts character by character. Row 0 of MsysInfo is the SI
 * system and row 1 the US one. The texts take their decimal symbol from Appl.DcmlSymb at the
 * moment MsysInit runs, so a test that reads them first pins the symbol with a DcmlPin, which also
 * rebuilds the tables.
 */
#include "model/ApplGlob.h"
#include "model/MsysInfo.h"

#include <gtest/gtest.h>

namespace {
struct DcmlPin {
    // The old symbol is saved in the initialiser list, before the body overwrites it. MsysInit has
    // to come after the assignment, because the texts keep the symbol they were built with.
    explicit DcmlPin(const char *d) : m_sOld(Appl.DcmlSymb) { Appl.DcmlSymb = QString::fromLatin1(d); MsysInit(); }
    // Runs on every way out of the scope, so a later test does not read tables that still hold the
    // pinned symbol.
    ~DcmlPin() { Appl.DcmlSymb = m_sOld; MsysInit(); }
    QString m_sOld;
};
} // namespace

TEST(MsysInfo, DerivedValuesAreExactFloats)
{
    DcmlPin pin(".");
    const MsysInfoRec &si = MsysInfo[0], &us = MsysInfo[1];
    // 60 °F in Celsius is (60 - 32) * 5 / 9 = 140 / 9 = 15.555..., and EXPECT_EQ compares floats
    // without a tolerance.
    EXPECT_EQ(si.Temp60F, 140.0f / 9.0f); // not a rounded 15.56
    EXPECT_NE(si.Temp60F, 15.56f);
    EXPECT_EQ(us.Temp60F, 60.0f);
    // The coefficients are stored as plain fractions but shown in millionths: this value appears
    // as "90" in CoefMaxText.
    EXPECT_EQ(si.CoefMax, 90.0f / 1000000.0f);
    EXPECT_EQ(us.AlfaMin, 230.0f / 1000000.0f);
    EXPECT_EQ(si.DfPrMax, 250.0f);
    EXPECT_EQ(us.DfPrMax, 1000.0f);
    EXPECT_EQ(si.DnsUDflt, 0);
    EXPECT_EQ(us.DnsUDflt, 1);
    EXPECT_EQ(us.WtrDensOld, 0.999012f);
}

TEST(MsysInfo, TextsUseTheirPatternsAndTheLocaleDecimal)
{
    // A pointer to member picks the text, so one loop can check fields of either row. The number
    // of decimals may differ by row, as in 2540.00 against 100.000, and whole numbers read the
    // same under both symbols.
    struct Case { const char *what; QString MsysInfoRec::*f; int row; const char *dot, *comma; } cases[] = {
        {"prover diameter SI", &MsysInfoRec::PrvrDiamMaxText, 0, "2540.00", "2540,00"},
        {"prover diameter US", &MsysInfoRec::PrvrDiamMaxText, 1, "100.000", "100,000"},
        {"wall SI", &MsysInfoRec::PrvrWallMaxText, 0, "254.00", "254,00"},
        {"wall US", &MsysInfoRec::PrvrWallMaxText, 1, "10.000", "10,000"},
        {"modulus", &MsysInfoRec::ModuMaxText, 1, "200.0", "200,0"},
        {"heating value", &MsysInfoRec::HtVlMaxText, 1, "64.5", "64,5"},
        {"reference pressure", &MsysInfoRec::BrPsMaxText, 0, "110.0", "110,0"},
        {"reference pressure US", &MsysInfoRec::BrPsMaxText, 1, "16.0", "16,0"},
        {"DP before any type", &MsysInfoRec::DfPrMaxText, 0, "250.0", "250,0"},
        {"DP US before any type", &MsysInfoRec::DfPrMaxText, 1, "1000.0", "1000,0"},
        {"material coefficient", &MsysInfoRec::CoefMaxText, 0, "90", "90"},
        {"alpha upper", &MsysInfoRec::AlfaMaxText, 0, "1674", "1674"},
        {"tube coefficient", &MsysInfoRec::PrvrTubeCoefText, 0, "11.16", "11,16"},
        {"tube coefficient US", &MsysInfoRec::PrvrTubeCoefText, 1, "6.20", "6,20"},
        {"switch bar", &MsysInfoRec::PrvrBarCoefText, 0, "1.44", "1,44"},
        {"switch bar US", &MsysInfoRec::PrvrBarCoefText, 1, "0.80", "0,80"},
        {"modulus default", &MsysInfoRec::PrvrModuText, 0, "206.8", "206,8"},
        {"modulus default US", &MsysInfoRec::PrvrModuText, 1, "30.0", "30,0"},
        {"barometric default", &MsysInfoRec::BrPsStdText, 0, "101.325", "101,325"},
        {"barometric default US", &MsysInfoRec::BrPsStdText, 1, "14.696", "14,696"},
        {"diameter", &MsysInfoRec::DiamMaxText, 0, "10000", "10000"},
        {"vapour pressure", &MsysInfoRec::VapPMaxText, 0, "100000", "100000"},
        {"orifice temperature low", &MsysInfoRec::OrfcTempMinText, 1, "32°F", "32°F"},
        {"orifice temperature high", &MsysInfoRec::OrfcTempMaxText, 0, "100°C", "100°C"},
        {"base temperature", &MsysInfoRec::TempBaseText, 0, "15°C", "15°C"},
        {"relative density basis", &MsysInfoRec::RelDBaseText, 1, "(60°F/60°F)", "(60°F/60°F)"},
    };
    // Each pass ends with the pin's destructor, so the second pin saves the original symbol and
    // not the "." of the first pass.
    for (const char *d : {".", ","}) {
        DcmlPin pin(d);
        const bool bDot = *d == '.';
        for (const Case &c : cases)
            EXPECT_EQ(MsysInfo[c.row].*c.f, QString::fromUtf8(bDot ? c.dot : c.comma)) << c.what << " " << d;
    }
}

TEST(MsysInfo, UnitTexts)
{
    DcmlPin pin(".");
    const MsysInfoRec &si = MsysInfo[0], &us = MsysInfo[1];
    EXPECT_EQ(us.DensUnit, QStringLiteral("lb/cf"));
    EXPECT_EQ(si.DensUnit, QStringLiteral("kg/m3"));
    EXPECT_EQ(us.DensFixUnit, QStringLiteral("kg/m3")); // fixed in both rows
    EXPECT_EQ(us.TempAbsUnit, QStringLiteral("°R"));
    EXPECT_EQ(us.DfPrUnit, QStringLiteral("hw"));
    EXPECT_EQ(si.Kywd, QStringLiteral("SI"));
    EXPECT_EQ(us.Name, QStringLiteral("us"));
    EXPECT_EQ(us.LngtUnit, QStringLiteral("inches"));
}

TEST(MsysInfo, CommonLimits)
{
    struct Case { const QString LmtCnstRec::*f; const char *dot, *comma; } cases[] = {
        {&LmtCnstRec::FlowMaxText, "1.0e+12", "1,0e+12"},
        {&LmtCnstRec::FreqMaxText, "1.0e+06", "1,0e+06"},
        {&LmtCnstRec::BVolMaxText, "1.0e+06", "1,0e+06"},
        {&LmtCnstRec::MfPrMinText, "0.00000001", "0,00000001"},
        {&LmtCnstRec::MfPrMaxText, "0.0001", "0,0001"},
        {&LmtCnstRec::IntpMinText, "1", "1"},
        {&LmtCnstRec::IntpMaxText, "1000000", "1000000"},
    };
    // The pin calls only MsysInit, so these passes also show that MsysInit refills LmtCnst along
    // with the rows of MsysInfo.
    for (const char *d : {".", ","}) {
        DcmlPin pin(d);
        for (const Case &c : cases)
            EXPECT_EQ(LmtCnst.*c.f, QString::fromLatin1(*d == '.' ? c.dot : c.comma));
    }
    // The pins are gone by now and the tables are built with the original symbol again; the
    // numbers do not depend on it.
    EXPECT_EQ(LmtCnst.FlowMax, 1e12f);
    EXPECT_EQ(LmtCnst.MfPrMin, 0.00000001f);
}

TEST(MsysInfo, DensityUnits)
{
    DnsUInit();
    // Scal and Ptrn belong together: the scale is ten to the power of the decimals shown, so 10
    // goes with 0.0, 10000 with 0.0000 and 100 with 0.00.
    struct Case { int16_t code; float scal, min, max; const char *kywd, *unit, *ptrn; } cases[] = {
        {0, 10, 0, 2000, "KGM3", "kg/m3", "0.0"},
        {1, 10000, 0, 2, "RD60", "Rd/60", "0.0000"},
        {2, 100, -60.75f, 320, "APIG", "°API", "0.00"}, // API gravity goes below zero
    };
    for (const Case &c : cases) {
        const DnsUInfoRec &d = DnsUInfo[c.code];
        // The rows are found by using the code as index, so the code stored in a row has to equal
        // its position.
        EXPECT_EQ(d.Code, c.code);
        EXPECT_EQ(d.Scal, c.scal);
        EXPECT_EQ(d.Min, c.min);
        EXPECT_EQ(d.Max, c.max);
        EXPECT_EQ(d.Kywd, QString::fromLatin1(c.kywd));
        EXPECT_EQ(d.Unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(d.Ptrn, QString::fromLatin1(c.ptrn));
    }
}
