#pragma once
// The PC side of the serial link and what was last read from the connected module. These records
// live for the whole run; CommReset returns them to the project's values.
#include "model/OnlnData.h"
#include "model/PjctData.h"

#include <QString>
#include <array>
#include <cstdint>

// PC link settings: ten words, Baud to Mode coded as in a module port so that the five words copy
// from a port as one block.
struct PortLoclRec {
    int16_t ComIndx = 0;    // 0 to 9: COM1 to COM10
    int16_t RspTmot = 5000; // reply time-out, ms (10 to 32000)
    int16_t CopyPort = 0;   // module port 0 to 2 whose serial settings the PC side takes
    int16_t SlavAddr = 1;   // 1 to 247, the module's primary slave address
    int16_t Baud = 5;       // 300 * 2^Baud, 0 to 6
    int16_t Prty = 0;       // 0 none, 1 odd, 2 even
    int16_t Dbts = 0;       // 0 eight data bits, 1 seven
    int16_t Sbts = 0;       // 0 one stop bit, 1 two
    int16_t Mode = 0;       // 0 RTU, 1 ASCII
    int16_t CnctLvl = 0;    // connection level, below
    bool operator==(const PortLoclRec &) const = default;
};
inline PortLoclRec PortLocl;

// Connection levels. Windows ask for CnctLvlPoll before they read and CnctLvlWrit before they write.
enum CnctLvlCode : int16_t {
    CnctLvlNone = 0, // port closed: settings not applied since the last reset or release
    CnctLvlPort = 1, // PortLocl applied to the serial control
    CnctLvlIdnt = 2, // module identified, module type settled
    CnctLvlPoll = 3, // site, meters (and from 2.07 the prover) read into the images
    CnctLvlWrit = 4, // write access checked, project name accepted
    CnctLvlMaxm = 5,
};

// AcssBits / GrntBits
inline constexpr uint16_t AcssRead = 0x0001;
inline constexpr uint16_t AcssWrit = 0x0002;

// What the password window is asked to do, set by whoever opens it. Mode: 0 verify a password,
// 1 change the read-only password, 2 change the write-enable password. Acss, in mode 0: the
// access the request needs (AcssRead or AcssWrit).
struct PswdParmRec {
    int16_t Mode = 0;
    int16_t Acss = AcssRead;
};
inline PswdParmRec PswdParm;
// SiteStat bit 8: the module checks passwords itself.
inline constexpr uint32_t SiteStatHardPswd = 0x0100;

// What the identification block says of the module (holding registers), kept by the site image too.
struct MdulIdntWord {
    int16_t MdlTIndx = 0;
    int16_t ProdCod1 = 0;   // register 0
    int16_t ProdCod2 = 0;   // register 1
    uint32_t FirmCode = 0;  // register 2, major * 256 + minor
    uint32_t FirmRvsn = 0;  // register 3
    QString FirmText;       // "2.07.000"
    int32_t SrlNmbr = 0;    // registers 4-5, high word first
    uint32_t SiteStat = 0;  // register 6
    int16_t PlcStat = 0;    // low byte of register 7
    int16_t EvlgSesn = 0;   // register 7 / 256
    int16_t Word8 = 0;      // register 8
    int16_t PswdStat = 0;   // register 18
    int16_t PswdWrit = 0;   // register 9, 0 when not needed
    int16_t PswdRead = 0;   // register 19, 0 when not needed
    bool operator==(const MdulIdntWord &) const = default;
};

// Identity of the connected module.
struct MdulIdntRec : MdulIdntWord {
    uint16_t AcssBits = 0;  // bits are only added until the next reset
    int16_t IdntFlag = 0;   // -1 after a successful identification
    uint16_t GrntBits = 0;  // access granted without a password
    // For the connection manager's refusal message: the module name of the type the
    // identification found and the module's firmware version text.
    QString MdlName;
    QString VrsnText;
};
inline MdulIdntRec MdulIdnt;

// Number of configuration-changed flags: prover, site, 16 meters.
inline constexpr int ChngFlagCount = 18;
inline constexpr int PlcAddrCount = 7;

