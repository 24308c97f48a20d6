// The configuration script reader: a new project of the file's module type, then every key of
// the file checked and applied over the defaults.
#include "projfile/CnfgRead.h"
#include "forms/FormSlct.h"
#include "project/PjctOper.h"
#include "projfile/CnfgSect.h"
#include "projfile/CnfgTabl.h"
#include "projfile/CnfgText.h"

#include "dict/DictMetr.h"
#include "forms/frmTrak.h"
#include "model/ApplGlob.h"
#include "model/IsclTabl.h"
#include "model/MdlType.h"
#include "model/MetrClss.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "model/RkivTabl.h"
#include "model/RmapTabl.h"
#include "model/UnitUtil.h"
#include "platform/LumoUtl.h"
#include "project/StrmData.h"
#include "regmap/RegMap.h"

#include <cmath>

namespace {
// Gives the two-digit number used in section names, so meter 3 becomes "03" as in METER03 or
// MTR03STRM1.
QString Nn(int m) { return QString::number(m).rightJustified(2, QLatin1Char('0')); }

// The 16-bit upper bound of a table size that may be signed (negative: kept but not exchanged).
int32_t PlcHigh(int nSize) { return 465537 - (nSize < 0 ? -nSize : nSize); }

// Fills the start addresses of the PLC blocks from one line, a token for each block whose size is
// not zero. A block of size 0 takes no token, so the size function has to agree with the way the
// line was written or later addresses land in the wrong block. Address 0 is accepted as it stands.
// Otherwise a block of 10 registers, or of -10, may start at 400001 to 465527, which puts its last
// register at 465536. Blocks the line does not reach keep their address.
template <typename SizeFn>
void ReadPlc(CnfgRdr &rdr, bool &bVald, int32_t *pAddr, int nBlok, SizeFn fSize, QString sValu)
{
    if (sValu.isEmpty())
        return;
    for (int j = 0; j < nBlok; ++j)
        if (fSize(j) != 0)
            rdr.ReadLongNz(bVald, pAddr[j], 400001, PlcHigh(fSize(j)), rdr.TokNext(sValu));
}

// The index of a keyword in the list, or -1. The token must already be in upper case, as TokNext
// returns it; the list entries are raised here. Blank entries are passed over, so an empty token
// matches nothing.
int KywdFind(const QString &sTok, const QStringList &l)
{
    for (int i = 0; i < l.size(); ++i)
        if (!l[i].isEmpty() && sTok == l[i].toUpper())
            return i;
    return -1;
}

// A two-keyword flag: off, on, or the message.
void ReadFlag(CnfgRdr &rdr, bool &bVald, int16_t &nFld, const QString &sTok, const char *pOff, const char *pOn,
              const char *pMsg)
{
    // The match is exact, so an empty token from a line that ends early also gets the message, and
    // the field keeps the value it had.
    if (sTok == QLatin1String(pOff))
        nFld = 0;
    else if (sTok == QLatin1String(pOn))
        nFld = 1;
    else {
        bVald = false;
        rdr.LoadErrr(QString::fromLatin1(pMsg));
    }
}


// The load's progress window, which a text read in place of a file does without.
void Step(CnfgRdr &rdr, const QString &sActn)
{
    if (rdr.LoadShow())
        TrakActn(sActn);
}

// The cancel flag counts only for a load that shows the progress window; a text read runs to its
// end whatever the flag holds.
bool Cncl(const CnfgRdr &rdr) { return rdr.LoadShow() && TrakCncl; }

void StepEnd(const CnfgRdr &rdr)
{
    if (rdr.LoadShow())
        TrakTerm();
}

// ---- Site ----

void SiteRuleRead(CnfgRdr &rdr, const RegFld<SiteCnfgRec> &f, bool &v, SiteCnfgRec &c)
{
    const QString sSect = QStringLiteral("SITE");
    // The finder leaves the reader on this line, so an error logged by the rule below quotes it.
    QString s = rdr.SectFind(sSect, QLatin1String(f.pKywd));
    switch (f.eRule) {
    case RegRule::SiteDate:
        if (!s.isEmpty()) {
            const QString sTok = rdr.TokNext(s);
            const uint32_t nDttm = LumoDttmPak(sTok.toLatin1());
            // The token is packed and turned back into text, and only a token that comes back
            // unchanged is accepted. This catches wrong digits and wrong layout without a separate
            // parser.
            if (DttmText(nDttm) != sTok) {
                // A bad timestamp is replaced by the present time, so the record never keeps a
                // half-parsed one.
                c.ChngTime = LumoDttmSys();
                v = false;
                rdr.LoadErrr(QStringLiteral("Invalid last-change timestamp"));
            } else {
                c.ChngTime = nDttm;
            }
        }
        // Done for a missing key too, so that the text agrees with the time kept from the
        // defaults.
        c.ChngTimeText = DttmText(c.ChngTime);
        break;
    case RegRule::PlcA:
        ReadPlc(rdr, v, c.PlcAddr.data(), SitePlcBlokCount, PlcASiteSize, s);
        break;
    case RegRule::Port:
        ReadPort(rdr, v, c.Port[size_t(f.nIndx)], f.nIndx, s);
        break;
    case RegRule::SiteOpts:
        // The option bits the current model defines serve as the mask; others are cleared and
        // reported by ChekBits.
        rdr.ReadBits(v, c.Opts, MdlTCurr.Iopt, s);
        BrPsDflt();
        break;
    default:
        break;
    }
}

void SiteRead(CnfgRdr &rdr)
{
    SiteCnfgRec &c = SiteCnfg;
    // The flag starts true because a failed check clears it and a passed one leaves it alone.
    c.Vald = true;
    TablRead(rdr, c.Vald, c, SiteFlds<SiteCnfgRec>(), QStringLiteral("SITE"), RegCtx{uint32_t(FirmVrsn), MdlTCurr.PlcI},
             [&](const RegFld<SiteCnfgRec> &f, bool &v, SiteCnfgRec &r) { SiteRuleRead(rdr, f, v, r); });
}

// ---- Meters ----

void UnitRead(CnfgRdr &rdr, bool &v, MetrCnfgRec &c, const QString &sSect)
{
    // Reads the unit codes of one meter: the K-factor line with its optional quantity and period,
    // then three codes each for the UNITM, UNITE and UNITV lines. The classification must be known
    // already, since it decides which of the K-factor values are kept.
    UnitCnfg &u = c.Unit;
    const bool bStor = c.Clss.Devc == 1 || c.Clss.PrmInpt == 1;
    QString s = rdr.SectFind(sSect, QStringLiteral("UNITK="));
    if (!s.isEmpty()) {
        const QString sKfac = rdr.TokNext(s);
        // From firmware 0x201 the line goes on with a quantity and a period keyword. An unknown
        // one is logged and the former value stays, without making the meter invalid.
        if (FirmVrsn >= 0x201) {
            const QString sQnty = rdr.TokNext(s);
            if (!sQnty.isEmpty()) {
                const int q = KywdFind(sQnty, QtyKywd());
                if (q < 0)
                    rdr.LoadErrr(QStringLiteral("Invalid primary input measured quantity code"));
                else if (bStor)
                    u.PrmQnty = int16_t(q);
            }
            const QString sPerd = rdr.TokNext(s);
            if (!sPerd.isEmpty()) {
                const int p = KywdFind(sPerd, PerdKywd());
                if (p < 0)
                    rdr.LoadErrr(QStringLiteral("Invalid primary input flow rate period code"));
                else if (c.Clss.PrmInpt == 1 && c.Clss.Devc != 1)
                    u.PrmPerd = int16_t(p);
            }
        }
        // Checked for every meter, kept only where the meter has a K-factor unit.
        bool bKfac = true;
        // A copy is checked, so that a meter without a K-factor unit keeps its field and its valid
        // flag whatever the line says, while the message still goes to the log.
        int16_t n = u.UnitCode[0];
        // The quantity and period tokens were taken since, so the K-factor token is put back for
        // the error message to quote.
        rdr.ToknSet(sKfac);
        // The upper limit depends on the quantity read just above, which is why the first token of
        // the line is checked last.
        rdr.ReadShrt(bKfac, n, 0, u.PrmQnty == 2 ? 27 : 13, sKfac);
        if (bStor) {
            u.UnitCode[0] = n;
            if (!bKfac)
                v = false;
        }
    }
    static const char *const Key[3] = {"UNITM=", "UNITE=", "UNITV="};
    // Line q fills codes 1 + 3q to 3 + 3q: UNITM= goes to 1 to 3, UNITE= to 4 to 6 and UNITV= to 7
    // to 9. Code 0 belongs to UNITK=. The wider limit of 27 applies to the UNITV= line alone.
    for (int q = 0; q < 3; ++q) {
        s = rdr.SectFind(sSect, QLatin1String(Key[q]));
        rdr.ReadShrt(v, u.UnitCode[1 + 3 * q], 0, 3, rdr.TokNext(s));
        rdr.ReadShrt(v, u.UnitCode[2 + 3 * q], 0, q == 2 ? 27 : 13, rdr.TokNext(s));
        rdr.ReadShrt(v, u.UnitCode[3 + 3 * q], 0, q == 2 ? 27 : 13, rdr.TokNext(s));
    }
    // The unit texts are derived from the codes, so this has to follow the last code read.
    UnitTextRfsh(u, SiteCnfg.MdlTIndx, c.Clss.Devc);
}

// Reads the section of meter m, counted from 1, in a fixed order: classification, defaults, then
// the other fields through the table. The streams and analysis slots of the meter use what is
// stored here, so this must run before StrmRead and SlotRead.
void MetrRead(CnfgRdr &rdr, int m)
{
    MetrCnfgRec &c = MetrCnfg[m - 1];
    const QString sSect = QStringLiteral("METER") + Nn(m);
    const int nStrs = qBound(1, int(MdlTCurr.Strs), StrmMax);
    ClassRset(c.Clss);
    // The outcome of the CLASS line is held apart while MetrDflt fills the record, and goes into
    // the valid flag afterwards. Stored earlier, it could be lost to the defaults.
    bool bClss = true;
    ReadMetrClas(rdr, bClss, c.Clss, rdr.SectFind(sSect, QStringLiteral("CLASS=")));
    // The defaults depend on the classification and must come before any other key, or they would
    // overwrite what the file gave.
    MetrDflt(m);
    c.Vald = bClss;
    const RegCtx x{uint32_t(FirmVrsn), MdlTCurr.PlcI};
    const auto Rule = [&](const RegFld<MetrCnfgRec> &f, bool &v, MetrCnfgRec &r) {
        // Rules that read several lines find them themselves.
        const bool bLine = f.eRule == RegRule::PlcA || f.eRule == RegRule::Iscl || f.eRule == RegRule::Dmtr
            || f.eRule == RegRule::Bprt || (f.eRule == RegRule::Zpsa && FirmVrsn >= 0x206);
        // A rule outside the list above gets an empty string. For ZPSA below firmware 0x206 that
        // means the case does nothing.
        QString s = bLine ? rdr.SectFind(sSect, QLatin1String(f.pKywd)) : QString();
        switch (f.eRule) {
        case RegRule::Dvid:
            ReadDvid(rdr, v, r.Dvid, sSect, "SIZE");
            break;
        case RegRule::PlcA:
            ReadPlc(rdr, v, r.PlcAddr.data(), MetrPlcBlokCount, PlcAMetrSize, s);
            break;
        case RegRule::Iscl: {
            // The temperature falls back to the reference; only the water cut has no floating point.
            const float fFall = f.nIndx == 0 ? MsysRow(r.Clss.UnitSyst).TempRefr : 0.0f;
            ReadScal(rdr, v, r.Iscl[size_t(f.nIndx)], float(f.Lo(r, x)), float(f.Hi(r, x)), fFall,
                     f.nIndx == 4 ? 0 : -1, s);
            break;
        }
        case RegRule::Zpsa:
            if (!s.isEmpty()) {
                // The line holds a pair for each stream: the precision of slot j, then the slot
                // that stream j uses. With two streams, "1 1 2 2" gives precisions 1 and 2 and
                // slots 1 and 2.
                for (int j = 0; j < nStrs; ++j) {
                    rdr.ReadShrt(v, r.SlotPrcs[j], 0, 3, rdr.TokNext(s));
                    rdr.ReadShrt(v, r.StrmSlot[j], 1, int16_t(nStrs), rdr.TokNext(s));
                }
                int16_t nStrm = 0, nSlot = 0;
                bool bHigh = false;
                // The pairs are judged together once all are stored, as each token may be in range
                // while the combination is not. A message is logged, but the valid flag is not
                // changed for it.
                const QString sMsg = ZpSaChek(r.SlotPrcs, r.StrmSlot, nStrm, nSlot, bHigh);
                if (!sMsg.isEmpty()) {
                    rdr.ToknHide();
                    rdr.LoadErrr(sMsg);
                }
            }
            break;
        case RegRule::Unit:
            UnitRead(rdr, v, r, sSect);
            break;
        case RegRule::Dmtr:
            // The type comes first because the limits of every parameter depend on it. Type 0
            // takes no parameters, and whatever follows on the line is ignored.
            rdr.ReadShrt(v, r.DmtrType, 0, 3, rdr.TokNext(s));
            if (r.DmtrType != 0 && !s.isEmpty())
                for (int i = 0; i < int(r.DmtrParm.size()); ++i)
                    rdr.ReadFlot(v, r.DmtrParm[i], DmtrLoLim(r.DmtrType, int16_t(i)), DmtrHiLim(r.DmtrType, int16_t(i)),
                                 rdr.TokNext(s));
            break;
        case RegRule::Rkiv: {
            const int b = f.nIndx;
            const QString sKey = RkivPerdLetr(int16_t(b));
            // The mask 0xFF7 leaves out value 8, which the file writes as bit number 4. A list "1
            // 4 5" builds 0x19, is cut to 0x11 and is reported.
            rdr.ReadBits(v, r.Rkiv[b].Opts, 0xFF7,
                         rdr.SectFind(sSect, QStringLiteral("RKV") + sKey + QStringLiteral("_OPT=")));
            if (FirmVrsn >= 0x201)
                ReadRkcf(rdr, v, r.Rkiv[b], b,
                         rdr.SectFind(sSect, QStringLiteral("RKV") + sKey + QStringLiteral("_CFG=")));
            break;
        }
        case RegRule::Bprt:
            if (f.nIndx == 0)
                ReadBprt(rdr, v, r, r.BprtAz.data(), int(r.BprtAz.size()), s);
            else
                ReadBprt(rdr, v, r, r.BprtPv.data(), int(r.BprtPv.size()), s);
            break;
        default: // the classification was read first: it sets the defaults the others start from
            break;
        }
    };
    TablRead(rdr, c.Vald, c, MetrFlds(), sSect, x, Rule);
}

// Reads one stream, both numbers counted from 1, and returns false when the user has cancelled.
// MetrRead must have filled the meter first: its slot assignment and component selection are used
// here.
bool StrmRead(CnfgRdr &rdr, int m, int s)
{
    MetrCnfgRec &c = MetrCnfg[m - 1];
    Step(rdr, QStringLiteral("Loading meter %1 stream %2 configuration ...").arg(m).arg(s));
    const QString sSect = QStringLiteral("MTR") + Nn(m) + QStringLiteral("STRM") + QString::number(s);
    // The defaults go in before the table is read, so a missing section or key leaves a complete
    // stream.
    StrmDflt(m, s);
    StrmCnfg &t = c.Strm[s - 1];
    t.Vald = true;
    const RegCtx x{.nFirm = uint32_t(FirmVrsn), .bPlc = MdlTCurr.PlcI, .pMetr = &c};
    const auto Rule = [&](const RegFld<StrmCnfg> &f, bool &v, StrmCnfg &r) {
        // Below firmware 0x206 the analysis stands in the stream's section; from 0x206 on,
        // SlotRead takes it from sections of its own.
        const bool bLine = f.eRule == RegRule::Crvg || (f.eRule == RegRule::StrmAnlz && FirmVrsn < 0x206);
        QString sValu = bLine ? rdr.SectFind(sSect, QLatin1String(f.pKywd)) : QString();
        if (f.eRule == RegRule::StrmAnlz) {
            // The analysis belongs to the meter's slot, not to the stream, so two streams on one
            // slot write the same record and the later one wins. A slot number outside 1 to 4 is
            // not used as an index.
            const int k = c.StrmSlot[s - 1];
            if (!sValu.isEmpty() && k >= 1 && k <= 4) {
                AnlzSlot &a = c.Anlz[k - 1];
                // Components that are not selected have no token. With CmptSlct 0x5 the first
                // token goes to component 0 and the second to component 2.
                for (int n = 0; n < CmptCount; ++n)
                    if (c.CmptSlct & (1 << n))
                        rdr.ReadLong(v, a.MolFrac[n], 0, 10000, rdr.TokNext(sValu));
            }
        } else if (f.eRule == RegRule::Crvg && !sValu.isEmpty()) {
            // Each point is a rate and a factor. A factor of 0 passes the check, and points beyond
            // the end of the line keep their values.
            for (CrvgPoin &p : r.Crvg) {
                rdr.ReadFlotNneg(v, p.Rate, rdr.TokNext(sValu));
                rdr.ReadFlotNz(v, p.Fctr, 0.1f, 100000000.0f, rdr.TokNext(sValu));
            }
            if (CrvgChek(r.Crvg) != 0) {
                rdr.ToknHide(); // the message is about the whole curve
                v = false;
                rdr.LoadErrr(QStringLiteral("Invalid meter factor curve"));
            }
        }
    };
    TablRead(rdr, t.Vald, t, StrmFlds(), sSect, x, Rule);
    return !Cncl(rdr);
}

// Reads one analysis slot of a meter, from firmware 0x206 on. It returns false only when the load
// was cancelled; errors in the section go to the valid flag and the log.
bool SlotRead(CnfgRdr &rdr, int m, int k)
{
    MetrCnfgRec &c = MetrCnfg[m - 1];
    AnlzSlot &a = c.Anlz[k - 1];
    a.Vald = true;
    // A slot with precision 0 is not in use: it counts as valid and its section is not looked for.
    if (c.SlotPrcs[k - 1] == 0)
        return true;
    Step(rdr, QStringLiteral("Loading meter %1 analysis slot %2 ...").arg(m).arg(k));
    const QString sSect = QStringLiteral("MTR") + Nn(m) + QStringLiteral("ANLZ") + QString::number(k);
    // Each precision's reading keeps the other in step.
    const auto Rule = [&](const RegFld<AnlzSlot> &f, bool &v, AnlzSlot &r) {
        // Skips the table fields that do not belong to the slot's precision, so that one analysis
        // is not read over the other.
        if (!AnlzSlotHas(f, c.SlotPrcs[k - 1]))
            return;
        QString s = rdr.SectFind(sSect, QLatin1String(f.pKywd));
        // The loop ends with the line, and the components not reached keep their fractions. Those
        // not selected are skipped without taking a token.
        for (int n = 0; n < CmptCount && !s.isEmpty(); ++n) {
            if (!(c.CmptSlct & (1 << n)))
                continue;
            const QString sTok = rdr.TokNext(s);
            if (f.nIndx == 1) {
                // Starting from the stored fraction means that a malformed token, which ReadFlot
                // does not store, leaves the old value in place.
                float fFrac = r.MolFlot[n];
                rdr.ReadFlot(v, fFrac, 0.0f, 1.0f, sTok);
                if (!sTok.isEmpty()) {
                    r.MolFlot[n] = fFrac;
                    // The integer form counts in ten-thousandths: 0.25 is stored as 2500 beside
                    // the float. The other branch goes the opposite way, 1234 giving 0.1234.
                    r.MolFrac[n] = int32_t(std::nearbyint(double(fFrac) * 10000.0));
                }
            } else {
                rdr.ReadLong(v, r.MolFrac[n], 0, 10000, sTok);
                if (!sTok.isEmpty())
                    r.MolFlot[n] = float(r.MolFrac[n]) / 10000.0f;
            }
        }
    };
    TablRead(rdr, a.Vald, a, AnlzSlotFlds(), sSect, RegCtx{uint32_t(FirmVrsn), MdlTCurr.PlcI}, Rule);
    return !Cncl(rdr);
}

// ---- Prover ----

void PrvrRead(CnfgRdr &rdr)
{
    // Follows the same order as MetrRead: reset the class, read the CLASS line, set the defaults,
    // then read the rest. The units chosen by the class also set the limits and fall-back values
    // used by the rules below.
    PrvrCnfgRec &c = PrvrCnfg;
    const QString sSect = QStringLiteral("PROVER");
    PrvrClassRset();
    bool bClss = true;
    ReadPrvrClas(rdr, bClss, c, rdr.SectFind(sSect, QStringLiteral("CLASS=")));
    PrvrDflt();
    c.Vald = bClss;
    const RegCtx x{uint32_t(FirmVrsn), MdlTCurr.PlcI};
    const auto Rule = [&](const RegFld<PrvrCnfgRec> &f, bool &v, PrvrCnfgRec &r) {
        const MsysInfoRec &u = MsysRow(r.UnitSyst);
        switch (f.eRule) {
        case RegRule::PlcA:
            ReadPlc(rdr, v, r.PlcAddr.data(), PrvrPlcBlokCount, PlcAPrvrSize,
                    rdr.SectFind(sSect, QLatin1String(f.pKywd)));
            break;
        case RegRule::Vszu: {
            QString s = rdr.SectFind(sSect, QLatin1String(f.pKywd));
            if (!s.isEmpty()) {
                // The first token names the quantity and can only be 2. It is checked and dropped;
                // the second token is the unit that is stored.
                int16_t nQnty = 2;
                rdr.ReadShrt(v, nQnty, 2, 2, rdr.TokNext(s));
                rdr.ReadShrt(v, r.SizeUnit, 0, 27, rdr.TokNext(s));
            }
            // Refreshed even without the key, so that the text matches the default unit.
            r.SizeText = UnitSymb(SiteCnfg.MdlTIndx, r.SizeUnit, 2, -1);
            break;
        }
        case RegRule::Vlmt:
            // The key may stand on several lines, one limit on each. SectFind gives the first and
            // KeyNext goes on from the current line to the end of the section. A line with the key
            // but no value ends the loop as well, because both return an empty string for it.
            for (QString s = rdr.SectFind(sSect, QLatin1String(f.pKywd)); !s.isEmpty();
                 s = rdr.KeyNext(QLatin1String(f.pKywd))) {
                const QString sCode = rdr.TokNext(s);
                int t = 0;
                while (t < VlmtCount && VlmtKywd(int16_t(t)) != sCode)
                    ++t;
                if (t == VlmtCount) {
                    rdr.LoadErrr(QStringLiteral("Invalid variation limit code"));
                    // An unknown code costs only its own line; the loop goes on with the next one.
                    continue;
                }
                // The upper limit depends on the measurement system and density unit, which the
                // CLASS line has already set.
                rdr.ReadFlot(v, r.Vlmt[t], 0.0f, VlmtMax(int16_t(t), r.UnitSyst, r.DnsUnit), rdr.TokNext(s));
            }
            break;
        case RegRule::Iscl:
            // Temperatures fall back to the reference.
            ReadScal(rdr, v, r.Iscl[size_t(f.nIndx)], float(f.Lo(r, x)), float(f.Hi(r, x)),
                     f.nIndx <= 2 ? u.TempRefr : 0.0f, -1, rdr.SectFind(sSect, QLatin1String(f.pKywd)));
            break;
        case RegRule::Dvid:
            ReadDvid(rdr, v, r.Dvid, sSect, "MTRL");
            break;
        default: // the classification was read first: it sets the defaults the others start from
            break;
        }
    };
    TablRead(rdr, c.Vald, c, PrvrFlds(), sSect, x, Rule);
}

// ---- Remap table ----

bool RmapInUse(const RmapEntr &e)
{
    // An entry with a blank description, both flags off and source register 0 counts as free.
    return !TrimBlnk(e.Desc).isEmpty() || e.InptFlag || e.WritEnbl || e.SrcReg != 0;
}

// Reads one remap line: virtual register, source register, bank, writability, and the rest of the
// line as description. A register that is out of bounds or already in use drops the line. Later
// keyword errors are logged and the entry is stored all the same.
void RmapLine(CnfgRdr &rdr, bool &v, QString s)
{
    // A missing or malformed token leaves -1 for the bounds test to judge. A number above 20000 is
    // first cut to 20000 and clears the valid flag.
    int16_t nAddr = -1;
    rdr.ReadShrt(v, nAddr, -1, 20000, rdr.TokNext(s));
    if (nAddr < RmapAddrFrst || nAddr > RmapAddrLast) {
        rdr.LoadErrr(QStringLiteral("Virtual slave register out of bounds"));
        return;
    }
    // The first definition of a register stands; a later one is logged and ignored.
    if (RmapInUse(RmapGet(nAddr))) {
        rdr.LoadErrr(QStringLiteral("Duplicate definition for virtual slave register"));
        return;
    }
    RmapEntr e;
    rdr.ReadLong(v, e.SrcReg, 0, 65535, rdr.TokNext(s));
    QString sTok = rdr.TokNext(s);
    if (sTok == QLatin1String("INRG"))
        e.InptFlag = true;
    else if (sTok == QLatin1String("NOINRG"))
        e.InptFlag = false;
    else
        rdr.LoadErrr(QStringLiteral("Invalid primary slave register bank selection"));
    sTok = rdr.TokNext(s);
    // The bank must be known before this point, since an input register cannot be made writable.
    // From firmware 0x205 on, source register 0 cannot either. The flag is set true only when no
    // test before the last branch objects.
    if (sTok == QLatin1String("NOWENB"))
        e.WritEnbl = false;
    else if (sTok != QLatin1String("WENB"))
        rdr.LoadErrr(QStringLiteral("Invalid primary slave register writability"));
    else if (e.InptFlag)
        rdr.LoadErrr(QStringLiteral("Cannot write-enable an input register"));
    else if (FirmVrsn >= 0x205 && e.SrcReg == 0)
        rdr.LoadErrr(QStringLiteral("Cannot write-enable an unassigned point"));
    else
        e.WritEnbl = true;
    // What is left after four tokens is the description, with its inner blanks kept. It is cleaned
    // without a message, unlike the text fields that go through ChekText.
    e.Desc = TrimBlnk(CnfgScrub(TrimNulText(s)));
    RmapSet(nAddr, e);
}

void RmapRead(CnfgRdr &rdr)
{
    const QString sSect = QStringLiteral("RMAP");
    // The record is not used, because RmapLine stores each entry in the remap table by its
    // register. It is passed only because TablRead works on one.
    const auto Rule = [&](const RegFld<RmapFile> &f, bool &v, RmapFile &) {
        const QString sKey = QLatin1String(f.pKywd);
        // Reads the repeated key line by line; as with the variation limits, a line without a
        // value ends the table.
        for (QString s = rdr.SectFind(sSect, sKey); !s.isEmpty(); s = rdr.KeyNext(sKey))
            RmapLine(rdr, v, s);
    };
    RmapFile r;
    // The table is read against the valid flag of the site record.
    TablRead(rdr, SiteCnfg.Vald, r, RmapFileFlds(), sSect, RegCtx{uint32_t(FirmVrsn), MdlTCurr.PlcI}, Rule);
}

// Ends a cancelled load: the log gathered so far is written and LoadIncm is set. Nothing is rolled
// back, so the project holds what was read up to that point over its defaults.
int16_t LoadCncl(CnfgRdr &rdr)
{
    rdr.LoadClos();
    LoadIncm = true;
    return CnfgReadCncl;
}
} // namespace

