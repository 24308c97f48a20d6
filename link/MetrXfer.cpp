/*
 * Moves a meter's configuration between project and module: MetrUpld reads it, MetrDnld writes it,
 * and MetrPoll reads the part kept in the on-line image. Each works block by block through the
 * control's data words; the field tables say where values lie, and MetrRule and StrmRule convert
 * the rows that need more than a plain copy. The firmware in SiteImage decides which blocks and
 * fields take part, so it must be current before a transfer starts. A failed transfer returns
 * false at once and leaves in place what was already moved.
 */
#include "link/MetrXfer.h"

#include "link/AnlzXfer.h"
#include "link/CnfgCdec.h"
#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/IsclTabl.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PlcgTabl.h"
#include "model/XferText.h"
#include "platform/MbusCtrl.h"
#include "project/StrmData.h"
#include "regmap/RegBlk.h"
#include "regmap/RegMap.h"

#include <algorithm>

namespace {

bool MetrOk(int16_t m) { return m >= 1 && m <= MetrMax; }

uint32_t Firm() { return SiteImage.FirmCode; }
bool Znl() { return MdlTCurr.PlcI; }
// Firmware codes from 0x0100 up pass whatever the revision; lower ones pass only from revision 1.
bool RkivGate() { return SiteImage.FirmCode >= 0x0100 || SiteImage.FirmRvsn >= 1; }
// At least 1, so the stream loops run even when the type record says 0, and at most StrmMax.
int16_t Strs() { return std::clamp<int16_t>(MdlTCurr.Strs, 1, StrmMax); }

QString GrupText(const QString &sVerb, int16_t m, const QString &sGrup)
{
    return sVerb + QStringLiteral(" meter ") + QString::number(m) + u' ' + sGrup;
}

QString StrmText(const QString &sVerb, int16_t m, int16_t s)
{
    QString t = sVerb + QStringLiteral(" meter ") + QString::number(m) + QStringLiteral(" stream");
    if (MdlTCurr.Strs > 1)
        t += u' ' + QString::number(s);
    return t + QStringLiteral(" config");
}

// The fields the module image of a meter keeps from its configuration, either way.
template <class D, class S> void PollKeep(D &d, const S &s)
{
    // MetrPoll copies with this from the image into a scratch record before decoding and back
    // afterwards. A field missing from this list would be decoded into the scratch record and
    // lost.
    d.Tag = s.Tag;
    d.Clss = s.Clss;
    d.RefTemp = s.RefTemp;
    d.RefPres = s.RefPres;
    d.CalcOpts = s.CalcOpts;
    d.CtrlOpts = s.CtrlOpts;
    d.Iscl = s.Iscl;
    d.CmptSlct = s.CmptSlct;
    d.SlotPrcs = s.SlotPrcs;
    d.StrmSlot = s.StrmSlot;
    d.RaslSlct = s.RaslSlct;
    d.Unit = s.Unit;
}

// The routines the meter's and the stream's rule rows name (RegMap.h), on a register image.
struct MetrRule {
    RegCtx x;
    int16_t nMdlT = 0;  // the module type whose unit texts the units take
    // Module to record. The overload after it goes the other way, and the two must agree on the
    // registers of each rule. A rule not listed leaves the record unchanged.
    void operator()(const RegFld<MetrCnfgRec> &f, MetrCnfgRec &c, RegWordsC w, int i) const
    {
        switch (f.eRule) {
        case RegRule::MetrClss: MetrClasGet(c.Clss, w, i); break;
        case RegRule::Dvid: DvidGet(c.Dvid, w, i); break;
        // One register for each address. Entries without a size are passed over in both
        // directions, so on reading the record keeps the address it had.
        case RegRule::PlcA:
            for (int16_t j = 0; j < f.nSize; ++j)
                if (PlcAMetrSize(j) > 0)
                    c.PlcAddr[size_t(j)] = PlcA4xFromOfst(RegWordGetU(w, i + j));
            break;
        case RegRule::Iscl: PvinScalGet(c.Iscl[size_t(f.nIndx)], w, i); break;
        case RegRule::Cmpt: c.CmptSlct = CmptMask(RegLongGet(w, i)); break;
        case RegRule::Zpsa: {
            // Older firmware supplies no slot word here: 0 goes in, with bSlot false to mark it as
            // absent.
            const bool bSlot = x.nFirm >= 0x0206;
            ZpSaUnpk(c.SlotPrcs, c.StrmSlot, bSlot ? RegWordGetU(w, i) : 0, bSlot);
            break;
        }
        // Units are decoded against the Clss.Devc the record holds at this moment, so a
        // classification arriving in the same block must be decoded ahead of them.
        case RegRule::Unit: UnitCnfgGet(c.Unit, nMdlT, c.Clss.Devc, w, i); break;
        case RegRule::Bprt: {
            // The references are decoded with SlotPrcs, which must be up to date before this row
            // is reached. nIndx 0 picks BprtAz, any other value BprtPv.
            const auto aReg = f.nIndx == 0 ? std::span<int16_t>(c.BprtAz) : std::span<int16_t>(c.BprtPv);
            for (size_t j = 0; j < aReg.size(); ++j)
                aReg[j] = DictRefDcod(uint16_t(RegWordGetU(w, i + int(j))), c.SlotPrcs);
            break;
        }
        default: break;
        }
    }
    void operator()(const RegFld<MetrCnfgRec> &f, const MetrCnfgRec &c, RegWords w, int i) const
    {
        switch (f.eRule) {
        case RegRule::MetrClss: MetrClasPut(c.Clss, w, i); break;
        case RegRule::Dvid: DvidPut(c.Dvid, w, i); break;
        case RegRule::PlcA:
            // The clamp holds an offset at the ends of the register's range instead of letting it
            // wrap: -1 becomes 0 and 70000 becomes 65535.
            for (int16_t j = 0; j < f.nSize; ++j)
                if (PlcAMetrSize(j) > 0)
                    RegWordPut(w, i + j, std::clamp(PlcAOfstFrom4x(c.PlcAddr[size_t(j)]), 0, 65535));
            break;
        case RegRule::Iscl: PvinScalPut(c.Iscl[size_t(f.nIndx)], w, i); break;
        case RegRule::Cmpt: RegLongPut(w, i, CmptMask(c.CmptSlct)); break;
        case RegRule::Zpsa:
            if (x.nFirm >= 0x0206)
                RegWordPut(w, i, ZpSaPack(c.SlotPrcs, c.StrmSlot));
            break;
        case RegRule::Unit: UnitCnfgPut(c.Unit, w, i); break;
        case RegRule::Bprt: {
            const auto aReg = f.nIndx == 0 ? std::span<const int16_t>(c.BprtAz) : std::span<const int16_t>(c.BprtPv);
            for (size_t j = 0; j < aReg.size(); ++j)
                RegWordPut(w, i + int(j), DictRefCode(aReg[j], c.SlotPrcs));
            break;
        }
        default: break;
        }
    }
};

RegCtx MetrCtx(int8_t nBlok, int16_t nFrom = 0)
{
    return RegCtx{.nFirm = Firm(), .bPlc = Znl(), .nBlok = nBlok, .nFrom = nFrom};
}

// The block's fields from the transaction just read, which started nFrom words into the block.
void MetrDcod(MetrCnfgRec &c, int8_t nBlok, MbusCtrl *pOcx, int16_t nMdlT, int16_t nFrom = 0)
{
    // Field positions count from the start of the block, so nFrom has to be the offset used for
    // the read: with 11, word 11 of the block is word 0 of the image.
    const RegCtx x = MetrCtx(nBlok, nFrom);
    RegDcod(MetrFlds(), c, MbusImag(pOcx), x, MetrRule{x, nMdlT});
}

// A write of nQnty words from word nFrom of the block, with the block's fields.
void MetrEncd(const MetrCnfgRec &c, int8_t nBlok, int32_t nMetr, MbusCtrl *pOcx, int16_t nQnty, int16_t nFrom = 0)
{
    XferWritInit(pOcx, nMetr + MetrBlokInfo[nBlok].nOfst + nFrom, nQnty);
    // The image starts at zero, so a register that no field fills is written as 0.
    std::vector<uint16_t> w(static_cast<size_t>(nQnty));
    const RegCtx x = MetrCtx(nBlok, nFrom);
    // Type 0 will do here, because the writing side of MetrRule does not use nMdlT.
    RegEncd(MetrFlds(), c, w, x, MetrRule{x, 0});
    MbusImagSet(pOcx, w);
}

bool MetrRead(int32_t nMetr, int8_t nBlok, int16_t nQnty, int16_t nFrom, QWidget *frmForm, MbusCtrl *pOcx,
              const QString &sStat)
{
    return XferRead(frmForm, pOcx, nMetr + MetrBlokInfo[nBlok].nOfst + nFrom, nQnty, sStat) == 0;
}

// A stream's rule rows: the water density, read from 2.03 on and written as the module takes it,
// and the linearization curve.
struct StrmRule {
    RegCtx x;
    // Used only for writing. An encode that covers the density row must supply it, as MetrDnld
    // does through WtrDensPut; left out, a density of 0 would be sent.
    float fWtrDens = 0.0f;
    void operator()(const RegFld<StrmCnfg> &f, StrmCnfg &r, RegWordsC w, int i) const
    {
        // Before 0x0203 the density row is passed over and the record keeps the value it had.
        if (f.eRule == RegRule::WtrDens && x.nFirm >= 0x0203)
            r.WtrDens = RegFlotGet(w, i);
        else if (f.eRule == RegRule::Crvg)
            CrvgPairGet(r.Crvg, w, i);
    }
    void operator()(const RegFld<StrmCnfg> &f, const StrmCnfg &r, RegWords w, int i) const
    {
        if (f.eRule == RegRule::WtrDens)
            RegFlotPut(w, i, fWtrDens);
        else if (f.eRule == RegRule::Crvg)
            CrvgPairPut(r.Crvg, w, i);
    }
};

// The streams' product texts in the identification block.
RegCtx StrmDvidCtx(int16_t s)
{
    // The streams' texts lie StrmDvidStrd words apart in one block. The negative start moves the
    // field positions up: stream 1 gets 0, and stream 3 gets minus two strides, so its fields are
    // found two strides further on.
    return RegCtx{.nFirm = Firm(), .bPlc = Znl(), .nBlok = MetrBlokDvid, .nFrom = int16_t(-StrmDvidStrd * (s - 1))};
}

// The water density the module is given: the stream's own for the emulsion groups, else the
// measurement system's reference value of the module's generation.
float WtrDensPut(const MetrCnfgRec &c, const StrmCnfg &r)
{
    if (c.Clss.PrdGrup == 4 || c.Clss.PrdGrup == 6)
        return r.WtrDens;
    // A unit system other than 1 takes entry 0.
    const MsysInfoRec &u = MsysInfo[c.Clss.UnitSyst == 1 ? 1 : 0];
    return Firm() >= 0x0203 ? u.WtrDens : u.WtrDensOld;
}

bool Writ(QWidget *frmForm, MbusCtrl *pOcx, const QString &sStat)
{
    // Runs the transaction as it stands in the control, so XferWritInit and MbusImagSet must both
    // have been called for this block before.
    return XferRun(frmForm, pOcx, sStat) == 0;
}

} // namespace

