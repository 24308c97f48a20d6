/*
 * Prints the site configuration page of a report from the shared SiteCnfg record. PrntSite starts
 * the page with PrntPageCnfg, writes labelled values, the port table and the option bits, and
 * closes it with PrntFoot. The port table has its ports side by side, so PrntPort collects it in a
 * row list owned by the caller: a negative mode lays down the labels, a port index appends a
 * column, and a mode of PortCount or more prints the rows. Those calls must come in that order.
 */
#include "projfile/PrntCnfg.h"

#include "forms/EntryUtil.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "platform/LumoUtl.h"
#include "projfile/PrntPage.h"

#include <algorithm>

namespace {

const QString B8(8, QLatin1Char(' '));

void ValuLine(const QString &sLabl, const QString &sValu)
{
    PrntLine(Appl.PrntIndt + FldPad(sLabl, 76) + sValu);
}

void IndtLine(const QString &sLabl, const QString &sValu)
{
    // The eight blanks and the 72 wide label end at column 80, which is where ValuLine's 76 wide
    // label ends if Appl.PrntIndt is four wide. Change one width and the values no longer line up.
    PrntLine(B8 + FldPad(sLabl, 72) + sValu);
}

void Head(const QString &sText)
{
    PrntLine(Appl.PrntIndt + sText);
}

// A code that names nothing prints "?" rather than a made-up value.
QString Pick(int n, std::initializer_list<const char *> names)
{
    // The range check comes first because n is read straight from the configuration and indexes
    // the list unchecked.
    return n >= 0 && n < int(names.size()) ? QString::fromLatin1(names.begin()[n]) : QStringLiteral("?");
}

} // namespace

void PrntSiteBit(int16_t n, const QString &sLabl)
{
    PrntLine(B8 + FldPad(PrntBitn(n) + sLabl, 72) + QString::number(LumoBitMskTst(SiteCnfg.Opts, n)));
}

// The row numbers used for the port columns are fixed by the order of the labels below: 0 title, 1
// heading, 2 to 6 communication, 7 heading, 8 to 12 options, 13 heading, 14 to 16 modem timings,
// 17 receive timeout. Adding or moving a label means renumbering the col calls and the 18 below.
void PrntPort(QStringList &rows, int16_t nMode)
{
    const QString &I = Appl.PrntIndt;
    if (nMode < 0) {
        rows.clear();
        // These labels take 8 + 68 = 76 columns, the same as the title row, because the indent is
        // added later, when the rows are printed.
        const auto item = [&](const char *p) { rows << B8 + FldPad(QLatin1String(p), 68); };
        rows << FldPad(QStringLiteral("Remote ports"), 76);
        rows << I + QStringLiteral("Communication parameters --");
        for (const char *p : {"Baud", "Parity", "Data bits", "Stop bits", "Modbus mode"})
            item(p);
        rows << I + QStringLiteral("Options --");
        for (const char *p : {"Modbus role", "Hide primary slave", "Swap bytes", "Swap words", "Disable pass-thru"})
            item(p);
        rows << I + QStringLiteral("Modem timings (x 5ms) --");
        for (const char *p : {"CTS timeout", "Delay before first data after CTS", "Delay after last data before RTS"})
            item(p);
        rows << I + FldPad(QStringLiteral("Master role receive timeout"), 72);
        return;
    }
    // Keeps rows[r] within the list even if the label call was left out; the labels are then
    // blank.
    while (rows.size() < 18)
        rows << QString();
    if (nMode >= PortCount) {
        for (const QString &s : rows)
            PrntLine(I + s);
        return;
    }
    const PortCnfg &port = SiteCnfg.Port[size_t(nMode)];
    const int16_t w = nMode == 0 ? -6 : -8;
    // Appends to the row, so the ports must be given from left to right, once each.
    const auto col = [&](int r, const QString &s) { rows[r] += FldPad(s, w); };
    const auto yesNo = [](int16_t f) { return f != 0 ? QStringLiteral("Yes") : QStringLiteral("No"); };
    col(0, QStringLiteral("Port ") + QString::number(nMode + 1));
    // Rates 300 to 19200 are indexes 0 to 6.
    col(2, port.Baud >= 0 && port.Baud <= 6 ? QString::number(300 << port.Baud) : QStringLiteral("?"));
    col(3, Pick(port.Prty, {"None", "Odd", "Even"}));
    // The data and stop bits are stored as offsets: Dbts 0 means 8 data bits and 1 means 7, while
    // Sbts 0 means 1 stop bit and 1 means 2.
    col(4, QString::number(8 - port.Dbts));
    col(5, QString::number(port.Sbts + 1));
    col(6, port.Mode != 0 ? QStringLiteral("ASCII") : QStringLiteral("RTU"));
    col(8, port.Role != 0 ? QStringLiteral("Master") : QStringLiteral("Slave"));
    col(9, yesNo(port.HideSlav));
    col(10, yesNo(port.SwapByte));
    col(11, yesNo(port.SwapWord));
    col(12, yesNo(port.NoPthr));
    col(14, QString::number(port.CtsTmot));
    col(15, QString::number(port.DlayCts));
    col(16, QString::number(port.DlayRts));
    // The receive timeout is shown for the third port alone; the others get an empty cell.
    col(17, nMode == 2 ? QString::number(port.RcvTmot) : QString());
}

