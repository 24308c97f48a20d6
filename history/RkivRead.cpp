/*
 * Reads archive records of the current meter over Modbus, decodes them into the columns of
 * RkivStor and tells the RkivView of each change. RkivGridInit derives the rows from the record
 * type and the dictionary, and RkivDcod walks the record by those rows, so the layout must match
 * the meter and file before a record is decoded. Columns stand from index 1 in ascending age.
 * Transfers can let other code run, so RkivStor.Gnrt is raised at each rebuild or removal and
 * RkivRead compares it after waiting.
 */
#include "history/RkivRead.h"

#include "dict/DictMetr.h"
#include "dict/DictText.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MetrSync.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/RkivTabl.h"
#include "platform/LumoUtl.h"
#include "platform/MbusCtrl.h"
#include "platform/NumText.h"
#include "regmap/RegBlk.h"
#include "regmap/RegHist.h"
#include "regmap/RegWord.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

// Dictionary marks of archive items beyond the datum kind.
constexpr int32_t DictFlagCArbi = 0x100; // arbitrary 32-bit value with several readings
constexpr int32_t DictFlagCScal = 0x200; // 16-bit scaled integer
constexpr int32_t AlrmReg = 1601;

// Entry i - 1 labels fixed row i, so this order must match the cases in FixdDcod.
const char *const FixdLabl[] = {"Closing timestamp", "Flowing period, fraction e-4", "Cumulative meter alarms",
                                "Cumulative meter status", "Event Number of last-written event",
                                "Flowing period, seconds", "Opening timestamp"};

// Record words of the value of the record being decoded, through the register-image codecs; a
// word past the record size is missing.
class RcrdWord {
public:
    // A negative count gives an empty record. The getters pass k on unchecked, so Has must be
    // asked first.
    RcrdWord(const uint16_t *p, int n) : m_w(p, size_t(std::max(n, 0))) {}
    bool Has(int k, int nCnt) const { return k >= 0 && size_t(k + nCnt) <= m_w.size(); }
    uint32_t U(int k) const { return uint32_t(RegWordGetU(m_w, k)); }
    int32_t S(int k) const { return RegWordGet(m_w, k); }
    uint32_t LongU(int k) const { return uint32_t(RegLongGet(m_w, k)); }
    int32_t Long(int k) const { return RegLongGet(m_w, k); }
    float Flot(int k) const { return RegFlotGet(m_w, k); }

private:
    RegWordsC m_w;
};

QString DcmlText(int64_t n) { return QString::number(n); }

// The resolution of a unit code in the meter's measurement system.
float UnitRsln(int16_t nUnit, const MetrClss &c)
{
    // Any measurement system other than 1 takes the first entry.
    const MsysInfoRec &s = MsysInfo[size_t(c.UnitSyst == 1 ? 1 : 0)];
    switch (nUnit) {
    case 1: return s.TempScal;
    case 3: return s.DfPrScal;
    case 6: return DnsUInfo[size_t(std::clamp<int>(c.DnsUnit, 0, 2))].Scal;
    case 7: return s.WtrCScal;
    case 10: return s.PresScal;
    // Units without a resolution of their own divide by 1, which leaves the raw number unchanged.
    default: return 1.0f;
    }
}

