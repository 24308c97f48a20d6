/*
 * Fills the tables of defaults, limits, scales and unit texts for both measurement systems, the
 * common limits and the density units. MsysInit works in two passes, numbers and units first, then
 * the display texts made from them. Appl.DcmlSymb has to be set beforehand, because the texts are
 * built with it. MsysInit also has to come before MdlTSlct, whose DP limits it would otherwise
 * overwrite.
 */
#include "model/MsysInfo.h"

#include "model/ApplGlob.h"
#include "model/EntrNmbr.h"
#include "model/PinpText.h"
#include "model/RptText.h"
#include "platform/NumText.h"

namespace {

// The plain (shortest) text of a value, in the locale's decimal symbol.
QString Plan(float v) { return SnglText(v, Appl.DcmlSymb); }

// Fills only numbers and unit names; MsysTexts depends on them.
void MsysVals(MsysInfoRec &m, bool bUs)
{
    auto pick = [bUs](float si, float us) { return bUs ? us : si; };
    m.DnsUDflt = bUs ? 1 : 0;
    m.TempRefr = pick(15, 60);
    // 60 °F in Celsius is (60 - 32) * 5 / 9 = 140 / 9, about 15.56.
    m.Temp60F = pick(140.0f / 9.0f, 60);
    m.BrPsStd = pick(101.325f, 14.696f);
    m.LngtInch = pick(25.4f, 1);
    m.OrfcCoef = pick(0.0000167f, 0.00000925f);
    m.TubeCoef = pick(0.0000112f, 0.0000062f);
    m.OrfcTemp = pick(20, 68);
    m.OrfcTempMin = pick(0, 32);
    m.OrfcTempMax = pick(100, 212);
    m.DiamMax = pick(10000, 400);
    // These limits are per degree, so the SI figure is 1.8 times the US one: 50 * 1.8 = 90 and 230
    // * 1.8 = 414.
    m.CoefMaxM = pick(90, 50);
    m.AlfaMinM = pick(414, 230);
    m.AlfaMaxM = pick(1674, 930);
    m.PrvrDiamMax = pick(2540, 100);
    m.PrvrWallMax = pick(254, 10);
    m.ModuMax = pick(1380, 200);
    m.RelDDflt = 0.6f;
    m.ViscDflt = 0.010268f;
    m.IsenDflt = 1.3198f;
    m.FpvDflt = 1;
    m.WtrDens = 999.016f;
    m.WtrDensOld = pick(999.1f, 0.999012f);
    m.VapPMax = pick(100000, 14000);
    m.HtVlMax = pick(150, 64.5f);
    m.TempScal = 100;
    m.PresScal = pick(1, 10);
    m.DfPrScal = pick(1000, 100);
    m.WtrCScal = 100;
    m.TempFlotMin = pick(-75, -103);
    m.TempFlotMax = pick(500, 932);
    // Scaled-integer limits follow from the scales above and a 16-bit register. For temperature,
    // 327.67 * 100 = 32767 and -327.68 * 100 = -32768, but SI stops at absolute zero. For
    // pressure, 6553.5 * 10 = 65535. Changing a scale means changing its limit too.
    m.TempIntgMin = pick(-273.15f, -327.68f);
    m.TempIntgMax = 327.67f;
    m.PresFlotMax = pick(100000, 15000);
    m.PresIntgMax = pick(65535, 6553.5f);
    m.TempRefrMin = pick(0, 32);
    m.TempRefrMax = pick(25, 77);
    m.PresRefrGas = pick(101.325f, 14.73f);
    m.PresRefrLiqd = pick(101.325f, 14.696f);
    m.BrPsMin = pick(50, 7.3f);
    m.BrPsMax = pick(110, 16);
    // Until a module type is selected.
    m.DfPrMax = pick(250, 1000);
    // Both reach 65535 once scaled: 65.535 * 1000 and 655.35 * 100.
    m.DfPrIntgMax = pick(65.535f, 655.35f);
    m.TempRefrStep = pick(20, 10);
    m.PresRefrStep = 1000;
    m.PrvrTubeCoef = pick(0.00001116f, 0.0000062f);
    m.PrvrBarCoef = pick(0.00000144f, 0.0000008f);
    m.PrvrModu = pick(206800000, 30000000);
    // The limits in millionths are the source, so these must come after them: 90 becomes 0.00009.
    m.CoefMax = m.CoefMaxM / 1000000.0f;
    m.AlfaMin = m.AlfaMinM / 1000000.0f;
    m.AlfaMax = m.AlfaMaxM / 1000000.0f;
    m.Kywd = bUs ? QStringLiteral("US") : QStringLiteral("SI");
    m.Name = bUs ? QStringLiteral("us") : QStringLiteral("si");
    m.MassUnit = bUs ? QStringLiteral("lb") : QStringLiteral("kg");
    m.EngyUnit = bUs ? QStringLiteral("MBTU") : QStringLiteral("MJ");
    m.VlmUnit = bUs ? QStringLiteral("cf") : QStringLiteral("m3");
    m.TempUnit = bUs ? QStringLiteral("°F") : QStringLiteral("°C");
    m.PrsUnit = bUs ? QStringLiteral("psi") : QStringLiteral("kPa");
    m.DfPrUnit = bUs ? QStringLiteral("hw") : QStringLiteral("kPa");
    m.WtrCUnit = QStringLiteral("%");
    m.TempAbsUnit = bUs ? QStringLiteral("°R") : QStringLiteral("K");
    m.DensFixUnit = QStringLiteral("kg/m3");
    m.LngtUnit = bUs ? QStringLiteral("inches") : QStringLiteral("mm");
    m.MassUnit2 = m.MassUnit;
    // Built from the units assigned above, giving "lb/cf" in US.
    m.DensUnit = bUs ? m.MassUnit + QStringLiteral("/") + m.VlmUnit : QStringLiteral("kg/m3");
}

void MsysTexts(MsysInfoRec &m, bool bUs)
{
    m.TempBaseText = Plan(m.TempRefr) + m.TempUnit;
    // Uses the text made just before, for example "(60°F/60°F)".
    m.RelDBaseText = QStringLiteral("(") + m.TempBaseText + QStringLiteral("/") + m.TempBaseText + QStringLiteral(")");
    m.BrPsStdText = Plan(m.BrPsStd);
    m.OrfcTempMinText = Plan(m.OrfcTempMin) + m.TempUnit;
    m.OrfcTempMaxText = Plan(m.OrfcTempMax) + m.TempUnit;
    m.DiamMaxText = Plan(m.DiamMax);
    m.CoefMaxText = NumFmat(m.CoefMaxM, QStringLiteral("#0"));
    m.AlfaMinText = NumFmat(m.AlfaMinM, QStringLiteral("#0"));
    m.AlfaMaxText = NumFmat(m.AlfaMaxM, QStringLiteral("#0"));
    // Inches are shown with three decimals, millimetres with two.
    const QString sDimn = bUs ? QStringLiteral("#0.000") : QStringLiteral("#0.00");
    m.PrvrDiamMaxText = NumFmat(m.PrvrDiamMax, sDimn);
    m.PrvrWallMaxText = NumFmat(m.PrvrWallMax, sDimn);
    m.ModuMaxText = NumFmat(m.ModuMax, QStringLiteral("#0.0"));
    m.VapPMaxText = Plan(m.VapPMax);
    m.HtVlMaxText = NumFmat(m.HtVlMax, QStringLiteral("##0.0"));
    m.BrPsMaxText = NumFmat(m.BrPsMax, QStringLiteral("##0.0"));
    // This text holds only until MdlTSlct replaces it together with the number.
    m.DfPrMaxText = NumFmat(m.DfPrMax, QStringLiteral("###0.0"));
    // The stored values are per degree and in whole pressure units, while the texts show
    // millionths and millions: 0.00001116 becomes 11.16 and 206800000 becomes 206.8.
    m.PrvrTubeCoefText = NumFmat(double(m.PrvrTubeCoef) * 1000000.0, QStringLiteral("#0.00"));
    m.PrvrBarCoefText = NumFmat(double(m.PrvrBarCoef) * 1000000.0, QStringLiteral("#0.00"));
    m.PrvrModuText = NumFmat(double(m.PrvrModu) / 1000000.0, QStringLiteral("#0.0"));
}

} // namespace

