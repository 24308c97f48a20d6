// The configuration script writer: the whole project as CR LF lines in the file's code page.
#include "projfile/CnfgScript.h"
#include "projfile/CnfgSect.h"
#include "projfile/CnfgTabl.h"
#include "projfile/CnfgText.h"

#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "model/RkivTabl.h"
#include "model/RmapTabl.h"
#include "model/UnitUtil.h"
#include "platform/FileSave.h"
#include "platform/LumoUtl.h"
#include "regmap/RegMap.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString Blnk(const QString &s) { return QLatin1Char(' ') + s; }

// Appends a blank and the number.
void BlnkInt(QString &s, int64_t n)
{
    s += QLatin1Char(' ');
    IntTextAdd(s, n);
}

QString Join(std::initializer_list<QString> l)
{
    QStringList s(l);
    return s.join(QLatin1Char(' '));
}

// One blank in front of every number.
template <typename C> QString EachInt(const C &c, int nFrst, int nCnt)
{
    // The caller keeps nFrst to nFrst + nCnt - 1 inside the container: a first index of 4 and a
    // count of 3 read elements 4, 5 and 6.
    QString s;
    for (int i = nFrst; i < nFrst + nCnt; ++i)
        BlnkInt(s, c[i]);
    return s;
}

// A system code other than 1 falls back to the keyword of row 0. A density unit outside its table
// is written as its number instead.
QString MsysKywd(int16_t nSyst) { return nSyst == 1 ? MsysInfo[1].Kywd : MsysInfo[0].Kywd; }

QString DnsUKywd(int16_t nDnsU)
{
    return nDnsU >= 0 && nDnsU < int(DnsUInfo.size()) ? DnsUInfo[nDnsU].Kywd : IntText(nDnsU);
}

// Collects the lines in the caller's list, which must outlive this object. Lines are stored
// without their CR LF, and since each one goes through Line, nLine equals the number of lines
// added through this writer.
struct Wrtr {
    QStringList &l;
    int16_t nLine = 0;
    void Line(const QString &s)
    {
        l.append(s);
        ++nLine;
    }
    // Only the value is scrubbed here. Line takes its text as it is, so a caller that passes free
    // text straight to Line has to scrub it first.
    void Text(const char *pKey, const QString &s) { Line(QLatin1String(pKey) + CnfgScrub(s)); }
    void Bann(const QString &sTitl)
    {
        Line(QString());
        Line(QStringLiteral("; ========== ") + sTitl + QStringLiteral(" =========="));
        Line(QString());
    }
    // The last field has one store but two keys: "SIZE" gives DVIDSIZE for a meter, and "MTRL"
    // gives DVIDMTRL for the prover.
    void Dvid(const DvidBlok &d, const char *pFifth)
    {
        Text(" DVIDKIND=", d.Kind);
        Text(" DVIDMAKR=", d.Makr);
        Text(" DVIDMODL=", d.Modl);
        Text(" DVIDSRLN=", d.Srln);
        Line(QStringLiteral(" DVID") + QLatin1String(pFifth) + QLatin1Char('=') + CnfgScrub(d.SizeMtrl));
    }
};

// Blocks of size 0 are left out without a placeholder, so a number's place in the line is its rank
// among the blocks that have a size. If only blocks 0 and 2 have one, the line holds pAddr[0] and
// pAddr[2]. A reader needs the same sizes to put them back.
template <typename SizeFn> QString PlcText(const int32_t *pAddr, int nBlok, SizeFn fSize)
{
    QString s;
    for (int j = 0; j < nBlok; ++j)
        if (fSize(j) != 0) {
            if (!s.isEmpty())
                s += QLatin1Char(' ');
            IntTextAdd(s, pAddr[j]);
        }
    return s;
}

