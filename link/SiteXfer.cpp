/*
 * Reads the module's site registers into SiteImage, copies that image into the project's SiteCnfg
 * and writes SiteCnfg back. Both directions go through one field list, with a pair of rule
 * functions for the port and PLC address fields. The globals MdlTCurr and FirmVrsn shape the
 * block, so the module is identified before anything is read. The comparisons at the end set the
 * project against the last image, and so mean something only after a read.
 */
#include "link/SiteXfer.h"

#include "link/CnfgCdec.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "link/MdulVrfy.h"
#include "link/XferTran.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/PlcgTabl.h"
#include "model/XferText.h"
#include "platform/LumoUtl.h"
#include "platform/MbusCtrl.h"
#include "project/MdlTChng.h"
#include "regmap/RegMap.h"

#include <algorithm>

namespace {

constexpr int32_t CkAlReg = 201;

// When this is false, SiteUpld leaves the project's own TagPfix as it is.
bool TagPfixUsed() { return MdlTCurr.PlcI && FirmVrsn >= 0x0207; }

RegCtx SiteCtx() { return RegCtx{uint32_t(FirmVrsn), MdlTCurr.PlcI}; }

// The register holds 0 to 65535; a larger project value (a bit region of 65536) is written as the
// largest the register can hold rather than wrapping to 0.
int32_t WordClmp(int32_t n) { return std::clamp(n, 0, 65535); }

// Handles the two rules that need more than a plain word copy. An address slot whose PlcASiteSize
// is 0 is passed over and keeps its earlier value.
template <class Rec> void SiteRuleDcod(const RegFld<Rec> &f, Rec &r, RegWordsC w, int i)
{
    if (f.eRule == RegRule::Port)
        PortCnfgGet(r.Port[size_t(f.nIndx)], w, i);
    else if (f.eRule == RegRule::PlcA)
        for (int16_t j = 0; j < f.nSize; ++j)
            if (PlcASiteSize(j) > 0)
                r.PlcAddr[j] = PlcA4xFromOfst(RegWordGetU(w, i + j));
}

// Mirror of SiteRuleDcod. A slot of size 0 is skipped, so its register goes out as the 0 that
// SiteDnld's fresh buffer holds.
template <class Rec> void SiteRuleEncd(const RegFld<Rec> &f, const Rec &r, RegWords w, int i)
{
    if (f.eRule == RegRule::Port)
        PortCnfgPut(r.Port[size_t(f.nIndx)], w, i);
    else if (f.eRule == RegRule::PlcA)
        for (int16_t j = 0; j < f.nSize; ++j)
            if (PlcASiteSize(j) > 0)
                RegWordPut(w, i + j, WordClmp(PlcAOfstFrom4x(r.PlcAddr[j])));
}

void SiteDcod(MbusCtrl *pOcx)
{
    SiteImageRec &s = SiteImage;
    const std::vector<uint16_t> w = MbusImag(pOcx);
    RegDcod(SiteFlds<SiteImageRec>(), s, w, SiteCtx(), SiteRuleDcod<SiteImageRec>);
    // These two are derived from decoded fields and must follow RegDcod. With FirmCode 0x0204,
    // AnlzPckd is true whatever Opts holds; from 0x0205 bit 12 of Opts decides.
    s.BaroUnit = BrPsUnit(s.Opts);
    s.AnlzPckd = (s.Opts & 0x1000) != 0 || s.FirmCode < 0x0205;
}

} // namespace

int16_t SiteQnty()
{
    return MdlTCurr.PlcI ? 100 : 92;
}

int16_t SiteRead(QWidget *frmForm, MbusCtrl *pOcx)
{
    const int16_t nVrfy = MdulVrfy(frmForm, pOcx, MdlTCurr.MdlTIndx);
    if (nVrfy != 0)
        return nVrfy;
    // A project with type index 0 takes on the identified type. This has to precede the site read,
    // whose length and fields depend on MdlTCurr.
    if (MdlTCurr.MdlTIndx == 0) {
        MdlTChngRec chng;
        MdlTChngClr(chng);
        MdlTChngText(MdulIdnt.MdlTIndx, chng);
        MdlTChngApply(MdulIdnt.MdlTIndx, chng);
    }
    MdulIdntKeep();

    if (XferRead(frmForm, pOcx, SiteBlokAddr, SiteQnty(), QStringLiteral("Reading site configuration")) != 0)
        return 1;
    // Decoded at once, because the next transaction reuses the control's data words.
    SiteDcod(pOcx);

    if (XferRead(frmForm, pOcx, CkAlReg, 1, QStringLiteral("Reading site checksum alarms")) != 0)
        return 1;
    SiteImage.CkAlWord = uint32_t(MbusWordGetU(pOcx, 0));

    // From 2.07 the prover's flag comes first, at 218; older modules start at the site's, 219.
    const bool bPrvr = SiteImage.FirmCode >= 0x0207;
    // Both forms end at the same register: 218 + 82 and 219 + 81 are each 300, so 299 is the last
    // one read.
    if (XferRead(frmForm, pOcx, bPrvr ? 218 : 219, bPrvr ? 82 : 81,
                 QStringLiteral("Reading config-changed flags")) != 0)
        return 1;
    const int16_t d = bPrvr ? 1 : 0;  // data word of register 219
    if (bPrvr)
        SiteImage.ChngFlag[0] = MbusWordGet(pOcx, 0);
    for (int i = 0; i <= MetrMax; ++i)
        SiteImage.ChngFlag[1 + i] = MbusWordGet(pOcx, int16_t(d + i));
    // Stream s, meter m sits at register 219 + 16 s + m: stream 2, meter 3 is register 254, data
    // word 36 when the prover's flag leads.
    for (int s = 1; s <= StrmMax; ++s)
        for (int m = 1; m <= MetrMax; ++m)
            SiteImage.StrmChng[s - 1][m - 1] = MbusWordGet(pOcx, int16_t(d + 16 * s + m));

    // Set after all three reads have succeeded; an earlier return leaves it as it was.
    SiteImage.Vald = -1;
    return 0;
}