// Decodes the fixed rows and leaves k on the first data word. Rows 1, 6 and 7 take two words and
// the others one, so a record with all seven rows moves k by 2+1+1+1+1+2+2 = 10.
void FixdDcod(RkivColmRec &colm, const RcrdWord &w, int &k)
{
    for (int r = 1; r < RkivStor.RowFrst && r <= 7; ++r) {
        RkivCell &cell = colm.Cell[size_t(r)];
        const int nCnt = (r == 1 || r == 6 || r == 7) ? 2 : 1;
        if (!w.Has(k, nCnt)) {
            // A row past the record's end stays blank, but its words are still counted so that k
            // keeps its place.
            k += nCnt;
            continue;
        }
        switch (r) {
        case 1:
        case 7: {
            const uint32_t v = w.LongU(k);
            cell.Text = v == 0 ? QStringLiteral("<clock not set>") : DttmText(v);
            // The test is on the text, so any result of DttmText that starts with "<" turns red
            // too, not just the zero timestamp.
            cell.Back = cell.Text.startsWith(QLatin1Char('<')) ? RkivColrRed : RkivColrGrid;
            break;
        }
        case 2:
            // The word counts ten-thousandths: 2500 shows as 0.25.
            cell.Text = SnglText(float(w.U(k)) / 10000.0f, Appl.DcmlSymb);
            break;
        case 3: {
            const uint32_t v = w.U(k);
            cell.Text = HexFld(int32_t(v), 4) + QLatin1Char('h');
            cell.Fore = RkivColrYelw;
            cell.Back = v != 0 ? RkivColrRed : RkivColrGrid;
            colm.Alrm = int32_t(v);
            break;
        }
        case 4: {
            const uint32_t v = w.U(k);
            // Just one byte of the status word is shown: 0x1234 gives 34 when MdlTCurr.Mult is set
            // and 12 otherwise. The whole word is kept in colm.Stat.
            cell.Text = HexFld(int32_t(MdlTCurr.Mult ? v & 255 : v >> 8), 2) + QLatin1Char('h');
            cell.Fore = RkivColrYelw;
            colm.Stat = int32_t(v);
            break;
        }
        case 5:
            cell.Text = DcmlText(w.U(k));
            break;
        case 6:
            cell.Text = DcmlText(w.Long(k));
            break;
        }
        k += nCnt;
    }
}

// Decodes the data rows from k on, following RowDef. Each row moves k by TwoReg + 1, whether or
// not its words are present, so one short or unused item does not shift the rows after it.
void DataDcod(RkivColmRec &colm, const RcrdWord &w, int &k)
{
    const MetrOnlnRec &o = MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, MetrMax) - 1)];
    const bool bSplt = (o.CtrlOpts & 0x100) != 0;
    for (int r = RkivStor.RowFrst; r < RkivStor.RowCnt; ++r) {
        const RkivRowDefRec &def = RkivStor.RowDef[size_t(r)];
        RkivValu &v = colm.Valu[size_t(r)];
        RkivCell &cell = colm.Cell[size_t(r)];
        const int d = def.TwoReg;
        // A row without a dictionary entry needs just its first word, which is shown as a plain
        // unsigned number, even if RkivGridInit gave the row two words.
        const int nCnt = def.Entr != 0 ? d + 1 : 1;
        cell.Fore = (def.Alrm || def.Mult) ? RkivColrYelw : RkivColrGrid;
        if (!w.Has(k, nCnt)) {
            k += d + 1;
            continue;
        }
        int32_t nKind = 0;
        if (def.Entr == 0) {
            v.eKind = RkivValu::Intg;
            v.nIntg = w.U(k);
        } else {
            const DictItem &e = DictList[size_t(def.Entr)];
            nKind = e.FlagB & DictFlagBKind;
            const bool bSgnd = (e.FlagC & DictFlagCSgnd) != 0;
            // Two-word items are floats, accumulators or plain 32-bit integers; the integers are
            // widened to 64 bits so that unsigned values above 2147483647 stay positive.
            if (d == 1 && nKind == DictKindFlot) {
                v.eKind = RkivValu::Flot;
                v.fFlot = w.Flot(k);
            } else if (d == 1) {
                v.eKind = RkivValu::Intg;
                if (e.FlagC & DictFlagCAcum) {
                    const uint16_t aPair[2] = {uint16_t(w.U(k)), uint16_t(w.U(k + 1))};
                    v.nIntg = LumoUtil_acR(aPair, bSplt);
                } else
                    v.nIntg = bSgnd ? int64_t(w.Long(k)) : int64_t(w.LongU(k));
            } else {
                const int32_t n = bSgnd ? w.S(k) : int32_t(w.U(k));
                if (e.FlagC & DictFlagCScal) {
                    // Scaled words of unit kind 1 are divided by the resolution of the meter's
                    // unit; other kinds count ten-thousandths, so 5000 becomes 0.5. A zero
                    // resolution is replaced by 1 to avoid dividing by zero.
                    const float fDivr = e.UnitKind == 1 ? UnitRsln(e.UnitSlct, o.Clss) : 10000.0f;
                    v.eKind = RkivValu::Flot;
                    v.fFlot = float(n) / (fDivr != 0.0f ? fDivr : 1.0f);
                } else {
                    v.eKind = RkivValu::Intg;
                    v.nIntg = n;
                }
            }
        }
        // A value with several readings shows a prompt instead of one of them; its number stays in
        // v. Word items get four hex digits for each register, so eight for a pair.
        if (def.Mult)
            cell.Text = QStringLiteral("(click me)");
        else if (v.eKind == RkivValu::Flot)
            cell.Text = SnglText(v.fFlot, Appl.DcmlSymb);
        else if (nKind == DictKindWord)
            cell.Text = HexFld(int32_t(v.nIntg), int16_t(4 * (d + 1))) + QLatin1Char('h');
        else
            cell.Text = DcmlText(v.nIntg);
        k += d + 1;
    }
}