void MsysInit()
{
    for (int i = 0; i < 2; ++i)
        MsysVals(MsysInfo[i], i == 1);
    for (int i = 0; i < 2; ++i)
        MsysTexts(MsysInfo[i], i == 1);

    LmtCnst.FlowMax = 1e12f;
    LmtCnst.FreqMax = 1000000;
    LmtCnst.BVolMax = 1000000;
    LmtCnst.MfPrMin = 0.00000001f;
    LmtCnst.MfPrMax = 0.0001f;
    LmtCnst.IntpMin = 1;
    LmtCnst.IntpMax = 1000000;
    const QString sExpo = QStringLiteral("0.0e+00");
    LmtCnst.FlowMaxText = NumFmat(LmtCnst.FlowMax, sExpo);
    LmtCnst.FreqMaxText = NumFmat(LmtCnst.FreqMax, sExpo);
    LmtCnst.BVolMaxText = NumFmat(LmtCnst.BVolMax, sExpo);
    // The smallest precision is 0.00000001, so a pattern with fewer than eight decimals would show
    // it as zero.
    LmtCnst.MfPrMinText = NumFmat(LmtCnst.MfPrMin, QStringLiteral("0.00000000"));
    LmtCnst.MfPrMaxText = NumFmat(LmtCnst.MfPrMax, QStringLiteral("0.0000"));
    LmtCnst.IntpMinText = NumFmat(LmtCnst.IntpMin, QStringLiteral("0"));
    LmtCnst.IntpMaxText = NumFmat(LmtCnst.IntpMax, QStringLiteral("0"));
}

// The row position is the density unit code, so the order must stay. Each pattern has as many
// decimals as its scale resolves: 10 goes with "0.0", 10000 with "0.0000". Scaled limits fit a
// signed 16-bit value, as in 320 * 100 = 32000.
void DnsUInit()
{
    struct Row { float scal, min, max; const char *kywd; const char *unit; const char *ptrn; };
    static const Row rows[3] = {
        {10, 0, 2000, "KGM3", "kg/m3", "0.0"},
        {10000, 0, 2, "RD60", "Rd/60", "0.0000"},
        {100, -60.75f, 320, "APIG", "\u00B0API", "0.00"},
    };
    for (int i = 0; i < 3; ++i) {
        DnsUInfoRec &d = DnsUInfo[i];
        d.Code = int16_t(i);
        d.Scal = rows[i].scal;
        d.Min = rows[i].min;
        d.Max = rows[i].max;
        d.Kywd = QString::fromLatin1(rows[i].kywd);
        // The degree sign takes two bytes in UTF-8; fromLatin1 would turn them into two
        // characters.
        d.Unit = QString::fromUtf8(rows[i].unit);
        d.Ptrn = QString::fromLatin1(rows[i].ptrn);
    }
}