bool SiteUpld(QWidget *frmForm, MbusCtrl *pOcx, int16_t *pRslt)
{
    const int16_t nRslt = SiteRead(frmForm, pOcx);
    // Handed over before the test, so the caller also learns why a read failed.
    if (pRslt)
        *pRslt = nRslt;
    if (nRslt != 0)
        return false;
    SiteCnfgRec &c = SiteCnfg;
    const SiteImageRec &s = SiteImage;
    c.Vald = true;
    c.ProdCod1 = s.ProdCod1;
    c.ProdCod2 = s.ProdCod2;
    c.FirmCode = int32_t(s.FirmCode);
    c.FirmRvsn = int32_t(s.FirmRvsn);
    c.FirmText = s.FirmText;
    c.SrlNmbr = s.SrlNmbr;
    c.ChngTime = LumoDttmSys();
    c.ChngTimeText = DttmText(c.ChngTime);
    c.SlavPrim = s.SlavPrim;
    c.SlavVirt = s.SlavVirt;
    c.Port = s.Port;
    c.Opts = s.Opts;
    c.BaroUnit = s.BaroUnit;
    c.EodMint = s.EodMint;
    c.EohMint = s.EohMint;
    if (TagPfixUsed())
        c.TagPfix = s.TagPfix;
    c.BaroPres = s.BaroPres;
    c.PthrWndw = s.PthrWndw;
    c.PthrWordAddr = s.PthrWordAddr;
    c.PthrWordSize = s.PthrWordSize;
    c.PthrBitsAddr = s.PthrBitsAddr;
    c.PthrBitsSize = s.PthrBitsSize;
    c.EvlgTmot = s.EvlgTmot;
    c.EvlgLocn = s.EvlgLocn;
    c.PjctName = s.PjctName;
    c.SiteName = s.SiteName;
    // Slots of size 0 keep the project's address, as the image holds nothing read for them.
    if (MdlTCurr.PlcI)
        for (int16_t i = 0; i < SitePlcBlokCount; ++i)
            if (PlcASiteSize(i) > 0)
                c.PlcAddr[i] = s.PlcAddr[i];
    return true;
}

bool SiteDnld(QWidget *frmForm, MbusCtrl *pOcx)
{
    const SiteCnfgRec &c = SiteCnfg;
    XferWritInit(pOcx, SiteBlokAddr, SiteQnty());
    std::vector<uint16_t> w(static_cast<size_t>(SiteQnty()));
    RegEncd(SiteFlds<SiteCnfgRec>(), c, w, SiteCtx(), SiteRuleEncd<SiteCnfgRec>);
    MbusImagSet(pOcx, w);
    if (XferRun(frmForm, pOcx, QStringLiteral("Writing site configuration")) != 0)
        return false;

    // Done after the write has succeeded, since the write itself still needs the old address and
    // port settings. The clamp keeps CopyPort a valid index.
    PortLoclFolw(c.Port[std::clamp<int>(PortLocl.CopyPort, 0, PortCount - 1)], c.SlavPrim);
    MbusPortCnfg(pOcx, PortLocl);
    return true;
}

bool PortCmpr(int16_t nPort)
{
    // A port number out of range counts as unchanged.
    if (nPort < 0 || nPort >= PortCount)
        return false;
    return !(SiteCnfg.Port[nPort] == SiteImage.Port[nPort]);
}

bool SlavPortChng()
{
    return SiteCnfg.SlavPrim != SiteImage.SlavPrim || SiteCnfg.SlavVirt != SiteImage.SlavVirt
        || PortCmpr(0) || PortCmpr(1) || PortCmpr(2);
}