// A refusal, in the status line's failure colours.
void StatShow(QWidget *frmForm, const QString &s)
{
    // Without a form or its label the message is dropped.
    if (auto *p = frmForm ? frmForm->findChild<QLabel *>(QStringLiteral("lblMbusStat")) : nullptr) {
        StylStat(p, true);
        p->setText(s);
    }
}

// Counts the reads and removals under way; the destructor lowers the count on every return path,
// and nested holds add up.
struct DepthHold {
    DepthHold() { ++RkivStor.Depth; }
    ~DepthHold() { --RkivStor.Depth; }
};

// The clamp keeps the index inside MetrOnln even when CurrMetr is out of range.
const MetrOnlnRec &Onln() { return MetrOnln[size_t(std::clamp<int>(CurrMetr, 1, MetrMax) - 1)]; }

} // namespace

QString RkivSizeText(int nSize)
{
    return QStringLiteral("Archive record size %1 is not valid.").arg(nSize);
}

void RkivGridInit(RkivView *pView)
{
    // Raised before anything changes, so a read waiting on the link will find its columns outdated
    // and drop its record.
    ++RkivStor.Gnrt;
    const int16_t m = std::clamp<int16_t>(CurrMetr, 1, MetrMax);
    const MetrOnlnRec &o = Onln();
    const int f = RkivStor.File == 1 ? 1 : 0;
    const RkivCnfg rkiv = o.Rkiv[size_t(f)];
    const int16_t nType = rkiv.RcrdType;
    RkivStor.RowFrst = int16_t(RkTpFixdItms(nType) + 1);
    int r = RkivStor.RowFrst;
    const int h = RkTpHedrSize(nType);
    const int nEnd = h + RkTpDataSize(nType);
    // One pass makes one row, starting at the first word after the header. A two-register item at
    // word 10 puts the next row at word 12. Rows beyond RkivRowMax are left out.
    for (int w = h; w < nEnd && r <= RkivRowMax;) {
        const int16_t nReg = w < RkivWordCount ? rkiv.Word[size_t(w)] : int16_t(-1);
        RkivRowDefRec def;
        def.Ofst = int16_t(w);
        if (nReg >= 0) {
            // The lookup with mask 0 gives the width and the marks; the later one with the meter's
            // application mask decides the entry shown. An item that just the first finds still
            // takes up its words, which keeps the following rows aligned.
            const int16_t e1 = DictFind(nReg, true, 0, o.SlotPrcs);
            if (e1 != 0) {
                const DictItem &e = DictList[size_t(e1)];
                def.TwoReg = (e.FlagA & DictFlagATwoReg) ? 1 : 0;
                def.Alrm = nReg == AlrmReg ? 1 : 0;
                def.Mult = (e.FlagC & DictFlagCArbi) ? -1 : 0;
            }
            def.Entr = DictFind(nReg, true, o.Clss.AplcMask, o.SlotPrcs);
        }
        RkivStor.RowDef[size_t(r)] = def;
        w += 1 + def.TwoReg;
        ++r;
    }
    // RowCnt is one past the last row in use; the definitions from there on are cleared so that
    // nothing of a longer earlier layout remains.
    RkivStor.RowCnt = int16_t(r);
    for (int i = r; i <= RkivRowMax; ++i)
        RkivStor.RowDef[size_t(i)] = RkivRowDefRec();
    for (RkivCell &c : RkivStor.Desc)
        c = RkivCell();
    // Record type 0 hides the grid.
    RkivStor.GridVisi = nType != 0;
    for (int i = 1; i < RkivStor.RowFrst && i <= 7; ++i)
        RkivStor.Desc[size_t(i)] = {QString::fromLatin1(FixdLabl[i - 1]), RkivColrBlue, RkivColrGrid};
    MetrCntx ctx;
    DictMetrCntx(ctx, true, m);
    for (int i = RkivStor.RowFrst; i < RkivStor.RowCnt; ++i) {
        const int16_t e = RkivStor.RowDef[size_t(i)].Entr;
        if (e == 0) {
            RkivStor.Desc[size_t(i)].Text = QStringLiteral("<not used>");
            continue;
        }
        StrmCntx sctx;
        DictStrmCntx(sctx, true, m, DictList[size_t(e)].Strm);
        RkivStor.Desc[size_t(i)].Text = DictMarkup(DictDesc(e, ctx, sctx), 0, m);
    }
    // Told last, when rows and descriptions are complete. Columns already read are not decoded
    // again here.
    if (pView)
        pView->RkivLayoShow();
}