// The module's site block as last read; seeded from the project until a site read completes.
struct SiteImageRec : MdulIdntWord {
    int16_t Vald = 0;       // -1 after a complete site read, 0 after seeding
    int16_t BaroUnit = 0;   // 0 SI, 1 US
    int16_t SlavPrim = 1;   // site register 100
    int16_t SlavVirt = 0;   // site register 101
    std::array<PortCnfg, PortCount> Port{}; // site registers 102-105, 106-109, 110-113
    int32_t Opts = 0;       // site register 119, sign-extended
    bool AnlzPckd = false;  // option bit 12, or firmware older than 2.05
    int16_t EodMint = 0;    // minute of the day
    int16_t EohMint = 0;    // minute of the hour
    QString TagPfix;        // three characters
    float BaroPres = 0.0f;
    int32_t PthrWndw = 0;
    int32_t PthrWordAddr = 0;
    int32_t PthrWordSize = 0;
    int32_t PthrBitsAddr = 0;
    int32_t PthrBitsSize = 0;
    int16_t EvlgTmot = 0;
    int32_t EvlgLocn = 0;
    QString PjctName;       // up to 20
    QString SiteName;       // up to 64
    uint32_t CkAlWord = 0;
    int32_t PlcAddr[PlcAddrCount] = {};
    int16_t ChngFlag[ChngFlagCount] = {}; // 0 prover, 1 site, 1 + m meter m
    int16_t StrmChng[4][16] = {};         // [stream - 1][meter - 1]
    bool operator==(const SiteImageRec &) const = default;
};
inline SiteImageRec SiteImage;

// The module's copy of one meter's configuration, as far as the on-line windows need it.
struct StrmOnlnRec {
    int16_t PollFlag = 0;   // -1 when read
    int32_t Opts = 0;       // stream register 0
    int16_t CvalWord = 0;   // stream register 1
    bool operator==(const StrmOnlnRec &) const = default;
};
struct MetrOnlnRec {
    int16_t PollFlag = 0;   // -1 when a poll of this meter completes
    int16_t ActvStrm = 1;
    int16_t StrmBits = 1;   // bit s - 1 for stream s
    uint32_t CalbWord = 0;
    QString Tag;
    MetrClss Clss;
    float RefTemp = 0.0f;
    float RefPres = 0.0f;
    int32_t CalcOpts = 0;
    int32_t CtrlOpts = 0;   // bit 15 meter enabled
    std::array<IsclRec, MetrIsclCount> Iscl{};
    int32_t CmptSlct = 0;   // low 24 bits, one bit a component
    std::array<int16_t, 4> SlotPrcs{};
    std::array<int16_t, 4> StrmSlot{};
    std::array<int16_t, 4> RaslSlct{};
    UnitCnfg Unit;
    int16_t DmtrType = 0;
    uint32_t CkAlWord = 0;
    std::array<RkivCnfg, 2> Rkiv{};          // daily, hourly
    std::array<RkivFileStat, 2> RkivStat{};
    std::array<StrmOnlnRec, StrmMax> Strm{};
    bool operator==(const MetrOnlnRec &) const = default;
};
// Meter m (1..16) is MetrOnln[m - 1].
inline MetrOnlnRec MetrOnln[MetrMax];

// The module's prover configuration.
struct PrvrOnlnRec {
    int16_t PollFlag = 0;
    QString Tag;
    int16_t Type = 0;
    int16_t MstrMetr = 0;
    int16_t UnitSyst = 0;
    int16_t DnsUnit = 0;
    int32_t Opts = 0;
    int16_t RunsTotl = 0;
    int16_t RunsSlct = 0;
    int32_t RunsMaxm = 0;
    int16_t Pass = 0;
    int32_t MinPuls = 0;    // thousands
    int32_t MaxTime = 0;    // seconds
    std::array<IsclRec, PrvrIsclCount> Iscl{};
    bool operator==(const PrvrOnlnRec &) const = default;
};
inline PrvrOnlnRec PrvrOnln;
inline int16_t PrvrTypeOnln = 0;

// Resets the PC link settings and the connection level from the project, then the images. Leaves
// the serial control alone: the settings last applied stay on it until the next connection. Tells
// ApplNtfy()->LinkRsetBgin first, while the link settings and the identity still describe the link
// being dropped (the connection manager logs out of a module that checks passwords itself), and
// LinkRsetDone at the end.
void CommReset();
// The PC link takes a module port's serial settings and the primary slave address, each only where
// the link can use it (slave 1 to 247, a baud code of its rate list); otherwise it keeps its own.
void PortLoclFolw(const PortCnfg &port, int16_t nSlav);
// Forgets the module's identity: MdulIdnt takes the project's.
void MdulIdntRset();
// Copies MdulIdnt into the identity part of SiteImage.
void MdulIdntKeep();
// Seeds SiteImage, every MetrOnln and PrvrOnln from the project and clears the proving results.
void OnlnInit();
// Seeds meter m's image (1..16) from the project unless it holds polled data.
void MetrOnlnCopy(int m);
// Seeds the prover image from the project unless it holds polled data.
void PrvrOnlnCopy();
