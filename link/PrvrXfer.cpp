/*
 * Moves the prover's configuration between the module and the program in register groups, one
 * transaction each. One field table and PrvrRule serve both directions, so a field is unpacked and
 * packed at the same place. Upload decodes into PrvrCnfg and download encodes from it, both
 * walking the groups from PrvrBlokCnfg1 to PrvrBlokDvid; the poll reads less and fills PrvrOnln
 * and PrvrTypeOnln. A failed transaction ends the call with false, and groups already transferred
 * are not undone.
 */
#include "link/PrvrXfer.h"

#include "link/CnfgCdec.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/XferTran.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PlcgTabl.h"
#include "model/UnitUtil.h"
#include "platform/MbusCtrl.h"
#include "regmap/RegMap.h"

namespace {

// The first group is four registers longer with a PLC interface; upload and download both size it
// here, so that they cover the same span.
int16_t Grp1Qnty() { return MdlTCurr.PlcI ? 100 : 96; }

int16_t GrupQnty(int g) { return g == PrvrBlokCnfg1 ? Grp1Qnty() : PrvrBlokInfo[g].nSize; }

struct PrvrRule {
    void operator()(const RegFld<PrvrCnfgRec> &f, PrvrCnfgRec &p, RegWordsC w, int i) const
    {
        switch (f.eRule) {
        case RegRule::PrvrClss: PrvrClssGet(p, w, i); break;
        case RegRule::Vszu: PrvrVszuGet(p, w, i); break;
        case RegRule::PlcA:
            // Entries of size 0 are passed over but still take up their word, so j remains both
            // the index and the offset.
            for (int16_t j = 0; j < f.nSize; ++j)
                if (PlcAPrvrSize(j) > 0)
                    p.PlcAddr[size_t(j)] = PlcA4xFromOfst(RegWordGetU(w, i + j));
            break;
        case RegRule::Iscl: PvinScalGet(p.Iscl[size_t(f.nIndx)], w, i); break;
        case RegRule::Dvid: DvidGet(p.Dvid, w, i); break;
        default: break;
        }
    }
    void operator()(const RegFld<PrvrCnfgRec> &f, const PrvrCnfgRec &p, RegWords w, int i) const
    {
        switch (f.eRule) {
        case RegRule::PrvrClss:
            // Two fields share each word, the first named in the high byte: master meter 1 with
            // type 2 goes out as 0x0102. The masks keep a wider value from spilling into its
            // neighbour.
            RegWordPut(w, i, (p.MstrMetr & 0xFF) << 8 | (p.Type & 0xFF));
            RegWordPut(w, i + 1, (p.DnsUnit & 0xFF) << 8 | (p.UnitSyst & 0xFF));
            break;
        case RegRule::Vszu: RegWordPut(w, i, p.SizeUnit); break;
        case RegRule::PlcA:
            for (int16_t j = 0; j < f.nSize; ++j)
                if (PlcAPrvrSize(j) > 0)
                    RegWordPut(w, i + j, PlcAOfstFrom4x(p.PlcAddr[size_t(j)]));
            break;
        case RegRule::Iscl: PvinScalPut(p.Iscl[size_t(f.nIndx)], w, i); break;
        case RegRule::Dvid: DvidPut(p.Dvid, w, i); break;
        default: break;
        }
    }
};

RegCtx PrvrCtx(int g) { return RegCtx{.nFirm = uint32_t(FirmVrsn), .bPlc = MdlTCurr.PlcI, .nBlok = int8_t(g)}; }

void PrvrDcod(PrvrCnfgRec &p, int g, MbusCtrl *pOcx)
{
    RegDcod(PrvrFlds(), p, MbusImag(pOcx), PrvrCtx(g), PrvrRule{});
}

bool Read(QWidget *frmForm, MbusCtrl *pOcx, int g, int16_t nQnty, const QString &sVerb)
{
    return XferRead(frmForm, pOcx, PrvrBlokInfo[g].nAddr, nQnty, sVerb + QStringLiteral(" prover config group %1").arg(g + 1)) == 0;
}

} // namespace

bool PrvrUpld(QWidget *frmForm, MbusCtrl *pOcx)
{
    PrvrCnfgRec &p = PrvrCnfg;
    const QString sVerb = QStringLiteral("Reading");
    for (int g = PrvrBlokCnfg1; g <= PrvrBlokDvid; ++g) {
        if (!Read(frmForm, pOcx, g, GrupQnty(g), sVerb))
            return false;
        // Decoded at once, because the next read replaces the image. If a later group fails, the
        // earlier ones are already in the project and Vald is not touched.
        PrvrDcod(p, g, pOcx);
    }
    p.Vald = true;
    return true;
}

bool PrvrPoll(QWidget *frmForm, MbusCtrl *pOcx)
{
    const QString sVerb = QStringLiteral("Polling");
    // The module image keeps the head of group 1 and the scalings: decoded in a project record
    // and taken from there.
    PrvrOnlnRec &o = PrvrOnln;
    PrvrCnfgRec p;
    // The head alone is needed, so 20 registers are read instead of the whole group, and just the
    // fields copied below are taken over.
    if (!Read(frmForm, pOcx, PrvrBlokCnfg1, 20, sVerb))
        return false;
    PrvrDcod(p, PrvrBlokCnfg1, pOcx);
    o.Tag = p.Tag;
    o.Type = p.Type;
    o.MstrMetr = p.MstrMetr;
    o.UnitSyst = p.UnitSyst;
    o.DnsUnit = p.DnsUnit;
    o.Opts = p.Opts;
    o.RunsTotl = p.RunsTotl;
    o.RunsSlct = p.RunsSlct;
    o.RunsMaxm = p.RunsMaxm;
    o.Pass = p.Pass;
    o.MinPuls = p.MinPuls;
    o.MaxTime = p.MaxTime;
    if (!Read(frmForm, pOcx, PrvrBlokIscl, PrvrBlokInfo[PrvrBlokIscl].nSize, sVerb))
        return false;
    // Starts from the present scalings, so that anything the decoding leaves alone survives the
    // copy back.
    p.Iscl = o.Iscl;
    PrvrDcod(p, PrvrBlokIscl, pOcx);
    o.Iscl = p.Iscl;
    // Set after both reads have succeeded; if the second fails, the head in PrvrOnln is new but
    // PrvrTypeOnln still has the former type.
    o.PollFlag = -1;
    PrvrTypeOnln = o.Type;
    return true;
}

bool PrvrDnld(QWidget *frmForm, MbusCtrl *pOcx)
{
    const PrvrCnfgRec &p = PrvrCnfg;
    for (int g = PrvrBlokCnfg1; g <= PrvrBlokDvid; ++g) {
        const int16_t nQnty = GrupQnty(g);
        XferWritInit(pOcx, PrvrBlokInfo[g].nAddr, nQnty);
        // Starts zero-filled, so a register that no table row writes goes out as 0.
        std::vector<uint16_t> w(static_cast<size_t>(nQnty));
        RegEncd(PrvrFlds(), p, w, PrvrCtx(g), PrvrRule{});
        MbusImagSet(pOcx, w);
        // Raised anew for each group, since the outcome is judged by this flag and not by what
        // XferRun returns.
        LinkSesn.Xcp1Ok = true;
        XferRun(frmForm, pOcx, QStringLiteral("Writing prover config group %1").arg(g + 1));
        // The completion handler clears the flag on success, exception 1 included.
        if (LinkSesn.Xcp1Ok) {
            // Lowered before leaving, so that a failure here does not leave it raised for the next
            // transfer.
            LinkSesn.Xcp1Ok = false;
            return false;
        }
    }
    return true;
}