void RkivColmResize(int16_t n)
{
    n = std::max<int16_t>(n, 0);
    RkivStor.ColmCnt = n;
    // One element more than the count, because columns are numbered from 1 and element 0 holds no
    // record.
    RkivStor.Colm.resize(size_t(n) + 1);
    if (n == 0)
        RkivStor.Colm[0] = RkivColmRec();
}

void RkivStorClr(RkivView *pView)
{
    ++RkivStor.Gnrt;
    RkivGridInit(pView);
    RkivColmResize(0);
    // With no columns left, showing from 1 on makes the view drop them all.
    if (pView)
        pView->RkivColmFrom(1);
}

QString RkivHedrFalt(int16_t m, int16_t nFile)
{
    // A meter or file out of range gives an empty text, the same as a sound header, so callers
    // must check the range themselves.
    if (m < 1 || m > MetrMax || (nFile != 0 && nFile != 1))
        return QString();
    const RkivFileStat &st = MetrOnln[size_t(m - 1)].RkivStat[size_t(nFile)];
    // Header word 1 is the record size, 2 the local and 3 the extended record count. A negative
    // size counts as 0 in the area test below; RkivRead checks the size itself.
    const int S = st.HedrWord[1];
    const int L = st.HedrWord[2];
    const int E = st.HedrWord[3];
    // A count the registers cannot hold would address another file's records, or none at all.
    if (L >= 0 && E >= 0 && L + E <= 32767 && int64_t(L) * std::max(S, 0) <= RkivLoclArea(nFile))
        return QString();
    return QStringLiteral("%1 archive header of meter %2 is not valid: %3 local and %4 extended records of %5 words.")
        .arg(RkivPerdName(nFile))
        .arg(m)
        .arg(L)
        .arg(E)
        .arg(S);
}

QString RkivRangeCptn()
{
    const RkivFileStat &st = Onln().RkivStat[RkivStor.File == 1 ? 1 : 0];
    const int L = st.HedrWord[2];
    const int E = st.HedrWord[3];
    const QString sFalt = RkivHedrFalt(CurrMetr, RkivStor.File);
    if (!sFalt.isEmpty()) {
        RkivStor.AgeMax = 0;
        return sFalt;
    }
    // The fault test has already limited L + E to 32767, so the cast keeps the value. With 35
    // local and 10 extended records the text offers 1 to 35 and 36 to 45, and AgeMax is 45.
    RkivStor.AgeMax = int16_t(L + E);
    QString s = RkivPerdName(RkivStor.File) + QStringLiteral(" file: 0 current, 1 to %1 local").arg(L);
    if (E != 0)
        s += QStringLiteral(", %1 to %2 extended").arg(L + 1).arg(L + E);
    return s + QLatin1Char('.');
}

