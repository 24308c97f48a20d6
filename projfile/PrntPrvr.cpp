/*
 * Prints two listings of the configuration report: the prover setup and the remapped register
 * addresses. PrntPrvr reads the global PrvrCnfg and works down from general settings to
 * parameters, limits, inputs and option bits; the prover type and the bits of Opts decide which
 * lines appear. PrntRmap walks the address range and prints a line for each entry in use. Both
 * open their page with PrntPageCnfg, write through PrntLine and close with PrntFoot.
 */
#include "projfile/PrntCnfg.h"

#include "forms/EntryUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "platform/LumoUtl.h"
#include "projfile/PrntPage.h"

#include <algorithm>
#include "model/RmapTabl.h"

namespace {

const QString B8(8, QLatin1Char(' '));

// The label field is four wider than in ItemLine. With an indent of four characters the values of
// both stand in one column, as 4 + 68 = 8 + 64; PrntLine puts a further indent before either.
void ValuLine(const QString &sLabl, const QString &sValu)
{
    PrntLine(Appl.PrntIndt + FldPad(sLabl, 68) + sValu);
}

void ItemLine(const QString &sLabl, const QString &sValu)
{
    PrntLine(B8 + FldPad(sLabl, 64) + sValu);
}

void Head(const QString &sText)
{
    PrntLine(Appl.PrntIndt + sText);
}

// The unit system is clamped, so a value outside 0 to 1 picks the nearer entry instead of reading
// past the table.
const MsysInfoRec &PrvrMsys()
{
    return MsysInfo[size_t(std::clamp<int>(PrvrCnfg.UnitSyst, 0, 1))];
}

const QString &RmapCol1()
{
    // Built on the first call, when Appl can be filled in already, and then kept: a later change
    // of PrntIndt does not reach it.
    static const QString s = Appl.PrntIndt + QStringLiteral("Virtual  Primary  Write   Description");
    return s;
}

const QString &RmapCol2()
{
    static const QString s = Appl.PrntIndt + QStringLiteral("address  address  enable");
    return s;
}

} // namespace

// Prints one limit with its unit in brackets, or without brackets when it has no unit. An index
// outside the table prints nothing.
void PrntVlmt(int16_t t)
{
    const PrvrCnfgRec &pv = PrvrCnfg;
    if (t < 0 || t >= VlmtCount)
        return;
    QString sLabl = VlmtName(t);
    const QString sUnit = VlmtUnit(t, int16_t(std::clamp<int>(pv.UnitSyst, 0, 1)), int16_t(std::clamp<int>(pv.DnsUnit, 0, 2)));
    if (!sUnit.isEmpty())
        sLabl += QStringLiteral(" (") + sUnit + QStringLiteral(")");
    ItemLine(sLabl, PrntNmbr(pv.Vlmt[size_t(t)]));
}

void PrntPrvrBit(int16_t n, const QString &sLabl)
{
    PrntLine(B8 + FldPad(PrntBitn(n) + sLabl, 64) + QString::number(LumoBitMskTst(PrvrCnfg.Opts, n)));
}

void PrntPrvrFmat(int16_t nFmat, const QString &sWhat)
{
    PrntLine(Appl.PrntIndt + FldPad(QStringLiteral("Input format: ") + sWhat, 68) + PrvrFmatName(nFmat));
}