// Writes the section name and the firmware lines directly, then hands the rest to TablWrit with
// the site's field table. Rule words the fields whose text isn't a plain value and writes nothing
// for a rule it doesn't name.
void SiteWrit(Wrtr &w)
{
    const SiteCnfgRec &c = SiteCnfg;
    const bool bPlc = MdlTCurr.PlcI;
    w.Line(QStringLiteral("[SITE]"));
    w.Line(QStringLiteral(" FIRMWARE=") +
           Join({IntText(MdlTCurr.Code1), IntText(MdlTCurr.Code2), IntText(MdlTCurr.FirmVrsn)}));
    w.Text(" FWDESC=", MdlTCurr.Desc);
    const auto Rule = [&](const RegFld<SiteCnfgRec> &f, const SiteCnfgRec &r, auto fLine) {
        switch (f.eRule) {
        case RegRule::SiteDate:
            fLine(QStringLiteral(" DATE=") + r.ChngTimeText + QLatin1Char(' ') + CnfgScrub(r.FirmText));
            break;
        case RegRule::PlcA:
            fLine(QStringLiteral(" PLCFILES=") + PlcText(r.PlcAddr.data(), SitePlcBlokCount, PlcASiteSize));
            break;
        case RegRule::Port:
            // The key counts ports from 1 and the index from 0, so index 2 is written as PORT3.
            fLine(QStringLiteral(" PORT%1= ").arg(f.nIndx + 1) + PortText(r.Port[size_t(f.nIndx)], f.nIndx));
            break;
        case RegRule::SiteOpts:
            // Option bits outside the model's mask are dropped from the file: options 5 under a
            // mask of 4 are written as "0 3".
            fLine(QStringLiteral(" OPTIONS=") + BitsText(r.Opts & MdlTCurr.Iopt));
            break;
        default:
            break;
        }
    };
    TablWrit(c, SiteFlds<SiteCnfgRec>(), RegCtx{uint32_t(FirmVrsn), bPlc}, Rule, [&](const QString &s) { w.Line(s); });
}

// The component values of a slot, for each selected component in component order.
template <typename C, typename F> QString CmptText(int32_t nSlct, const C &c, F fText)
{
    // Unselected components leave no gap. A selection of 5 writes c[0] and then c[2], so the
    // values can only be matched to components together with the selection mask.
    QString s;
    for (int k = 0; k < CmptCount; ++k)
        if (nSlct & (1 << k))
            s += Blnk(fText(c[k]));
    return s;
}

// A meter's streams, and its analysis slots from 2.06.
void MetrStrmWrit(Wrtr &w, const MetrCnfgRec &c, const QString &sNn, int nStrs)
{
    const auto Line = [&](const QString &s) { w.Line(s); };
    for (int s = 1; s <= nStrs; ++s) {
        const StrmCnfg &t = c.Strm[s - 1];
        w.Line(QString());
        w.Line(QStringLiteral("[MTR") + sNn + QStringLiteral("STRM") + QString::number(s) + QLatin1Char(']'));
        const auto StrmRule = [&](const RegFld<StrmCnfg> &f, const StrmCnfg &r, auto fLine) {
            const QString sKey = QLatin1Char(' ') + QLatin1String(f.pKywd);
            if (f.eRule == RegRule::StrmAnlz && FirmVrsn < 0x206) {
                // Before 2.06 there are no separate analysis sections, so the stream carries the
                // values of the slot it uses. Slots count from 1: slot 3 reads Anlz[2]. A slot
                // number outside 1 to 4 falls back to the slot with the stream's own number.
                const int k = c.StrmSlot[s - 1];
                const AnlzSlot &a = c.Anlz[k >= 1 && k <= 4 ? k - 1 : s - 1];
                fLine(sKey + CmptText(c.CmptSlct, a.MolFrac, [](int32_t n) { return IntText(n); }));
            } else if (f.eRule == RegRule::Crvg) {
                // Each curve point gives two numbers, the rate and then the factor.
                QString sCrvg;
                for (const CrvgPoin &p : r.Crvg)
                    sCrvg += Blnk(FlotText(p.Rate)) + Blnk(FlotText(p.Fctr));
                fLine(sKey + sCrvg);
            }
        };
        TablWrit(t, StrmFlds(), RegCtx{.nFirm = uint32_t(FirmVrsn), .bPlc = MdlTCurr.PlcI, .pMetr = &c}, StrmRule, Line);
    }

    if (FirmVrsn >= 0x206)
        for (int k = 1; k <= nStrs; ++k) {
            const int16_t nPrcs = c.SlotPrcs[k - 1];
            // A slot with precision 0 gets no section, so the section numbers may skip. The number
            // in the name is the slot's own, not a running count.
            if (nPrcs == 0)
                continue;
            w.Line(QString());
            w.Line(QStringLiteral("[MTR") + sNn + QStringLiteral("ANLZ") + QString::number(k) + QLatin1Char(']'));
            const auto SlotRule = [&](const RegFld<AnlzSlot> &f, const AnlzSlot &r, auto fLine) {
                // Which fields a slot has depends on its precision. Index 1 writes the
                // floating-point fractions and any other index the integer ones.
                if (!AnlzSlotHas(f, nPrcs))
                    return;
                const QString sKey = QLatin1Char(' ') + QLatin1String(f.pKywd);
                if (f.nIndx == 1)
                    fLine(sKey + CmptText(c.CmptSlct, r.MolFlot, [](float n) { return FlotText(n); }));
                else
                    fLine(sKey + CmptText(c.CmptSlct, r.MolFrac, [](int32_t n) { return IntText(n); }));
            };
            TablWrit(c.Anlz[k - 1], AnlzSlotFlds(), RegCtx{uint32_t(FirmVrsn), MdlTCurr.PlcI}, SlotRule, Line);
        }
}