bool RkivCnct(QWidget *frmForm, MbusCtrl *pOcx, RkivView *pView)
{
    if (!CommCnctNeed(frmForm, CnctLvlPoll, MdlTCurr.MdlTIndx))
        return false;
    if (!MetrSync(CurrMetr, frmForm, pOcx))
        return false;
    // The layout waits for the synchronisation because it is built from the meter's record type
    // and word list; after a failure above, it is not rebuilt here.
    RkivGridInit(pView);
    // Raising the link read the module's archive headers: the ages offered are the module's.
    const QString sCptn = RkivRangeCptn();
    if (pView)
        pView->RkivRangeShow(sCptn);
    return true;
}

void RkivDcod(RkivColmRec &colm, const uint16_t *pWord, int nWord)
{
    const RcrdWord w(pWord, nWord);
    // Cleared first because the decoders skip rows whose words are missing; a column read again
    // would otherwise keep old values there.
    for (size_t r = 1; r < colm.Cell.size(); ++r) {
        colm.Cell[r] = RkivCell();
        colm.Valu[r] = RkivValu();
    }
    colm.Alrm = 0;
    colm.Stat = 0;
    colm.Cell[0] = {colm.Age == 0 ? QStringLiteral("Current") : QString::number(colm.Age), RkivColrGrid,
                    RkivColrBlck};
    // Both decoders share k, so the fixed rows must be decoded before the data rows.
    int k = 0;
    FixdDcod(colm, w, k);
    DataDcod(colm, w, k);
}