namespace {

// The prover's own parameters; a master meter has only the precision.
void PrntPrvrParm(const PrvrCnfgRec &pv, const MsysInfoRec &msys)
{
    // Type 4 is the master meter. It has no flow tube, so everything below the precision is left
    // out for it.
    const bool bMstr = pv.Type == 4;
    const auto bit = [&](int n) { return LumoBitMskTst(pv.Opts, n) != 0; };
    Head(QStringLiteral("Prover parameters:"));
    ItemLine(QStringLiteral("Meter factor precision"), PrntNmbr(pv.MfPrcs));
    if (!bMstr) {
        ItemLine(QStringLiteral("Pulse interpolation ratio"), PrntNmbr(pv.IntpRato));
        // The record holds the coefficients per degree and the modulus in the pressure unit; the
        // labels name millionths and millions, so the values are printed in those.
        ItemLine(QStringLiteral("Flow tube linear coef of expansion (/") + msys.TempUnit + QStringLiteral(" e-6)"),
                 PrntNmbr(float(double(pv.TubeCoef) * 1e6)));
        // Bit 6 is the external switch bar; without one its coefficient has no meaning. The value
        // is scaled like the tube's: 0.00001 prints as about 10.
        if (bit(6))
            ItemLine(QStringLiteral("Switch bar linear coef of expansion (/") + msys.TempUnit + QStringLiteral(" e-6)"),
                     PrntNmbr(float(double(pv.SbarCoef) * 1e6)));
        ItemLine(QStringLiteral("Base temperature (") + msys.TempUnit + QStringLiteral(")"), PrntNmbr(pv.BaseTemp));
        ItemLine(QStringLiteral("Base pressure (") + msys.PrsUnit + QStringLiteral("a)"), PrntNmbr(pv.BasePres));
        ItemLine(QStringLiteral("Prover size units"), pv.SizeText);
        ItemLine(QStringLiteral("Calibrated prover volume at ") + PrntNmbr(pv.BaseTemp) + msys.TempUnit +
                     QStringLiteral(" (") + pv.SizeText + QStringLiteral(")"),
                 PrntNmbr(pv.BaseVlum));
        // On a double-walled prover (bit 5) the tube's diameter, wall and modulus are left out.
        if (!bit(5)) {
            ItemLine(QStringLiteral("Flow tube inside diameter (") + msys.LngtUnit + QStringLiteral(")"),
                     PrntNmbr(pv.InsdDiam));
            ItemLine(QStringLiteral("Flow tube wall thickness (") + msys.LngtUnit + QStringLiteral(")"),
                     PrntNmbr(pv.WallThck));
            // A modulus of 30000000 prints as 30, matching the "e+6" in the label.
            ItemLine(QStringLiteral("Flow tube modulus of elasticity (") + msys.PrsUnit + QStringLiteral(" e+6)"),
                     PrntNmbr(float(double(pv.ElstModl) / 1e6)));
        }
    }
}

// The variation limits the prover's options use.
void PrntPrvrVlmt(const PrvrCnfgRec &pv)
{
    const bool bMstr = pv.Type == 4;
    const auto bit = [&](int n) { return LumoBitMskTst(pv.Opts, n) != 0; };
    Head(QStringLiteral("Variation limits:"));
    // Limits are shown unless a case below ties them to an option or type. With Type 3 and Opts =
    // 5 (bits 0 and 2), cases 1 to 3, 13 and 20 are printed, while 6, 8 to 10, 14, 15 and 18 are
    // left out.
    for (int16_t t = 0; t < VlmtCount; ++t) {
        bool bShow = true;
        switch (t) {
        case 1: case 2: case 3: bShow = bit(0); break;
        case 6: bShow = bit(6); break;
        case 8: case 9: case 10: bShow = bit(1); break;
        case 13: bShow = bit(2); break;
        case 14: bShow = bit(3); break;
        // Needs both densities, the meter's (bit 2) and the prover's (bit 3).
        case 15: bShow = bit(2) && bit(3); break;
        case 18: bShow = bMstr; break;
        // Type 3 is also the one type for which PrntPrvr prints the maximum passes per run.
        case 20: bShow = pv.Type == 3; break;
        default: break;
        }
        if (bShow)
            PrntVlmt(t);
    }
}

} // namespace