void MetrOnlnDcod(MetrOnlnRec &o, int8_t nBlok, MbusCtrl *pOcx, int16_t nFrom)
{
    // One register carries both values: the low byte is the active stream counted from 0, the high
    // byte the stream mask. 0x0502 gives stream 3 and mask 5, that is, streams 1 and 3.
    const auto ActvStrm = [](const RegFld<MetrOnlnRec> &, MetrOnlnRec &r, RegWordsC w, int i) {
        const int32_t v = RegWordGetU(w, i);
        r.ActvStrm = int16_t((v & 0xFF) + 1);
        r.StrmBits = int16_t(v >> 8);
    };
    RegDcod(MetrOnlnFlds(), o, MbusImag(pOcx), RegCtx{.nBlok = nBlok, .nFrom = nFrom}, ActvStrm);
}

int16_t StrmCrvgWord()
{
    // Taken from the field table, so the curve's start follows the table when rows move; -1 means
    // that it has no curve row.
    for (const RegFld<StrmCnfg> &f : StrmFlds())
        if (f.eRule == RegRule::Crvg)
            return f.nWord;
    return -1;
}

void StrmCrvgDcod(StrmCnfg &r, RegWordsC w)
{
    // The image given here begins at the curve and not at the stream block, so nFrom makes word 0
    // of w the curve's first register. StrmCrvgEncd uses the same start.
    const RegCtx x{.nFirm = Firm(), .bPlc = Znl(), .nBlok = MetrBlokStrm, .nFrom = StrmCrvgWord()};
    RegDcod(StrmFlds(), r, w, x, StrmRule{x});
}