bool RkivRead(int16_t nAge, bool bUpdt, QWidget *frmForm, MbusCtrl *pOcx, RkivView *pView)
{
    qCInfo(lcHistory) << "reading archive file" << RkivStor.File << "record of age" << nAge;
    const int n = RkivStor.ColmCnt;
    int i = 1;
    // Finds the column of this age or the place to insert it. With ages 0, 2, 5 held, age 3 gives
    // i = 3 as a new column before 5, while age 5 gives i = 3 as an existing one.
    while (i <= n && RkivStor.Colm[size_t(i)].Age < nAge)
        ++i;
    const bool bNew = i > n || RkivStor.Colm[size_t(i)].Age > nAge;
    // An archived record already held is not read again unless bUpdt asks for it. The current
    // record, age 0, is always read again.
    if (!bNew && !bUpdt && nAge != 0)
        return true;

    // Meter and file are copied because the globals may change while a transfer waits.
    const int16_t m = CurrMetr;
    const int f = RkivStor.File;
    if (m < 1 || m > MetrMax || (f != 0 && f != 1))
        return false;
    const RkivFileStat &st = MetrOnln[size_t(m - 1)].RkivStat[size_t(f)];
    const RkivAddrRec a = RkivFileAddr(m, int16_t(f));
    const int S = st.HedrWord[1];
    const int L = st.HedrWord[2];
    // A Modbus read carries at most 125 registers, which is also the size of aWord below.
    if (S < 1 || S > 125) {
        StatShow(frmForm, RkivSizeText(S));
        return false;
    }
    // The current record's address does not depend on the record counts, so a bad header still
    // allows age 0.
    if (nAge != 0) {
        if (const QString sFalt = RkivHedrFalt(m, int16_t(f)); !sFalt.isEmpty()) {
            StatShow(frmForm, sFalt);
            return false;
        }
    }
    DepthHold hold;
    // Taken before the first wait. Inserting a column does not raise Gnrt, which is why the column
    // count n is compared as well: i holds just for an unchanged table.
    const uint32_t nGnrt = RkivStor.Gnrt;
    const QString sRead = QStringLiteral("Reading ");
    if (nAge == 0) {
        // Modbus function 3 reads the current record from holding registers; the archived ones
        // come from input registers with function 4.
        MbusTranSet(pOcx, 3, MetrAddr(m) + st.CurrOfst, int16_t(S));
        if (XferRun(frmForm, pOcx, sRead + QStringLiteral("current archive")) != 0)
            return false;
    } else if (nAge <= L) {
        // Local records lie one after another from the youngest: with 40 words each, age 3 starts
        // (3 - 1) * 40 = 80 registers into the file.
        MbusTranSet(pOcx, 4, RkivLoclAddr(m) + st.LoclOfst + (nAge - 1) * S, int16_t(S));
        if (XferRun(frmForm, pOcx, sRead + QStringLiteral("archive %1").arg(nAge)) != 0)
            return false;
    } else {
        // An extended record takes two transactions: function 6 writes its age to the selection
        // register, then the window is read. The write must come first, since it chooses what the
        // window holds.
        MbusTranSet(pOcx, 6, a.Age, 1);
        MbusWordPut(pOcx, 0, nAge);
        if (XferRun(frmForm, pOcx, QStringLiteral("Selecting archive %1").arg(nAge)) != 0)
            return false;
        // If the table was rebuilt during the selection, the second transfer is not started.
        if (nGnrt != RkivStor.Gnrt)
            return false;
        MbusTranSet(pOcx, 4, a.Wndw, int16_t(S));
        if (XferRun(frmForm, pOcx, sRead + QStringLiteral("archive %1").arg(nAge)) != 0)
            return false;
    }
    // The table was rebuilt under the read (another meter, file or a clear): the record belongs to
    // none of its columns.
    if (nGnrt != RkivStor.Gnrt || RkivStor.ColmCnt != n)
        return false;

    std::array<uint16_t, 125> aWord{};
    for (int j = 0; j < S; ++j)
        aWord[size_t(j)] = uint16_t(MbusWordGetU(pOcx, int16_t(j)));
    if (bNew) {
        RkivColmResize(int16_t(n + 1));
        // Moves from the end down so that no column is overwritten before it is copied: with n = 3
        // and i = 2, column 3 goes to 4, then 2 to 3.
        for (int c = n; c >= i; --c)
            RkivStor.Colm[size_t(c + 1)] = RkivStor.Colm[size_t(c)];
        RkivStor.Colm[size_t(i)] = RkivColmRec();
    }
    // Taken after the resize, which may move the columns in memory.
    RkivColmRec &colm = RkivStor.Colm[size_t(i)];
    colm.Age = nAge;
    RkivDcod(colm, aWord.data(), S);
    if (pView) {
        // The view must have the new column before its cells are shown.
        if (bNew)
            pView->RkivColmIns(int16_t(i));
        pView->RkivColmShow(int16_t(i));
    }
    return true;
}

void RkivRmov(int16_t nFrom, int16_t nTo, RkivView *pView)
{
    DepthHold hold;
    const int n = RkivStor.ColmCnt;
    int nFrst = 1;
    while (nFrst <= n && RkivStor.Colm[size_t(nFrst)].Age < nFrom)
        ++nFrst;
    if (nFrst > n)
        return;
    // The ascending ages put the columns to remove side by side, from nFrst up to but not
    // including nStop.
    int nStop = nFrst;
    while (nStop <= n && RkivStor.Colm[size_t(nStop)].Age <= nTo)
        ++nStop;
    if (nStop == nFrst)
        return;
    // Raised just when columns really go, so that a waiting read does not store its record at an
    // outdated index.
    ++RkivStor.Gnrt;
    // The columns behind the gap close up. With ages 0, 1, 2, 5 and 1 to 2 removed, nFrst is 2 and
    // nStop 4; column 4 moves to 2, c ends at 3 and two columns remain.
    int c = nFrst;
    for (int j = nStop; j <= n; ++j)
        RkivStor.Colm[size_t(c++)] = RkivStor.Colm[size_t(j)];
    RkivColmResize(int16_t(c - 1));
    if (pView)
        pView->RkivColmFrom(int16_t(nFrst));
}
