/*
 * Brings the PC link settings and the images of the connected module back to the project's values.
 * CommReset drives the whole sequence: link settings first, then the identity, then the site,
 * meter and prover images. The copy functions for meters and prover leave an image alone while its
 * PollFlag is set, so a full reset clears the flags before it calls them. Everything works on
 * shared global records, so the order of the steps matters.
 */
#include "model/LinkState.h"

#include "model/ApplNtfy.h"
#include "model/IsclTabl.h"
#include "model/MsysInfo.h"

void CommReset()
{
    emit ApplNtfy()->LinkRsetBgin();
    PortLocl.ComIndx = 0;
    PortLocl.RspTmot = 5000;
    PortLocl.CopyPort = 0;
    // Port 0 matches the CopyPort just set. A slave address or baud code the link cannot use
    // leaves the previous setting in place.
    PortLoclFolw(SiteCnfg.Port[0], SiteCnfg.SlavPrim);
    PortLocl.CnctLvl = CnctLvlNone;
    // Must come before OnlnInit, which copies MdulIdnt into the site image and would otherwise
    // carry over the old module's identity.
    MdulIdntRset();
    OnlnInit();
    emit ApplNtfy()->LinkRsetDone();
}

void PortLoclFolw(const PortCnfg &port, int16_t nSlav)
{
    // A module whose site block was never set up (all zero) would otherwise lead the link to
    // broadcast, where every read is refused.
    if (nSlav >= 1 && nSlav <= 247)
        PortLocl.SlavAddr = nSlav;
    // An unusable baud code rejects the port's five settings together, so the link never mixes two
    // ports. The slave address above has been taken by then.
    if (port.Baud < 0 || port.Baud > 6)
        return;
    PortLocl.Baud = port.Baud;
    PortLocl.Prty = port.Prty;
    PortLocl.Dbts = port.Dbts;
    PortLocl.Sbts = port.Sbts;
    PortLocl.Mode = port.Mode;
}

void MdulIdntRset()
{
    MdulIdnt.MdlTIndx = SiteCnfg.MdlTIndx;
    MdulIdnt.ProdCod1 = SiteCnfg.ProdCod1;
    MdulIdnt.ProdCod2 = SiteCnfg.ProdCod2;
    MdulIdnt.FirmCode = uint32_t(SiteCnfg.FirmCode);
    MdulIdnt.FirmRvsn = uint32_t(SiteCnfg.FirmRvsn);
    MdulIdnt.FirmText = SiteCnfg.FirmText;
    MdulIdnt.SrlNmbr = SiteCnfg.SrlNmbr;
    MdulIdnt.IdntFlag = 0;
    MdulIdnt.SiteStat = 0;
    MdulIdnt.PlcStat = 0;
    MdulIdnt.EvlgSesn = 0;
    MdulIdnt.Word8 = 0;
    MdulIdnt.PswdStat = 0;
    MdulIdnt.PswdWrit = 0;
    MdulIdnt.PswdRead = 0;
    // Access rights go with the identity, so the next module does not inherit those of the last
    // one.
    MdulIdnt.GrntBits = 0;
    MdulIdnt.AcssBits = 0;
}

void MdulIdntKeep()
{
    // The cast limits the assignment to the identity part the two records share. The access bits
    // stay in MdulIdnt, and the rest of the site image is untouched.
    static_cast<MdulIdntWord &>(SiteImage) = MdulIdnt;
}