// The meter number counts from 1 and the record array from 0; CnfgBuild keeps m within the meters
// the model has. Meter 3 opens the section "[METER03]", and its stream and analysis sections
// repeat the same two digits.
void MetrWrit(Wrtr &w, int m)
{
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    const QString sNn = QString::number(m).rightJustified(2, QLatin1Char('0'));
    // At least one stream is written even when the model states none, so the meter's stream
    // parameters always reach the file.
    const int nStrs = qBound(1, int(MdlTCurr.Strs), StrmMax);
    w.Line(QStringLiteral("[METER") + sNn + QLatin1Char(']'));
    const RegCtx x{uint32_t(FirmVrsn), MdlTCurr.PlcI};
    const auto Rule = [&](const RegFld<MetrCnfgRec> &f, const MetrCnfgRec &r, auto fLine) {
        const QString sKey = QLatin1Char(' ') + QLatin1String(f.pKywd);
        switch (f.eRule) {
        case RegRule::MetrClss:
            fLine(sKey + QLatin1Char(' ') + ClasText(r.Clss.ClssWord, r.Clss.PrdGrup));
            break;
        case RegRule::Dvid:
            // The five identification lines go straight to the writer instead of through fLine.
            w.Dvid(r.Dvid, "SIZE");
            break;
        case RegRule::PlcA:
            fLine(sKey + PlcText(r.PlcAddr.data(), MetrPlcBlokCount, PlcAMetrSize));
            break;
        case RegRule::Iscl:
            fLine(sKey + QLatin1Char(' ') + ScalText(r.Iscl[size_t(f.nIndx)]));
            break;
        case RegRule::Zpsa:
            // Each stream position gives a pair: the precision of the slot with that number, then
            // the slot the stream uses. With precisions 1 and 2 and both streams on slot 1 the
            // text is " 1 1 2 1". Before 2.06 the line is left out.
            if (FirmVrsn >= 0x206) {
                QString s;
                for (int j = 0; j < nStrs; ++j) {
                    BlnkInt(s, r.SlotPrcs[j]);
                    BlnkInt(s, r.StrmSlot[j]);
                }
                fLine(sKey + s);
            }
            break;
        case RegRule::Unit: {
            // This one rule writes four lines. Code 0 goes on the first, followed from 2.01 by
            // quantity and period; codes 1 to 9 follow in threes.
            QString sUnitK = IntText(r.Unit.UnitCode[0]);
            if (FirmVrsn >= 0x201)
                sUnitK += Blnk(KywdText(QtyKywd(), r.Unit.PrmQnty)) + Blnk(KywdText(PerdKywd(), r.Unit.PrmPerd));
            fLine(QStringLiteral(" UNITK= ") + sUnitK);
            fLine(QStringLiteral(" UNITM=") + EachInt(r.Unit.UnitCode, 1, 3));
            fLine(QStringLiteral(" UNITE=") + EachInt(r.Unit.UnitCode, 4, 3));
            fLine(QStringLiteral(" UNITV=") + EachInt(r.Unit.UnitCode, 7, 3));
            break;
        }
        case RegRule::Dmtr: {
            QString sDmtr = IntText(r.DmtrType);
            // Type 0 is written alone, since its parameters are not kept in the file.
            if (r.DmtrType != 0)
                for (float fParm : r.DmtrParm)
                    sDmtr += Blnk(FlotText(fParm));
            fLine(sKey + QLatin1Char(' ') + sDmtr);
            break;
        }
        case RegRule::Rkiv: {
            // The index selects the archive, and its letter becomes part of both keys. The options
            // line is written for every firmware, the layout line only from 2.01.
            const int b = f.nIndx;
            const QString sRkiv = QStringLiteral(" RKV") + RkivPerdLetr(int16_t(b));
            fLine(sRkiv + QStringLiteral("_OPT=") + BitsText(r.Rkiv[b].Opts));
            if (FirmVrsn >= 0x201)
                fLine(sRkiv + QStringLiteral("_CFG=") + RkcfText(r.Rkiv[b]));
            break;
        }
        case RegRule::Bprt:
            if (f.nIndx == 0)
                fLine(sKey + BprtText(r, r.BprtAz.data(), int(r.BprtAz.size())));
            else
                fLine(sKey + BprtText(r, r.BprtPv.data(), int(r.BprtPv.size())));
            break;
        default:
            break;
        }
    };
    const auto Line = [&](const QString &s) { w.Line(s); };
    TablWrit(c, MetrFlds(), x, Rule, Line);

    MetrStrmWrit(w, c, sNn, nStrs);
}