void StrmCrvgEncd(const StrmCnfg &r, RegWords w)
{
    const RegCtx x{.nFirm = Firm(), .bPlc = Znl(), .nBlok = MetrBlokStrm, .nFrom = StrmCrvgWord()};
    RegEncd(StrmFlds(), r, w, x, StrmRule{x});
}

// Reads straight into the project record, so a failure leaves new groups beside old ones, with the
// meter's Vald unchanged. Group 1 must come first: the device type and control options it brings
// steer the reads that follow.
bool MetrUpld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m))
        return false;
    MetrCnfgRec &c = MetrCnfg[m - 1];
    const int32_t a = MetrAddr(m);
    const QString sRead = QStringLiteral("Reading");

    const int16_t t = MdlTCurr.MdlTIndx;
    const auto Read = [&](int8_t nBlok, int16_t nQnty, int16_t nFrom, const QString &sGrup) {
        if (!MetrRead(a, nBlok, nQnty, nFrom, frmForm, pOcx, GrupText(sRead, m, sGrup)))
            return false;
        // Decoded at once, since the next read replaces the data words.
        MetrDcod(c, nBlok, pOcx, t, nFrom);
        return true;
    };
    if (!Read(MetrBlokCnfg1, MetrBlokInfo[MetrBlokCnfg1].nSize, 0, QStringLiteral("config group 1")))
        return false;
    // Valid only now that group 1 has been decoded. Device type 1 makes each stream read 50 words
    // long instead of 30.
    const bool bLinr = c.Clss.Devc == 1;
    if (!Read(MetrBlokCnfg2, MetrBlokInfo[MetrBlokCnfg2].nSize, 0, QStringLiteral("config group 2")))
        return false;
    if (Firm() >= 0x0207) {
        if (!Read(MetrBlokDvid, MetrBlokInfo[MetrBlokDvid].nSize, 0, QStringLiteral("config group V")))
            return false;
        // The same transaction also carries the streams' product texts, so its words are decoded a
        // second time, with each stream's own shift, before anything else is read.
        const std::vector<uint16_t> w = MbusImag(pOcx);
        for (int16_t s = 1; s <= Strs(); ++s)
            RegDcod(StrmFlds(), c.Strm[s - 1], w, StrmDvidCtx(s), StrmRule{});
    }
    // Both forms end at the same register: 40 words from word 0, or 29 from word 11, as 11 + 29 =
    // 40.
    if (!Read(MetrBlokCnfg3, Znl() ? 40 : 29, Znl() ? 0 : 11, QStringLiteral("config group 3")))
        return false;
    if (RkivGate()) {
        if (!RkivCnfgRead(m, 0, c.Rkiv[0], frmForm, pOcx) || !RkivCnfgRead(m, 1, c.Rkiv[1], frmForm, pOcx))
            return false;
        if (!Read(MetrBlokBprt, MetrBlokInfo[MetrBlokBprt].nSize, 0, QStringLiteral("config group 4")))
            return false;
    }

    for (int16_t s = 1; s <= Strs(); ++s) {
        StrmCnfg &r = c.Strm[s - 1];
        if (XferRead(frmForm, pOcx, StrmAddr(m, s), bLinr ? 50 : 30, StrmText(sRead, m, s)) != 0)
            return false;
        // pMetr gives the stream rows access to the meter record, which by now holds the groups
        // just read.
        const RegCtx x{.nFirm = Firm(), .bPlc = Znl(), .nBlok = MetrBlokStrm, .pMetr = &c};
        RegDcod(StrmFlds(), r, MbusImag(pOcx), x, StrmRule{x});
        if (!(c.CtrlOpts & 0x400)) {
            // The slot assignment came from the module; a slot outside 1..4 names no analysis.
            const int16_t k = c.StrmSlot[s - 1];
            if (k >= 1 && k <= 4) {
                // The pack is built from the record's slot, filled by the read and unpacked into
                // the same slot. Slots already read are not remembered here, so streams sharing
                // one read it again.
                AnlzPakd pak;
                AnlzPack(pak, c.Anlz[k - 1], c.CmptSlct, c.SlotPrcs[k - 1]);
                if (!AnlzRead(pak, m, k, frmForm, pOcx))
                    return false;
                AnlzUnpk(pak, c.Anlz[k - 1]);
            }
        }
        r.Vald = true;
    }
    c.Vald = true;
    return true;
}

