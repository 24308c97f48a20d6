/*
 * Holds the overall monitor's rows as a table of plain functions and decides how the primary
 * input's row is told. Each function takes a meter's record, and for a value its online data too,
 * and returns text or a yes or no, so a caller can walk OvrlRowTabl without cases of its own. The
 * templates make one such function for each value class or input index named in the table. The
 * functions after the table cover the primary input, where report and window differ.
 */
#include "monitor/OvrlRow.h"

#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/OnlnData.h"
#include "model/UnitUtil.h"
#include "monitor/MonrRpt.h"

namespace {

bool Gass(const MetrOnlnRec &o) { return o.Clss.PrdGrup == 0; }
bool Any(const MetrOnlnRec &) { return true; }
bool GassOnly(const MetrOnlnRec &o) { return Gass(o); }
bool LiqdOnly(const MetrOnlnRec &o) { return !Gass(o); }

// Product groups 4 and 6 read "Gross clean oil", the others "Gross standard"; GRSS appends the
// rest of the label.
QString GrsS(const MetrOnlnRec &o)
{
    const int16_t G = o.Clss.PrdGrup;
    return QStringLiteral("Gross ") + (G == 4 || G == 6 ? QStringLiteral("clean oil") : QStringLiteral("standard"));
}

// Quantity q's accumulation (k 2) or flow-rate (k 1) unit.
template <int q, int k> QString QntyUnit(const MetrOnlnRec &o) { return o.Unit.UnitText[size_t(CvalUnitBase(q) + k)]; }

// Value class c's totalizer and flow rate.
template <int c> QString Acum(const MetrOnlnRec &, const OnlnDataRec &d) { return MonrNmbr(d.Acum[c].Acum); }
template <int c> QString Rate(const MetrOnlnRec &, const OnlnDataRec &d) { return MonrNmbr(d.Rate[c]); }
// The index picks the scaled process input: the table uses 0 for temperature, 1 for pressure, 3
// for flowing density and 4 for water content, while PrimValu takes 2.
template <int k> QString Pinp(const MetrOnlnRec &, const OnlnDataRec &d) { return MonrNmbr(d.PinpScal[k]); }

// The device test comes first, so a linear meter gets Hz whatever its PrmInpt. Only then does
// PrmInpt 1 give a flow-rate unit, and what is left is differential pressure.
QString PrimUnit(const MetrOnlnRec &o)
{
    const MetrClss &c = o.Clss;
    if (c.Devc == 1)
        return QStringLiteral("Hz");
    if (c.PrmInpt == 1)
        return UnitSymb(SiteImage.MdlTIndx, o.Unit.UnitCode[0], o.Unit.PrmQnty, o.Unit.PrmPerd);
    return MonrSyst(c).DfPrUnit;
}

// Tests the device just as PrimUnit does, so that a value in pulses per second is paired with Hz.
QString PrimValu(const MetrOnlnRec &o, const OnlnDataRec &d)
{
    return MonrNmbr(o.Clss.Devc == 1 ? d.PulsFreq : d.PinpScal[2]);
}

// These lambdas capture nothing, which lets them convert to the table's function pointers. The
// argument must be a string literal, as QStringLiteral needs one.
#define FIXD(s) [](const MetrOnlnRec &) { return QStringLiteral(s); }
#define GRSS(s) [](const MetrOnlnRec &o) { return GrsS(o) + QStringLiteral(s); }

// The volume rows, gross, gross standard and net, all take their unit from class 2, while their
// values come from classes 3, 4 and 2. The row order is the display order.
const OvrlRowRec aRow[] = {
    {"AcmG", "Totalizer - Gross", FIXD("Gross accumulator, totalizer"), QntyUnit<2, 2>, Any, Acum<3>},
    {"AcmS", "Totalizer - Grs std / clean oil", GRSS(" accumulator, totalizer"), QntyUnit<2, 2>, LiqdOnly, Acum<4>},
    {"AcmV", "Totalizer - Net", FIXD("Net accumulator, totalizer"), QntyUnit<2, 2>, Any, Acum<2>},
    {"AcmE", "Totalizer - Energy", FIXD("Energy accumulator, totalizer"), QntyUnit<1, 2>, GassOnly, Acum<1>},
    {"AcmM", "Totalizer - Mass", FIXD("Mass accumulator, totalizer"), QntyUnit<0, 2>, Any, Acum<0>},
    {"RatG", "Flow rate - Gross", FIXD("Gross flow rate"), QntyUnit<2, 1>, Any, Rate<3>},
    {"RatS", "Flow rate - Grs std / clean oil", GRSS(" flow rate"), QntyUnit<2, 1>, LiqdOnly, Rate<4>},
    {"RatV", "Flow rate - Net", FIXD("Net flow rate"), QntyUnit<2, 1>, Any, Rate<2>},
    {"RatE", "Flow rate - Energy", FIXD("Energy flow rate"), QntyUnit<1, 1>, GassOnly, Rate<1>},
    {"RatM", "Flow rate - Mass", FIXD("Mass flow rate"), QntyUnit<0, 1>, Any, Rate<0>},
    {"Temp", "Temperature", FIXD("Temperature"), [](const MetrOnlnRec &o) { return MonrSyst(o.Clss).TempUnit; }, Any,
     Pinp<0>},
    {"Pres", "Pressure", FIXD("Pressure"), [](const MetrOnlnRec &o) { return MonrSyst(o.Clss).PrsUnit + u'g'; }, Any,
     Pinp<1>},
    {"DifP", "Diff pres / Flow rate / Freq", FIXD("Diff pres / Flow rate / Freq"), PrimUnit, Any, PrimValu, true},
    {"DFlw", "Flowing density", FIXD("Flowing density"), [](const MetrOnlnRec &o) { return MonrDensUnit(o.Clss); },
     LiqdOnly, Pinp<3>},
    {"Watr", "Water content", FIXD("Water content"), [](const MetrOnlnRec &) { return QStringLiteral("%"); }, LiqdOnly,
     Pinp<4>},
};

} // namespace

std::span<const OvrlRowRec> OvrlRowTabl() { return aRow; }

QString OvrlPrimLabl(const MetrOnlnRec &o)
{
    const MetrClss &c = o.Clss;
    if (c.Devc == 1)
        return QStringLiteral("Frequency");
    return c.PrmInpt == 1 ? QStringLiteral("Input flow rate") : QStringLiteral("Differential pressure");
}

// Hides the row for a linear meter unless its PrmInpt is 1; other devices always have it.
bool OvrlPrimShow(const MetrOnlnRec &o) { return o.Clss.Devc != 1 || o.Clss.PrmInpt == 1; }

bool OvrlPrimShowWndw(const MetrOnlnRec &o)
{
    return !(o.Clss.Devc == 1 && o.Clss.PrmInpt == 0 && FirmVrsn < 0x205);
}

// On firmware 0x204 a linear meter with PrmInpt 1 shows its pulse frequency; on 0x205 the same
// meter shows scaled input 2.
QString OvrlPrimValuWndw(const MetrOnlnRec &o, const OnlnDataRec &d)
{
    return MonrNmbr(o.Clss.Devc == 1 && FirmVrsn < 0x205 ? d.PulsFreq : d.PinpScal[2]);
}