void PrntSite()
{
    const SiteCnfgRec &site = SiteCnfg;
    PrntPageCnfg(QStringLiteral("Site Configuration"), QString(), QString());
    PrntLine(QStringLiteral("SITE CONFIGURATION"));
    PrntBlnk();

    Head(QStringLiteral("Site name"));
    PrntLine(B8 + site.SiteName);
    ValuLine(QStringLiteral("Project name"), site.PjctName);
    ValuLine(QStringLiteral("Primary slave address"), PrntNmbr(site.SlavPrim));
    ValuLine(QStringLiteral("Virtual slave address"), PrntNmbr(site.SlavVirt));

    QStringList rows;
    PrntPort(rows, -1);
    // The passes for 0 and up add columns until p reaches PortCount, and that pass prints the
    // table.
    for (int16_t p = 0; p <= 3; ++p)
        PrntPort(rows, p);

    // The six names follow the order of site.PlcAddr, and the block is left out for a model
    // without PlcI.
    if (MdlTCurr.PlcI) {
        Head(QStringLiteral("Direct access to PLC:"));
        static const char *const names[] = {"PLC system control image", "PLC system status image",
                                            "PLC wallclock image",      "PLC Modbus gateway image",
                                            "PLC Modbus pass-thru image", "PLC Modbus master image"};
        for (int j = 0; j < 6; ++j)
            IndtLine(QLatin1String(names[j]), PrntNmbr(site.PlcAddr[size_t(j)]));
    }

    // The clamp keeps an out-of-range unit code inside the first two table rows: 7 is read as 1,
    // and -1 as 0.
    const MsysInfoRec &msys = MsysInfo[size_t(std::clamp<int>(site.BaroUnit, 0, 1))];
    ValuLine(QStringLiteral("End-of-day minute"), PrntNmbr(site.EodMint));
    ValuLine(QStringLiteral("End-of-hour minute"), PrntNmbr(site.EohMint));
    // The letter added after the unit marks absolute pressure, so psi becomes psia.
    ValuLine(QStringLiteral("Barometric pressure (") + msys.PrsUnit + QStringLiteral("a)"), PrntNmbr(site.BaroPres));
    ValuLine(QStringLiteral("Pass-thru: Max window size"), PrntNmbr(site.PthrWndw));
    ValuLine(QStringLiteral("Pass-thru: Word region -- address, size"),
             PrntNmbr(site.PthrWordAddr) + QStringLiteral(", ") + PrntNmbr(site.PthrWordSize));
    ValuLine(QStringLiteral("Pass-thru: Bit region -- address, size"),
             PrntNmbr(site.PthrBitsAddr) + QStringLiteral(", ") + PrntNmbr(site.PthrBitsSize));
    ValuLine(QStringLiteral("Event log download: Timeout:"), PrntNmbr(site.EvlgTmot));
    ValuLine(QStringLiteral("Event log download: Virt slave location:"), PrntNmbr(site.EvlgLocn));
    // The mask keeps the low 16 bits, which is what four hex digits can hold.
    ValuLine(QStringLiteral("Site options"), HexFld(site.Opts & 0xFFFF, 4) + QStringLiteral("h"));

    PrntBlnk();
    Head(QStringLiteral("Site options:"));
    // Bits 5 and 12 carry a meaning from firmware 0x205 on; for earlier firmware their lines are
    // still printed, but as reserved, so the list keeps all 16 bits.
    const bool bOld = FirmVrsn < 0x205;
    const QString sRsvd = QStringLiteral("[reserved]");
    PrntSiteBit(0, QStringLiteral("Read Unix timestamps in virtual slave"));
    PrntSiteBit(1, QStringLiteral("Event log unlocked"));
    PrntSiteBit(2, QStringLiteral("Barometric pressure in psia (else kPaa)"));
    PrntSiteBit(3, QStringLiteral("Event-log process input range alarms"));
    PrntSiteBit(4, QStringLiteral("Hard passwords"));
    PrntSiteBit(5, bOld ? sRsvd : QStringLiteral("Process input out of range use last-good value"));
    for (int16_t n = 6; n <= 11; ++n)
        PrntSiteBit(n, sRsvd);
    PrntSiteBit(12, bOld ? sRsvd : QStringLiteral("Analysis is packed in module"));
    PrntSiteBit(13, bOld && MdlTCurr.AnBp ? sRsvd : QStringLiteral("Analysis is packed over backplane"));
    PrntSiteBit(14, sRsvd);
    PrntSiteBit(15, sRsvd);

    PrntFoot();
}