// The listing may outgrow one page: PrntLine then breaks it under the same header, so no page
// count is kept here.
void PrntPrvr()
{
    const PrvrCnfgRec &pv = PrvrCnfg;
    PrntPageCnfg(QStringLiteral("Prover Configuration"), QString(), QString());
    PrntLine(QStringLiteral("PROVER CONFIGURATION"));
    PrntBlnk();
    // The page is open by now, so it still needs its footer before the early return.
    if (pv.Type == 0) {
        Head(QStringLiteral("No prover defined."));
        PrntFoot();
        return;
    }
    const MsysInfoRec &msys = PrvrMsys();
    const QString sDens = DnsUInfo[size_t(std::clamp<int>(pv.DnsUnit, 0, 2))].Unit;
    const bool bMstr = pv.Type == 4;
    const auto bit = [&](int n) { return LumoBitMskTst(pv.Opts, n) != 0; };

    ValuLine(QStringLiteral("Prover tag"), pv.Tag);
    ValuLine(QStringLiteral("Prover type"), PrvrTypeName(pv.Type));
    if (bMstr)
        ItemLine(QStringLiteral("Master meter number"), PrntNmbr(pv.MstrMetr));
    else
        PrntDvid(pv.Dvid, 64, QStringLiteral("Prover"), QStringLiteral("Material"));

    ValuLine(QStringLiteral("Base measurement system"), msys.Kywd.toUpper());
    ValuLine(QStringLiteral("Density units"), sDens.toUpper());
    ValuLine(QStringLiteral("Prover options"), HexFld(pv.Opts & 0xFF, 2) + QStringLiteral("h"));
    ValuLine(QStringLiteral("Runs per prove, total"), PrntNmbr(pv.RunsTotl));
    ValuLine(QStringLiteral("Runs per prove, selected"), PrntNmbr(pv.RunsSlct));
    ValuLine(QStringLiteral("Maximum total runs before abort"), PrntNmbr(pv.RunsMaxm));
    if (pv.Type == 3)
        ValuLine(QStringLiteral("Maximum passes per run"), PrntNmbr(pv.Pass));
    // Labels fitted to 64, not 68: these two values stand four columns left of the others.
    Head(FldPad(QStringLiteral("Minimum pulses per run (thousands)"), 64) + PrntNmbr(pv.MinPuls));
    Head(FldPad(QStringLiteral("Maximum seconds per run"), 64) + PrntNmbr(pv.MaxTime));

    PrntPrvrFmat(pv.PrvrFmat, QStringLiteral("pulse count for run/pass"));
    if (bMstr)
        PrntPrvrFmat(pv.MstrFmat, QStringLiteral("master meter pulse count"));

    // The image addresses are printed only when the current model has PlcI set.
    if (MdlTCurr.PlcI) {
        Head(QStringLiteral("Direct access to PLC:"));
        ItemLine(QStringLiteral("PLC prover output image"), PrntNmbr(pv.PlcAddr[0]));
        ItemLine(QStringLiteral("PLC prover input image"), PrntNmbr(pv.PlcAddr[1]));
    }

    PrntPrvrParm(pv, msys);
    PrntPrvrVlmt(pv);

    PrntIsclHead();
    // Iscl slots are fixed: 0 and 1 temperature, 2 switch bar, 3 and 4 pressure, 5 density. With a
    // single transmitter the inlet slot is printed under the plain name and the outlet slot is
    // left out.
    PrntIscl(bit(0) ? QStringLiteral("Inlet temperature") : QStringLiteral("Temperature"), msys.TempUnit, pv.Iscl[0]);
    if (bit(0))
        PrntIscl(QStringLiteral("Outlet temperature"), msys.TempUnit, pv.Iscl[1]);
    if (bit(6))
        PrntIscl(QStringLiteral("Switch bar temperature"), msys.TempUnit, pv.Iscl[2]);
    PrntIscl(bit(1) ? QStringLiteral("Inlet pressure") : QStringLiteral("Pressure"), msys.PrsUnit + QStringLiteral("g"),
             pv.Iscl[3]);
    if (bit(1))
        PrntIscl(QStringLiteral("Outlet pressure"), msys.PrsUnit + QStringLiteral("g"), pv.Iscl[4]);
    // A master meter gets no density input here, even with bit 3 set.
    if (!bMstr && bit(3))
        PrntIscl(QStringLiteral("Density"), sDens, pv.Iscl[5]);

    PrntBlnk();
    Head(QStringLiteral("Prover options:"));
    // The index is the bit number. The order has to match the bits tested above, such as 0 and 1
    // for dual transmitters, 5 for double-walled and 6 for the switch bar; a moved entry would
    // label the wrong bit.
    static const char *const opts[16] = {
        "Dual transmitters, temperature",
        "Dual transmitters, pressure",
        "Input meter density",
        "Input prover density",
        "Return leg pulse count is round-trip count",
        "Prover is double-walled",
        "External switch bar",
        "[reserved]",
        "Calculation method: Avg MF (else Avg Data)",
        "Selected runs must be consecutive",
        "Mass proving",
        "[reserved]", "[reserved]", "[reserved]", "[reserved]", "[reserved]",
    };
    // Reserved bits are printed too, so the list has the same 16 lines for each prover.
    for (int16_t n = 0; n < 16; ++n)
        PrntPrvrBit(n, QLatin1String(opts[n]));
    PrntFoot();
}