void PrvrWrit(Wrtr &w)
{
    w.Line(QStringLiteral("[PROVER]"));
    const auto Rule = [&](const RegFld<PrvrCnfgRec> &f, const PrvrCnfgRec &r, auto fLine) {
        const QString sKey = QLatin1Char(' ') + QLatin1String(f.pKywd);
        switch (f.eRule) {
        case RegRule::PrvrClss:
            fLine(sKey + QLatin1Char(' ') + PrvrClasText(r));
            break;
        case RegRule::PlcA:
            fLine(sKey + PlcText(r.PlcAddr.data(), PrvrPlcBlokCount, PlcAPrvrSize));
            break;
        case RegRule::Vszu:
            fLine(sKey + QStringLiteral(" 2 ") + IntText(r.SizeUnit));
            break;
        case RegRule::Vlmt:
            // A limit equal to its default gets no line, so the defaults must be in place before
            // the file is read. Changing a default changes what existing files mean.
            for (int t = 0; t < VlmtCount; ++t)
                if (r.Vlmt[t] != VlmtDflt(int16_t(t)))
                    fLine(sKey + VlmtKywd(int16_t(t)) + Blnk(FlotText(r.Vlmt[t])));
            break;
        case RegRule::Iscl:
            fLine(sKey + QLatin1Char(' ') + ScalText(r.Iscl[size_t(f.nIndx)]));
            break;
        case RegRule::Dvid:
            w.Dvid(r.Dvid, "MTRL");
            break;
        default:
            break;
        }
    };
    TablWrit(PrvrCnfg, PrvrFlds(), RegCtx{uint32_t(FirmVrsn), MdlTCurr.PlcI}, Rule, [&](const QString &s) { w.Line(s); });
}

void RmapWrit(Wrtr &w)
{
    w.Bann(QStringLiteral("Virtual Slave Remapping"));
    w.Line(QStringLiteral("[RMAP]"));
    // The lines start at the margin.
    const auto Rule = [](const RegFld<RmapFile> &f, const RmapFile &, auto fLine) {
        const QString sKey = QLatin1String(f.pKywd);
        // The record handed over by TablWrit is blank and ignored; the entries come from RmapRef,
        // one line for each address worth writing.
        int nFrst, nLast;
        RmapSpan(nFrst, nLast);
        for (int a = nFrst; a <= nLast; ++a) {
            const RmapEntr &e = RmapRef(a);
            // Most of the 19,900 entries are blank: they cost no text.
            if (e.Desc.isEmpty() && !RmapUsed(e))
                continue;
            // A description made only of blanks or control characters is empty after this step.
            // Such an entry is still written if it has a source register or one of its flags set.
            const QString sDesc = TrimBlnk(CnfgScrub(e.Desc));
            if (sDesc.isEmpty() && !e.InptFlag && !e.WritEnbl && e.SrcReg == 0)
                continue;
            // The description comes last because it may hold blanks itself. The four tokens before
            // it are always present, as a cleared flag has its own keyword.
            fLine(sKey + Blnk(IntText(a)) + Blnk(IntText(e.SrcReg)) +
                  (e.InptFlag ? QStringLiteral(" INRG") : QStringLiteral(" NOINRG")) +
                  (e.WritEnbl ? QStringLiteral(" WENB") : QStringLiteral(" NOWENB")) + Blnk(sDesc));
        }
    };
    TablWrit(RmapFile{}, RmapFileFlds(), RegCtx{uint32_t(FirmVrsn), MdlTCurr.PlcI}, Rule,
             [&](const QString &s) { w.Line(s); });
}
} // namespace

