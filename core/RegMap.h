/*
 * Describes the site block as a table in which each row ties a record member or a rule to its word
 * offset, its coding, its file keyword and the check on its value. The same row thus serves both
 * the register image and the project file. Because the table is a template on the record type, any
 * record that has the named members can use it.
 */
#pragma once
// The register groups of the module and the project file, each declared once (RegFld.h). A table
// is a template where the project's record and the module image share its members.
#include "MsysInfo.h"
#include "PjctData.h"
#include "RegFld.h"

// The measurement-system row of a unit-system code: the US row for 1, else SI.
inline const MsysInfoRec &MsysRow(int16_t nSyst) { return MsysInfo[nSyst == 1 ? 1 : 0]; }

// ---------------------------------------------------------------------------------------------
// Site: the block at register 100, [SITE] in the file

inline constexpr int32_t SiteBlokAddr = 100;
// The block spans registers 100 to 199, so word offsets in the table below run from 0 to 99.
inline constexpr int16_t SiteBlokSize = 100;

// Upper limit for the PMBRPS= row, handed over as a function because it depends on the record: it
// follows the BaroUnit that the record holds at the moment of the call.
template <class Rec> double SiteBrPsHigh(const Rec &r, const RegCtx &) { return MsysRow(r.BaroUnit).BrPsMax; }

template <class Rec> RegTabl<Rec> SiteFlds()
{
    using C = RegCdec;
    using K = RegChek;
    using R = RegRule;
    // Designated initializers must keep the order in which RegFld declares its members, and those
    // left out take its defaults. Offsets must leave room for the value before them: SiteName
    // starts at word 60 and its 64 characters fill 32 words, so the next free word is 92, where
    // PLCFILES= begins. Rows without a member pointer name a rule instead, and nIndx tells the
    // three ports apart.
    static const RegFld<Rec> aFld[] = {
        {.pKywd = "DATE=", .eChek = K::Rule, .eRule = R::SiteDate},
        {.nWord = 92, .eCdec = C::Rule, .pKywd = "PLCFILES=", .eChek = K::Rule, .bPlc = true, .eRule = R::PlcA, .nSize = SitePlcBlokCount},
        {.pMmbr = &Rec::SlavPrim, .nWord = 0, .eCdec = C::Word, .pKywd = "SLAVE=", .eChek = K::Rang, .nLo = 1, .nHi = 247},
        {.pMmbr = &Rec::SlavVirt, .nWord = 1, .eCdec = C::Word, .pKywd = "SLAVE=", .eChek = K::Rang, .nLo = 0, .nHi = 247},
        {.nWord = 2, .eCdec = C::Rule, .pKywd = "PORT1=", .eChek = K::Rule, .eRule = R::Port, .nIndx = 0, .nSize = 4},
        {.nWord = 6, .eCdec = C::Rule, .pKywd = "PORT2=", .eChek = K::Rule, .eRule = R::Port, .nIndx = 1, .nSize = 4},
        {.nWord = 10, .eCdec = C::Rule, .pKywd = "PORT3=", .eChek = K::Rule, .eRule = R::Port, .nIndx = 2, .nSize = 4},
        {.pMmbr = &Rec::Opts, .nWord = 19, .eCdec = C::Word, .pKywd = "OPTIONS=", .eChek = K::Rule, .eRule = R::SiteOpts},
        {.pMmbr = &Rec::EodMint, .nWord = 20, .eCdec = C::Word, .pKywd = "EOPD=", .eChek = K::Rang, .nLo = 0, .nHi = 1439},
        {.pMmbr = &Rec::EohMint, .nWord = 21, .eCdec = C::Word, .pKywd = "EOPD=", .eChek = K::Rang, .nLo = 0, .nHi = 59},
        {.pMmbr = &Rec::TagPfix, .nWord = 28, .eCdec = C::Text, .pKywd = "TAGPFX=", .eChek = K::Text, .nChar = 3,
         .nFirm = 0x0207, .bPlc = true},
        {.pMmbr = &Rec::BaroPres, .nWord = 38, .eCdec = C::Flot, .pKywd = "PMBRPS=", .eChek = K::Rang,
         .pHi = SiteBrPsHigh<Rec>},
        {.pMmbr = &Rec::PthrWndw, .nWord = 41, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true},
        {.pMmbr = &Rec::PthrWordAddr, .nWord = 42, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true},
        {.pMmbr = &Rec::PthrWordSize, .nWord = 43, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true},
        {.pMmbr = &Rec::PthrBitsAddr, .nWord = 44, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true},
        {.pMmbr = &Rec::PthrBitsSize, .nWord = 45, .eCdec = C::WordClmp, .pKywd = "PASSTHRU=", .eChek = K::Rang, .nHi = 65535, .bNeed = true},
        {.pMmbr = &Rec::EvlgTmot, .nWord = 46, .eCdec = C::Word, .pKywd = "ELDW=", .eChek = K::Rang, .nLo = 5, .nHi = 300, .nFirm = 0x0206},
        {.pMmbr = &Rec::EvlgLocn, .nWord = 47, .eCdec = C::WordClmp, .pKywd = "ELDW=", .eChek = K::RangNz, .nLo = 100, .nHi = 65420,
         .nFirm = 0x0206},
        {.pMmbr = &Rec::PjctName, .nWord = 50, .eCdec = C::Text, .pKywd = "PROJECT=", .eChek = K::Text, .nChar = 20},
        {.pMmbr = &Rec::SiteName, .nWord = 60, .eCdec = C::Text, .pKywd = "NAME=", .eChek = K::Text, .nChar = 64},
    };
    return aFld;
}