// Reads into the on-line image and leaves the project's MetrCnfg alone.
bool MetrPoll(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m))
        return false;
    MetrOnlnRec &o = MetrOnln[m - 1];
    const int32_t a = MetrAddr(m);
    const QString sPoll = QStringLiteral("Polling");

    if (!MetrRead(a, MetrBlokCnfg1, MetrBlokInfo[MetrBlokCnfg1].nSize, 0, frmForm, pOcx,
                  GrupText(sPoll, m, QStringLiteral("config group 1"))))
        return false;
    MetrOnlnDcod(o, MetrBlokCnfg1, pOcx);
    // This has to follow the decode, which has just set both fields from a register that a
    // single-stream module does not use for them.
    if (MdlTCurr.Strs <= 1) {
        o.ActvStrm = 1;
        o.StrmBits = 1;
    }
    // The module image keeps only some of the configuration's fields: they are decoded in a
    // project record and taken from there.
    MetrCnfgRec c;
    // The scratch record starts from the image's values, so fields this block does not bring go
    // back unchanged.
    PollKeep(c, o);
    MetrDcod(c, MetrBlokCnfg1, pOcx, SiteImage.MdlTIndx);
    PollKeep(o, c);

    // Only the first 20 words of the group are read, and the image handed to the decoder is no
    // longer than that, as MbusImag goes by MemQty.
    if (XferRead(frmForm, pOcx, a + MetrBlokInfo[MetrBlokCnfg2].nOfst, 20, GrupText(sPoll, m, QStringLiteral("config group 2"))) != 0)
        return false;
    MetrDcod(c, MetrBlokCnfg2, pOcx, SiteImage.MdlTIndx);
    PollKeep(o, c);

    // Of group 3 only this register is wanted. nDmtr serves both as the offset of the read and as
    // the start of the decode, and the value is copied by hand because PollKeep does not include
    // it.
    const int16_t nDmtr = RegWordOf(MetrFlds(), &MetrCnfgRec::DmtrType);
    if (!MetrRead(a, MetrBlokCnfg3, 1, nDmtr, frmForm, pOcx, GrupText(sPoll, m, QStringLiteral("config group 3"))))
        return false;
    MetrDcod(c, MetrBlokCnfg3, pOcx, SiteImage.MdlTIndx, nDmtr);
    o.DmtrType = c.DmtrType;

    if (!MetrRead(a, MetrBlokCkAl, MetrBlokInfo[MetrBlokCkAl].nSize, 0, frmForm, pOcx,
                  GrupText(sPoll, m, QStringLiteral("config group 4"))))
        return false;
    MetrOnlnDcod(o, MetrBlokCkAl, pOcx);

    if (RkivGate())
        for (int16_t b = 0; b < 2; ++b)
            if (!RkivCnfgRead(m, b, o.Rkiv[b], frmForm, pOcx) || !RkivHedrRead(m, b, o.RkivStat[b], frmForm, pOcx))
                return false;

    for (int16_t s = 1; s <= Strs(); ++s) {
        // Two words are enough for Opts and CvalWord. They are decoded into a scratch stream
        // record and only those two fields are copied, so the rest of its contents never reaches
        // the image.
        if (XferRead(frmForm, pOcx, StrmAddr(m, s), 2, StrmText(sPoll, m, s)) != 0)
            return false;
        StrmCnfg t;
        const RegCtx x{.nFirm = Firm(), .bPlc = Znl(), .nBlok = MetrBlokStrm, .pMetr = &c};
        RegDcod(StrmFlds(), t, MbusImag(pOcx), x, StrmRule{x});
        o.Strm[s - 1].Opts = t.Opts;
        o.Strm[s - 1].CvalWord = t.CvalWord;
        o.Strm[s - 1].PollFlag = -1;
    }
    // Set last: a poll that fails among the streams leaves the meter's flag as it was, though
    // streams polled before the failure already have theirs.
    o.PollFlag = -1;
    return true;
}