// The position in the list is the quantity code that KywdText looks up, so the order must follow
// the codes.
const QStringList &QtyKywd()
{
    static const QStringList l{QntyLetr(0), QntyLetr(1), QntyLetr(2)};
    return l;
}

// The position is the period code. The abbreviations are put in upper case once, when the list is
// first used.
const QStringList &PerdKywd()
{
    static const QStringList l{RatePerdAbbr(0).toUpper(), RatePerdAbbr(1).toUpper(), RatePerdAbbr(2).toUpper(),
                               RatePerdAbbr(3).toUpper()};
    return l;
}

QString PortText(const PortCnfg &p, int nPort)
{
    static const QStringList Prty{QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")};
    QStringList l;
    // The code is a power of two over 300 baud: 0 gives 300, 5 gives 9600 and 6 gives 19200. A
    // code outside 0 to 6 is written as 0.
    l << (p.Baud >= 0 && p.Baud <= 6 ? IntText(300 << p.Baud) : IntText(0))
      << KywdText(Prty, p.Prty)
      << KywdText({QStringLiteral("8"), QStringLiteral("7")}, p.Dbts)
      << KywdText({QStringLiteral("1"), QStringLiteral("2")}, p.Sbts)
      << KywdText({QStringLiteral("RTU"), QStringLiteral("ASCII")}, p.Mode)
      << KywdText({QStringLiteral("SLAVE"), QStringLiteral("MASTER")}, p.Role)
      << KywdText({QStringLiteral("ENABSLAVE"), QStringLiteral("HIDESLAVE")}, p.HideSlav)
      << KywdText({QStringLiteral("NOSWAPBYTE"), QStringLiteral("SWAPBYTE")}, p.SwapByte)
      << KywdText({QStringLiteral("NOSWAPWORD"), QStringLiteral("SWAPWORD")}, p.SwapWord)
      << KywdText({QStringLiteral("ENABPASS-THRU"), QStringLiteral("DISABPASS-THRU")}, p.NoPthr);
    // This token stands before the timeouts, so from 2.01 they sit one place further along. A
    // reader that goes by position has to allow for it.
    if (FirmVrsn >= 0x201)
        l << KywdText({QStringLiteral("PWNO"), QStringLiteral("PWRO"), QStringLiteral("PWRW")}, p.AuthWaiv);
    l << IntText(p.CtsTmot) << IntText(p.DlayCts) << IntText(p.DlayRts);
    // The port index counts from 0, so only the third port gets the receive timeout.
    if (nPort == 2)
        l << IntText(p.RcvTmot);
    return l.join(QLatin1Char(' '));
}

// Bits 0 and 1 of the word select the input kind and the measurement system. Bits 2 and 3 together
// give the density unit, and bit 2 wins when both are set. A word of 0x1A gives ORFC, system 1,
// density unit 2 and INTG.
QString ClasText(int16_t nWord, int16_t nGrup)
{
    QStringList l;
    l << IntText(nGrup) << ((nWord & 1) ? QStringLiteral("PULS") : QStringLiteral("ORFC"))
      << MsysKywd((nWord & 2) ? 1 : 0) << DnsUKywd((nWord & 4) ? 1 : (nWord & 8) ? 2 : 0);
    // Before 2.01 the token is written only for an integrating meter, which such a project can
    // hold only from a file: the reader takes the token whatever the firmware, and the limits
    // checked on the meter's other values follow it, so dropping it would lose them at the next load.
    if (FirmVrsn >= 0x201)
        l << ((nWord & 0x10) ? QStringLiteral("INTG") : QStringLiteral("STND"));
    else if (nWord & 0x10)
        l << QStringLiteral("INTG");
    return l.join(QLatin1Char(' '));
}

QString ScalText(const IsclRec &r)
{
    return Join({FlotText(r.ZeroScal), FlotText(r.FullScal), FlotText(r.Dflt), IntText(r.RawFmat)});
}

// Words 0 and 1 and the record type come first, then only the configurable words. With a header of
// 10 words and 2 words of data, words 10 and 11 are written. The second loop test keeps an
// oversized record type inside the word array.
QString RkcfText(const RkivCnfg &r)
{
    QString s = IntText(r.Word[0]);
    BlnkInt(s, r.Word[1]);
    BlnkInt(s, r.RcrdType);
    const int nHedr = RkTpHedrSize(r.RcrdType);
    const int nData = RkTpDataSize(r.RcrdType);
    for (int i = nHedr; i < nHedr + nData && i < RkivWordCount; ++i)
        BlnkInt(s, r.Word[i]);
    return s;
}

// Each register passes through BprtFlip with its meter, so the file holds the converted number and
// not the stored one.
QString BprtText(const MetrCnfgRec &m, const int16_t *pReg, int nCnt)
{
    QString s;
    for (int i = 0; i < nCnt; ++i)
        BlnkInt(s, BprtFlip(m, pReg[i]));
    return s;
}

// The number of tokens depends on the type: type 0 gives one, type 4 gives four with the master
// meter second, and the others give three. A type without a keyword is written as its number.
QString PrvrClasText(const PrvrCnfgRec &p)
{
    QStringList l{PrvrTypeKywd(p.Type)};
    if (l[0].isEmpty())
        l[0] = IntText(p.Type);
    if (p.Type == 4)
        l << IntText(p.MstrMetr);
    if (p.Type != 0)
        l << MsysKywd(p.UnitSyst) << DnsUKywd(p.DnsUnit);
    return l.join(QLatin1Char(' '));
}

// Fills lLine from the project held in the globals, so model, firmware version and records must be
// in place before the call. Whatever the list held is discarded. The sections follow in a fixed
// order, and the result is the number of lines.
int16_t CnfgBuild(QStringList &lLine, bool bRmap)
{
    lLine.clear();
    Wrtr w{lLine};
    w.Line(QStringLiteral("; Generated by ") + ApplName + QStringLiteral(" v ") + Appl.AppVrsnText +
           QStringLiteral(" (") + DttmText(LumoDttmSys()) + QLatin1Char(')'));
    w.Bann(QStringLiteral("Site"));
    SiteWrit(w);
    // Unlike the stream count, the meter count may be 0, and then no meter section is written.
    const int nMtrs = qBound(0, int(MdlTCurr.Mtrs), MetrMax);
    for (int m = 1; m <= nMtrs; ++m) {
        w.Bann(QStringLiteral("Meter ") + QString::number(m).rightJustified(2, QLatin1Char('0')));
        MetrWrit(w, m);
    }
    if (FirmVrsn >= 0x207) {
        w.Bann(QStringLiteral("Prover"));
        PrvrWrit(w);
    }
    if (bRmap)
        RmapWrit(w);
    w.Bann(QStringLiteral("End of Configuration"));
    w.Line(QStringLiteral("; End"));
    return w.nLine;
}

QByteArray CnfgBytes(const QStringList &lLine)
{
    // The first pass adds up the final length so that the text is allocated once. The last line
    // gets its CR LF like the others.
    qsizetype nSize = 0;
    for (const QString &s : lLine)
        nSize += s.size() + CRLF.size();
    QString sText;
    sText.reserve(nSize);
    for (const QString &s : lLine) {
        sText += s;
        sText += CRLF;
    }
    return CnfgEncode(sText);
}

// Builds the script and saves it if there is a path; an empty path only yields the line count. The
// count is also returned when saving fails, so success can be read only from pOk. Both pointers
// may be null, and pErr is set only on failure.
int16_t CnfgWrit(const QString &sPath, bool bRmap, bool *pOk, QString *pErr)
{
    QStringList lLine;
    const int16_t nLine = CnfgBuild(lLine, bRmap);
    if (pOk)
        *pOk = true;
    if (sPath.isEmpty())
        return nLine;
    // The old project stays whole unless the new one reached the disk complete.
    QString sErr;
    if (!FileSave(sPath, CnfgBytes(lLine), &sErr)) {
        if (pErr)
            *pErr = sErr;
        if (pOk)
            *pOk = false;
    }
    return nLine;
}