// The fields begin at columns 0, 9, 20 and 26 behind the indent, to stand under the headings of
// RmapCol1. Change widths in both places together.
QString PrntRmapLine(int nAddr)
{
    const RmapEntr e = RmapGet(nAddr);
    QString s = Appl.PrntIndt;
    // Addresses from 10000 up are input registers and lose that offset: 10023 prints as "I" and
    // 23, while 23 prints as "H" and 23.
    s += nAddr < 10000 ? QStringLiteral("H ") + FldPad(QString::number(nAddr), -4)
                       : QStringLiteral("I ") + FldPad(QString::number(nAddr - 10000), -4);
    s += QStringLiteral("   ");
    // Source 0 means no source for a holding register, but an entry flagged as input is printed
    // even with source 0.
    const bool bHold = !e.InptFlag && e.SrcReg != 0;
    if (e.InptFlag)
        s += QStringLiteral("I ") + FldPad(QString::number(e.SrcReg), -5);
    else if (bHold)
        s += QStringLiteral("H ") + FldPad(QString::number(e.SrcReg), -5);
    else
        s += QString(7, QLatin1Char(' '));
    s += QStringLiteral("    ");
    // The write mark applies to holding sources only; input and empty ones get a blank so that the
    // description keeps its column.
    s += bHold ? (e.WritEnbl ? QStringLiteral("W") : QStringLiteral("-")) : QStringLiteral(" ");
    s += QStringLiteral("     ") + e.Desc.left(72);
    return s;
}

void PrntRmap()
{
    PrntPageCnfg(QStringLiteral("Indirect Address Remapping"), RmapCol1(), RmapCol2());
    int n = 0;
    for (int a = RmapAddrFrst; a <= RmapAddrLast; ++a) {
        const RmapEntr e = RmapGet(a);
        // Skipped only when wholly empty: a description, a source or either flag alone is enough
        // to list the address.
        if (e.Desc.trimmed().isEmpty() && e.SrcReg == 0 && !e.InptFlag && !e.WritEnbl)
            continue;
        // n counts printed lines, not addresses. Testing before the next line means that exactly
        // PrntRmapPage entries fill one page and do not open an empty second.
        if (n != 0 && n % PrntRmapPage == 0) {
            PrntFoot();
            PrntPageCnfg(QStringLiteral("Indirect Address Remapping"), RmapCol1(), RmapCol2());
        }
        PrntLine(PrntRmapLine(a));
        ++n;
    }
    // The page was opened before the loop, so an empty table still prints a page, with this note
    // as its body.
    if (n == 0)
        PrntLine(B8 + QStringLiteral("** No addresses remapped **"));
    PrntFoot();
}