// Writes from the project record without changing it. A failure returns at once, and the groups
// sent before it stay in the module.
bool MetrDnld(int16_t m, QWidget *frmForm, MbusCtrl *pOcx)
{
    if (!MetrOk(m))
        return false;
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    const int32_t a = MetrAddr(m);
    const QString sWrit = QStringLiteral("Writing");

    using Rec = MetrCnfgRec;
    const int16_t nTag = RegWordOf(MetrFlds(), &Rec::Tag);
    const int16_t nRefT = RegWordOf(MetrFlds(), &Rec::RefTemp);
    const int16_t nCtrl = RegWordOf(MetrFlds(), &Rec::CtrlOpts);

    // A meter the project disables is stopped before its configuration changes under it.
    if (!(c.CtrlOpts & 0x8000)) {
        // Sends the one register of CtrlOpts by itself, ahead of the groups.
        MetrEncd(c, MetrBlokCnfg1, a, pOcx, 1, nCtrl);
        if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("control options"))))
            return false;
    }

    // Tag and classification, then the rest of group 1.
    MetrEncd(c, MetrBlokCnfg1, a, pOcx, int16_t(nRefT - nTag), nTag);
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 1A"))))
        return false;
    // The two writes meet at nRefT: with nTag 4, nRefT 20 and a block of 60 words, 1A would send
    // words 4 to 19 and 1B words 20 to 59. Neither touches words ahead of nTag.
    MetrEncd(c, MetrBlokCnfg1, a, pOcx, int16_t(MetrBlokInfo[MetrBlokCnfg1].nSize - nRefT), nRefT);
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 1B"))))
        return false;

    MetrEncd(c, MetrBlokCnfg2, a, pOcx, MetrBlokInfo[MetrBlokCnfg2].nSize);
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 2"))))
        return false;

    if (Firm() >= 0x0207) {
        const int16_t nQnty = MetrBlokInfo[MetrBlokDvid].nSize;
        XferWritInit(pOcx, a + MetrBlokInfo[MetrBlokDvid].nOfst, nQnty);
        // The meter's fields and every stream's texts go into one image and one write. Sent
        // through MetrEncd, the block would go out with 0 in the streams' registers.
        std::vector<uint16_t> w(static_cast<size_t>(nQnty));
        RegEncd(MetrFlds(), c, w, MetrCtx(MetrBlokDvid), MetrRule{});
        for (int16_t s = 1; s <= Strs(); ++s)
            RegEncd(StrmFlds(), c.Strm[s - 1], w, StrmDvidCtx(s), StrmRule{});
        MbusImagSet(pOcx, w);
        if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group V"))))
            return false;
    }

    // Without PLC tables the write starts at the densitometer.
    const int16_t nDmtr = Znl() ? 0 : RegWordOf(MetrFlds(), &Rec::DmtrType);
    // The quantity shrinks by the words left out at the front, so the write ends at the end of the
    // block in either case.
    MetrEncd(c, MetrBlokCnfg3, a, pOcx, int16_t(MetrBlokInfo[MetrBlokCnfg3].nSize - nDmtr), nDmtr);
    if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 3"))))
        return false;

    if (RkivGate()) {
        if (!RkivCnfgWrit(m, 0, c.Rkiv[0], frmForm, pOcx) || !RkivCnfgWrit(m, 1, c.Rkiv[1], frmForm, pOcx))
            return false;
        MetrEncd(c, MetrBlokBprt, a, pOcx, MetrBlokInfo[MetrBlokBprt].nSize);
        if (!Writ(frmForm, pOcx, GrupText(sWrit, m, QStringLiteral("config group 4"))))
            return false;
    }

    // The length follows the firmware: 0x0202 gets 26 words, 0x0204 gets 28 and 0x0205 gets 30.
    // Linearization curves are not sent here but by MetrPartDnld.
    const int16_t nQnty = Firm() >= 0x0205 ? 30 : Firm() >= 0x0203 ? 28 : 26;
    for (int16_t s = 1; s <= Strs(); ++s) {
        const StrmCnfg &r = c.Strm[s - 1];
        XferWritInit(pOcx, StrmAddr(m, s), nQnty);
        std::vector<uint16_t> w(static_cast<size_t>(nQnty));
        const RegCtx x{.nFirm = Firm(), .bPlc = Znl(), .nBlok = MetrBlokStrm, .pMetr = &c};
        // The density travels beside the record, because the module may be given a reference value
        // in place of the stream's own.
        RegEncd(StrmFlds(), r, w, x, StrmRule{x, WtrDensPut(c, r)});
        MbusImagSet(pOcx, w);
        if (!Writ(frmForm, pOcx, StrmText(sWrit, m, s)))
            return false;
    }
    return true;
}