// ---- Keyword parsers ----

void ReadPort(CnfgRdr &rdr, bool &bVald, PortCnfg &p, int nPort, const QString &sValu)
{
    // Without the key the port keeps its values, and ChekPort is not run on them.
    if (sValu.isEmpty())
        return;
    QString s = sValu;
    int16_t nBaud = 0;
    rdr.ReadShrt(bVald, nBaud, 300, 19200, rdr.TokNext(s));
    int nIndx = 0;
    // The stored code is the number of doublings from 300 baud, 0 to 6: 9600 is 300 shifted left
    // by 5, so its code is 5. A rate of 25000 has been cut to 19200 before this and gives 6; 7200
    // matches nothing and falls back to code 5.
    while (nIndx <= 6 && (300 << nIndx) != nBaud)
        ++nIndx;
    if (nIndx > 6) {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid baud"));
        nIndx = 5;
    }
    p.Baud = int16_t(nIndx);
    const int nPrty = KywdFind(rdr.TokNext(s), {QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")});
    if (nPrty < 0) {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid parity code"));
    } else {
        p.Prty = int16_t(nPrty);
    }
    // The record holds data bits as 1 for seven and 0 for eight, and stop bits as 1 for two and 0
    // for one. The present setting is turned into the file's number first, so a missing token
    // changes nothing.
    int16_t nDbts = p.Dbts == 1 ? 7 : 8;
    rdr.ReadShrt(bVald, nDbts, 7, 8, rdr.TokNext(s));
    p.Dbts = nDbts == 7 ? 1 : 0;
    int16_t nSbts = p.Sbts == 1 ? 2 : 1;
    rdr.ReadShrt(bVald, nSbts, 1, 2, rdr.TokNext(s));
    p.Sbts = nSbts == 2 ? 1 : 0;
    ReadFlag(rdr, bVald, p.Mode, rdr.TokNext(s), "RTU", "ASCII", "Invalid Modbus mode");
    ReadFlag(rdr, bVald, p.Role, rdr.TokNext(s), "SLAVE", "MASTER", "Invalid Modbus role");
    ReadFlag(rdr, bVald, p.HideSlav, rdr.TokNext(s), "ENABSLAVE", "HIDESLAVE", "Invalid HIDESLAVE setting");
    ReadFlag(rdr, bVald, p.SwapByte, rdr.TokNext(s), "NOSWAPBYTE", "SWAPBYTE", "Invalid SWAPBYTE setting");
    ReadFlag(rdr, bVald, p.SwapWord, rdr.TokNext(s), "NOSWAPWORD", "SWAPWORD", "Invalid SWAPWORD setting");
    ReadFlag(rdr, bVald, p.NoPthr, rdr.TokNext(s), "ENABPASS-THRU", "DISABPASS-THRU", "Invalid PASSTHRU setting");
    // This token means different things by firmware: the authorization word from 0x201 on, the CTS
    // timeout before. After a valid word the next token is taken as the timeout. After an unknown
    // one the same token is tried as the timeout, so "7" is logged once and still gives 7.
    QString sTok = rdr.TokNext(s);
    if (FirmVrsn >= 0x201) {
        const int nAuth = KywdFind(sTok, {QStringLiteral("PWNO"), QStringLiteral("PWRO"), QStringLiteral("PWRW")});
        if (nAuth < 0) {
            bVald = false;
            rdr.LoadErrr(QStringLiteral("Invalid authorization setting"));
        } else {
            p.AuthWaiv = int16_t(nAuth);
            sTok = rdr.TokNext(s);
        }
    }
    rdr.ReadShrt(bVald, p.CtsTmot, 0, 255, sTok);
    rdr.ReadShrt(bVald, p.DlayCts, 0, 255, rdr.TokNext(s));
    rdr.ReadShrt(bVald, p.DlayRts, 0, 255, rdr.TokNext(s));
    // The third port, index 2, is the only one whose line carries a receive timeout.
    if (nPort == 2)
        rdr.ReadShrt(bVald, p.RcvTmot, 0, 255, rdr.TokNext(s));
    ChekPort(rdr, bVald, p, nPort);
}

// Brings every setting of a port into the range its position allows, and clears the valid flag for
// each one that had to be changed. ReadPort calls it last because its keyword tests do not know
// which port they read.
void ChekPort(CnfgRdr &rdr, bool &bVald, PortCnfg &p, int nPort)
{
    // The values come from the record, so quoting the last token of the line would mislead.
    rdr.ToknHide();
    const bool bPort3 = nPort == 2;
    bool bAll = true;
    // The range check stands before bAll in the expression. The other way round, the first failure
    // would stop the later fields from being checked and cut.
    auto Chek = [&](int16_t &n, int16_t nLo, int16_t nHi) { bAll = rdr.ChekShrtRang(bVald, n, nLo, nHi) && bAll; };
    Chek(p.Baud, 0, 6);
    Chek(p.Prty, 0, 2);
    Chek(p.Dbts, 0, 1);
    Chek(p.Sbts, 0, 1);
    Chek(p.Mode, 0, 1);
    Chek(p.CtsTmot, 0, 255);
    Chek(p.DlayCts, 0, 255);
    Chek(p.DlayRts, 0, 255);
    // Only port index 2 may be a master. MASTER on another port is set back to 0 and reported. In
    // the same way the receive timeout must be 0 elsewhere, and port index 0 cannot hide its
    // slave.
    Chek(p.Role, 0, bPort3 ? 1 : 0);
    Chek(p.RcvTmot, 0, bPort3 ? 255 : 0);
    Chek(p.HideSlav, 0, nPort == 0 ? 0 : 1);
    Chek(p.SwapByte, 0, 1);
    Chek(p.SwapWord, 0, 1);
    Chek(p.NoPthr, 0, 1);
    Chek(p.AuthWaiv, 0, 2);
    if (bAll && p.Mode == 0 && p.Dbts == 1)
        p.Dbts = 0; // RTU always uses 8 data bits
}

// Reads the CLASS line into the bits of ClssWord and then has ClassDcod derive the separate
// fields. Bit 0x1 is the pulse device, 0x2 the second measurement system, 0xC the density unit and
// 0x10 the integrating primary input. PULS with the second system, the third density unit and INTG
// sets 0x1B. A token that is not known leaves its bits as they were.
void ReadMetrClas(CnfgRdr &rdr, bool &bVald, MetrClss &c, const QString &sValu)
{
    if (sValu.isEmpty())
        return;
    QString s = sValu;
    rdr.ReadShrt(bVald, c.PrdGrup, 0, 8, rdr.TokNext(s));
    const QString sDevc = rdr.TokNext(s);
    if (sDevc == QLatin1String("ORFC"))
        c.ClssWord &= ~1;
    else if (sDevc == QLatin1String("PULS"))
        c.ClssWord |= 1;
    else {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid meter device type setting"));
    }
    const int nSyst = KywdFind(rdr.TokNext(s), {MsysInfo[0].Kywd, MsysInfo[1].Kywd});
    if (nSyst < 0) {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid meter measurement system setting"));
    } else {
        c.ClssWord = int16_t(nSyst == 1 ? (c.ClssWord | 2) : (c.ClssWord & ~2));
    }
    const QString sDnsU = rdr.TokNext(s);
    int nDnsU = KywdFind(sDnsU, {DnsUInfo[0].Kywd, DnsUInfo[1].Kywd, DnsUInfo[2].Kywd});
    // The density unit may also be written as a number from 0 to 2.
    if (nDnsU < 0)
        nDnsU = KywdFind(sDnsU, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    if (nDnsU < 0) {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid meter density units setting"));
    } else {
        // Both bits are cleared first, so the former unit cannot mix with the new one: unit 1
        // gives 4, unit 2 gives 8 and unit 0 leaves them clear.
        c.ClssWord = int16_t((c.ClssWord & ~0xC) | (nDnsU == 1 ? 4 : nDnsU == 2 ? 8 : 0));
    }
    const QString sPrim = rdr.TokNext(s);
    // The primary input is optional; a line that ends before it keeps the present setting without
    // an error.
    if (!sPrim.isEmpty()) {
        if (sPrim == QLatin1String("STND"))
            c.ClssWord &= ~0x10;
        else if (sPrim == QLatin1String("INTG"))
            c.ClssWord |= 0x10;
        else {
            bVald = false;
            rdr.LoadErrr(QStringLiteral("Invalid meter primary input setting"));
        }
    }
    // Runs after errors as well, so that the separate fields agree with the word.
    ClassDcod(c);
}

// Reads the scaling of one analog input: zero scale, full scale, default, then the raw format as a
// word or number. Values are first held within fLo to fHi one by one and then compared with each
// other.
void ReadScal(CnfgRdr &rdr, bool &bVald, IsclRec &r, float fLo, float fHi, float fFall, int16_t nFmatLo,
              const QString &sValu)
{
    if (sValu.isEmpty())
        return;
    QString s = sValu;
    bool bBnds = true;
    for (float *p : {&r.ZeroScal, &r.FullScal, &r.Dflt}) {
        const QString sTok = rdr.TokNext(s);
        if (sTok.isEmpty())
            continue;
        float f;
        if (!TextToFlot(sTok, f)) {
            // A malformed number keeps the old value and does not touch bBnds, so the comparison
            // below still runs with it.
            bVald = false;
            rdr.LoadErrr(QStringLiteral("Float value malformed"));
            continue;
        }
        *p = f;
        bBnds = rdr.ChekFlotRang(bVald, *p, fLo, fHi) && bBnds;
    }
    const QString sFmat = rdr.TokNext(s);
    if (sFmat == QLatin1String("RAW"))
        r.RawFmat = 1;
    else if (sFmat == QLatin1String("PRESCALED"))
        r.RawFmat = 0;
    else
        rdr.ReadShrt(bVald, r.RawFmat, nFmatLo, 1, sFmat);
    // When a value was cut to its limit, the error is already logged and the order of the values
    // is not judged.
    if (!bBnds)
        return;
    rdr.ToknHide();
    bool bRltn = false;
    // A zero scale above full scale sets all three to the fall-back value, and the two tests after
    // it then find nothing to change. Otherwise only the default moves: with a scale of 0 to 100,
    // a default of 150 becomes 100.
    if (r.ZeroScal > r.FullScal) {
        r.ZeroScal = r.FullScal = r.Dflt = fFall;
        bRltn = true;
    }
    if (r.Dflt < r.ZeroScal) {
        r.Dflt = r.ZeroScal;
        bRltn = true;
    }
    if (r.Dflt > r.FullScal) {
        r.Dflt = r.FullScal;
        bRltn = true;
    }
    // One message covers all the corrections, and the valid flag is left as it is.
    if (bRltn)
        rdr.LoadErrr(QStringLiteral("Invalid relation among values"));
}

// Reads the five device identification texts. The fifth key differs by caller, DVIDSIZE= for a
// meter and DVIDMTRL= for the prover, but both go to the same field.
void ReadDvid(CnfgRdr &rdr, bool &bVald, DvidBlok &d, const QString &sSect, const char *pFifth)
{
    rdr.ReadText(bVald, d.Kind, 10, rdr.SectFind(sSect, QStringLiteral("DVIDKIND=")));
    rdr.ReadText(bVald, d.Makr, 20, rdr.SectFind(sSect, QStringLiteral("DVIDMAKR=")));
    rdr.ReadText(bVald, d.Modl, 10, rdr.SectFind(sSect, QStringLiteral("DVIDMODL=")));
    rdr.ReadText(bVald, d.Srln, 10, rdr.SectFind(sSect, QStringLiteral("DVIDSRLN=")));
    rdr.ReadText(bVald, d.SizeMtrl, 10,
             rdr.SectFind(sSect, QStringLiteral("DVID") + QLatin1String(pFifth) + QLatin1Char('=')));
}

void ReadRkcf(CnfgRdr &rdr, bool &bVald, RkivCnfg &r, int nFile, const QString &sValu)
{
    if (sValu.isEmpty())
        return;
    QString s = sValu;
    rdr.ReadShrt(bVald, r.Word[0], 0, 6, rdr.TokNext(s));
    rdr.ReadShrt(bVald, r.Word[1], 0, RkivXsizMax(int16_t(nFile), FirmVrsn), rdr.TokNext(s));
    // The record type must be read before the items, because it gives the number of header words
    // to pass over and of data words to fill. If a type had 4 header and 10 data words, the tokens
    // would go to Word[4] through Word[13].
    rdr.ReadShrt(bVald, r.RcrdType, 1, 4, rdr.TokNext(s));
    const int nHedr = RkTpHedrSize(r.RcrdType);
    const int nData = RkTpDataSize(r.RcrdType);
    for (int i = nHedr; i < nHedr + nData && i < RkivWordCount; ++i)
        rdr.ReadShrt(bVald, r.Word[i], -1, 1899, rdr.TokNext(s));
}

// Exchanges the two registers of an even and odd pair for firmware below 0x201, so 100 becomes 101
// and 101 becomes 100. DictAddrFlip decides from the slot precisions, which must therefore be read
// before the register lists. Negative numbers stay as they are.
int16_t BprtFlip(const MetrCnfgRec &m, int16_t nReg)
{
    if (FirmVrsn >= 0x201 || nReg < 0)
        return nReg;
    return DictAddrFlip(nReg, m.SlotPrcs) ? int16_t(nReg ^ 1) : nReg;
}

void ReadBprt(CnfgRdr &rdr, bool &bVald, const MetrCnfgRec &m, int16_t *pReg, int nCnt, const QString &sValu)
{
    QString s = sValu;
    // Registers beyond the end of the line keep their values.
    for (int i = 0; i < nCnt && !s.isEmpty(); ++i) {
        const QString sTok = rdr.TokNext(s);
        int16_t n = pReg[i];
        rdr.ReadShrt(bVald, n, -1, 1999, sTok);
        pReg[i] = BprtFlip(m, n);
    }
}

// Reads the prover's CLASS line. The number of tokens depends on the type: type 0 needs no more,
// and type 4 has a master meter number before the units.
void ReadPrvrClas(CnfgRdr &rdr, bool &bVald, PrvrCnfgRec &p, const QString &sValu)
{
    if (sValu.isEmpty())
        return;
    QString s = sValu;
    const int16_t nType = PrvrTypePrs(rdr.TokNext(s));
    if (nType < 0) {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid prover type setting"));
        // An unknown type is stored as type 0, and the rest of the line is not read, since its
        // layout depends on the type.
        p.Type = 0;
        return;
    }
    p.Type = nType;
    if (nType == 0)
        return;
    if (nType == 4)
        rdr.ReadShrt(bVald, p.MstrMetr, 1, int16_t(qBound(1, int(MdlTCurr.Mtrs), MetrMax)), rdr.TokNext(s));
    const int nSyst = KywdFind(rdr.TokNext(s), {MsysInfo[0].Kywd, MsysInfo[1].Kywd});
    if (nSyst < 0) {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid prover measurement system setting"));
    } else {
        p.UnitSyst = int16_t(nSyst);
    }
    // Unlike the meter's CLASS line, this one takes the density unit as a keyword only.
    const int nDnsU = KywdFind(rdr.TokNext(s), {DnsUInfo[0].Kywd, DnsUInfo[1].Kywd, DnsUInfo[2].Kywd});
    if (nDnsU < 0) {
        bVald = false;
        rdr.LoadErrr(QStringLiteral("Invalid prover density units setting"));
    } else {
        p.DnsUnit = int16_t(nDnsU);
    }
}

// ---- The whole file ----

int16_t CnfgRead(const QString &sPath, QString *pErr)
{
    // This reader has no log path, so no error log is written. Errors still show in the result,
    // because LoadLogOpen records them before it looks at the path.
    CnfgRdr rdr;
    return CnfgRead(rdr, sPath, pErr);
}

namespace {
// The project from the file's text the reader holds.
int16_t ReadOpnd(CnfgRdr &rdr)
{
    // The model and firmware decide which sections and tokens the file has, so this key is read
    // ahead of everything else.
    QString s = rdr.SectFind(QStringLiteral("SITE"), QStringLiteral("FIRMWARE="));
    bool bFirm = true;
    int16_t nCod1 = 0, nCod2 = 0;
    // The firmware taken when the key or its third number is missing. The model codes stay 0 in
    // that case, and the search below decides whether that is a known model.
    int32_t nFirm = 0x102;
    if (!s.isEmpty()) {
        rdr.ReadShrt(bFirm, nCod1, 1, 32767, rdr.TokNext(s));
        rdr.ReadShrt(bFirm, nCod2, 1, 32767, rdr.TokNext(s));
        rdr.ReadLong(bFirm, nFirm, 0, 65535, rdr.TokNext(s));
    }
    const int16_t t = MdlTFind(nCod1, nCod2, nFirm);
    // An unknown model ends the load before PjctNew is called, so the present project is not
    // replaced.
    if (t <= 0) {
        StepEnd(rdr);
        rdr.LoadClos();
        return CnfgReadMdlT;
    }
    MetrSlct(1, false);
    StrmSlct(1);
    // The new project must be in place before the first section is read, since the readers apply
    // the file over its defaults.
    PjctNew(t);

    SiteRead(rdr);
    if (Cncl(rdr))
        return LoadCncl(rdr);
    const int nMtrs = qBound(0, int(MdlTCurr.Mtrs), MetrMax);
    const int nStrs = qBound(1, int(MdlTCurr.Strs), StrmMax);
    // A missing section is logged but does not stop the load: its keys read as empty and the
    // defaults stay.
    const auto SectNeed = [&](const QString &sSect) {
        if (!rdr.SectExst(sSect))
            rdr.LoadSectMiss(sSect);
    };
    // Each meter comes before its streams and slots, because they depend on its slot assignment,
    // precisions and component selection.
    for (int m = 1; m <= nMtrs; ++m) {
        Step(rdr, QStringLiteral("Loading meter %1 configuration ...").arg(m));
        SectNeed(QStringLiteral("METER") + Nn(m));
        MetrRead(rdr, m);
        if (Cncl(rdr))
            return LoadCncl(rdr);
        for (int k = 1; k <= nStrs; ++k) {
            SectNeed(QStringLiteral("MTR") + Nn(m) + QStringLiteral("STRM") + QString::number(k));
            if (!StrmRead(rdr, m, k))
                return LoadCncl(rdr);
        }
        // There are as many slots as streams. Their sections are not tested with SectNeed, so a
        // missing one is not logged.
        if (FirmVrsn >= 0x206)
            for (int k = 1; k <= nStrs; ++k)
                if (!SlotRead(rdr, m, k))
                    return LoadCncl(rdr);
    }
    if (FirmVrsn >= 0x207) {
        Step(rdr, QStringLiteral("Loading prover configuration ..."));
        SectNeed(QStringLiteral("PROVER"));
        PrvrRead(rdr);
        if (Cncl(rdr))
            return LoadCncl(rdr);
    }
    Step(rdr, QStringLiteral("Loading virtual slave address map ..."));
    SectNeed(QStringLiteral("RMAP"));
    RmapRead(rdr);
    if (Cncl(rdr))
        return LoadCncl(rdr);
    rdr.LoadClos();
    StepEnd(rdr);
    // The result is CnfgReadErrs if any error was reported, even when no log could be written, and
    // 0 otherwise.
    return rdr.LoadRslt();
}
} // namespace

int16_t CnfgRead(CnfgRdr &rdr, const QString &sPath, QString *pErr)
{
    // The window is opened before the file, so a failed open has to close it here. After that
    // ReadOpnd takes care of it.
    TrakInit(QStringLiteral("Loading Configuration File"), QStringLiteral("Loading site configuration ..."));
    if (!rdr.LoadOpen(sPath, pErr)) {
        TrakTerm();
        return CnfgReadFail;
    }
    return ReadOpnd(rdr);
}

// Reads a configuration from text in memory, without progress window or cancelling, so neither
// CnfgReadFail nor CnfgReadCncl comes back. A log path set on the reader is still used.
int16_t CnfgReadText(CnfgRdr &rdr, const QByteArray &bText)
{
    rdr.LoadOpenText(bText);
    return ReadOpnd(rdr);
}