void OnlnInit()
{
    SiteImage.Vald = 0;
    // Needed before the packing rule below, which reads the image's FirmCode: firmware 2.04 is
    // 0x0204, below 0x0205, so it packs whatever bit 12 says.
    MdulIdntKeep();
    SiteImage.SlavPrim = SiteCnfg.SlavPrim;
    SiteImage.SlavVirt = SiteCnfg.SlavVirt;
    SiteImage.Port = SiteCnfg.Port;
    SiteImage.Opts = SiteCnfg.Opts;
    // Option bit 12: analyses packed in the module; modules before 2.05 always pack them.
    SiteImage.AnlzPckd = (SiteImage.Opts & 0x1000) != 0 || SiteImage.FirmCode < 0x0205;
    SiteImage.BaroUnit = BrPsUnit(SiteImage.Opts);
    SiteImage.EodMint = SiteCnfg.EodMint;
    SiteImage.EohMint = SiteCnfg.EohMint;
    // The standard pressure of the image's unit, not the project's value: the module's own
    // pressure is unknown until the site is read.
    SiteImage.BaroPres = MsysInfo[SiteImage.BaroUnit == 1 ? 1 : 0].BrPsStd;
    SiteImage.PthrWndw = SiteCnfg.PthrWndw;
    SiteImage.PthrWordAddr = SiteCnfg.PthrWordAddr;
    SiteImage.PthrWordSize = SiteCnfg.PthrWordSize;
    SiteImage.PthrBitsAddr = SiteCnfg.PthrBitsAddr;
    SiteImage.PthrBitsSize = SiteCnfg.PthrBitsSize;
    SiteImage.EvlgTmot = SiteCnfg.EvlgTmot;
    SiteImage.EvlgLocn = SiteCnfg.EvlgLocn;
    SiteImage.PjctName = SiteCnfg.PjctName;
    SiteImage.SiteName = SiteCnfg.SiteName;
    SiteImage.CkAlWord = 0;
    for (int16_t &f : SiteImage.ChngFlag)
        f = 0;
    for (auto &row : SiteImage.StrmChng)
        for (int16_t &f : row)
            f = 0;
    for (int m = 1; m <= MetrMax; ++m) {
        // Cleared first, or MetrOnlnCopy would return early and keep the data polled from the
        // previous module.
        MetrOnln[m - 1].PollFlag = 0;
        MetrOnlnCopy(m);
    }
    PrvrOnln.PollFlag = 0;
    PrvrOnlnCopy();
    PrvgDataClr();
}

// The slot defaults set here depend on the current module type's stream count, so call this after
// the type is settled.
void MetrOnlnCopy(int m)
{
    if (m < 1 || m > MetrMax)
        return;
    MetrOnlnRec &onln = MetrOnln[m - 1];
    if (onln.PollFlag != 0)
        return;
    const MetrCnfgRec &metr = MetrCnfg[m - 1];
    // Until a poll says otherwise, stream 1 is the active one and the only one with its bit set.
    onln.ActvStrm = 1;
    onln.StrmBits = 1;
    onln.CalbWord = 0;
    onln.Tag = metr.Tag;
    onln.Clss = metr.Clss;
    onln.RefTemp = metr.RefTemp;
    onln.RefPres = metr.RefPres;
    onln.CalcOpts = metr.CalcOpts;
    onln.CtrlOpts = metr.CtrlOpts;
    onln.Iscl = metr.Iscl;
    onln.CmptSlct = metr.CmptSlct;
    // The module's slot assignment is unknown until polled: the defaults, not the meter's values.
    ZpSaUnpk(onln.SlotPrcs, onln.StrmSlot, 0, false);
    onln.RaslSlct = metr.RaslSlct;
    onln.Unit = metr.Unit;
    onln.DmtrType = metr.DmtrType;
    onln.CkAlWord = 0;
    onln.Rkiv = metr.Rkiv;
    onln.RkivStat = metr.RkivStat;
    for (int s = 0; s < StrmMax; ++s) {
        onln.Strm[s].PollFlag = 0;
        onln.Strm[s].Opts = metr.Strm[s].Opts;
        onln.Strm[s].CvalWord = metr.Strm[s].CvalWord;
    }
}

void PrvrOnlnCopy()
{
    // Polled data wins over the project's. PrvrTypeOnln is then left as it is too.
    if (PrvrOnln.PollFlag != 0)
        return;
    PrvrOnln.Tag = PrvrCnfg.Tag;
    PrvrOnln.Type = PrvrCnfg.Type;
    PrvrOnln.MstrMetr = PrvrCnfg.MstrMetr;
    PrvrOnln.UnitSyst = PrvrCnfg.UnitSyst;
    PrvrOnln.DnsUnit = PrvrCnfg.DnsUnit;
    PrvrOnln.Opts = PrvrCnfg.Opts;
    PrvrOnln.RunsTotl = PrvrCnfg.RunsTotl;
    PrvrOnln.RunsSlct = PrvrCnfg.RunsSlct;
    PrvrOnln.RunsMaxm = PrvrCnfg.RunsMaxm;
    PrvrOnln.Pass = PrvrCnfg.Pass;
    PrvrOnln.MinPuls = PrvrCnfg.MinPuls;
    PrvrOnln.MaxTime = PrvrCnfg.MaxTime;
    PrvrOnln.Iscl = PrvrCnfg.Iscl;
    // Kept equal to the image's type whenever the image is seeded.
    PrvrTypeOnln = PrvrOnln.Type;
}
