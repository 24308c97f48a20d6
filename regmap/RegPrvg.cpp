/*
 * Lays out the registers in which a prove is set up, commanded and reported, one constant table
 * for each record type. A row ties a member to a block, a word offset within that block and a
 * codec; where words need decoding together or depend on other settings, a rule takes the member's
 * place. The offset adds to the block's address in PrvgBlokInfo, so word 28 of the instruction
 * block is register 65280 + 28 = 65308. The functions at the end are the way to the tables, and
 * the caller adds the stride for a second meter or a later run.
 */
#include "regmap/RegMap.h"

// The proving blocks: one table a record. The tables stand at namespace scope, constant, so that
// none of them is a function of a hundred lines.

namespace PrvgInstMap {
using Rec = PrvgInstRec;
using C = RegCdec;
using R = RegRule;
// The block index doubles as the position in PrvgBlokInfo, so the enum and that array must keep
// the same order. Index 0 gives address 65280 and 42 words, which makes word 41 the last one a row
// may use.
constexpr int8_t B = PrvgBlokInst;
// The rows without bNoPut are the setup and the command: words 0, 2, 4 to 19, 26 and 28. Word 24
// and the words from 30 up carry the flag. The operator text takes 16 words, two characters to a
// word. The elements of Word32 are not evenly spaced (32, 36, 37), so an offset can't be worked
// out from the index.
const RegFld<Rec> aFld[] = {
    {.pMmbr = &Rec::MetrNmbr, .nBlok = B, .nWord = 0, .eCdec = C::Word},
    {.pMmbr = &Rec::CrvePoin, .nBlok = B, .nWord = 2, .eCdec = C::Word},
    {.pMmbr = &Rec::Oprt, .nBlok = B, .nWord = 4, .eCdec = C::TextTrim, .nChar = 32},
    {.pMmbr = &Rec::Word24, .nBlok = B, .nWord = 24, .eCdec = C::WordU, .bNoPut = true},
    {.pMmbr = &Rec::Opts, .nBlok = B, .nWord = 26, .eCdec = C::WordU},
    {.pMmbr = &Rec::Cmnd, .nBlok = B, .nWord = 28, .eCdec = C::WordU},
    // The staging word and the phase and leg bits it holds.
    {.nBlok = B, .nWord = 30, .eCdec = C::Rule, .bNoPut = true, .eRule = R::PrvgStag, .nSize = 1},
    {.pMmbr = &Rec::SetpErr, .nBlok = B, .nWord = 31, .eCdec = C::Word, .bNoPut = true},
    {.pMmbr = REG_ELEM(Word32[0]), .nBlok = B, .nWord = 32, .eCdec = C::Word, .bNoPut = true},
    {.pMmbr = REG_ELEM(Word32[1]), .nBlok = B, .nWord = 36, .eCdec = C::Word, .bNoPut = true},
    {.pMmbr = REG_ELEM(Word32[2]), .nBlok = B, .nWord = 37, .eCdec = C::Word, .bNoPut = true},
    {.pMmbr = &Rec::Word41, .nBlok = B, .nWord = 41, .eCdec = C::WordU, .bNoPut = true},
};
} // namespace PrvgInstMap

namespace PrvgStatMap {
using Rec = PrvgStatRec;
using C = RegCdec;
// Seven input registers from 62400, so the attempted-run count at word 2 is register 62402.
constexpr int8_t B = PrvgBlokStat;
// Word 1 has no row. The choice between Word and WordU matters from 0x8000 up: 0xFFFF is -1 as a
// signed word and 65535 as an unsigned one.
const RegFld<Rec> aFld[] = {
    {.pMmbr = &Rec::Flag, .nBlok = B, .nWord = 0, .eCdec = C::WordU},
    {.pMmbr = &Rec::RunsAtmp, .nBlok = B, .nWord = 2, .eCdec = C::WordU},
    {.pMmbr = &Rec::RunsDone, .nBlok = B, .nWord = 3, .eCdec = C::Word},
    {.pMmbr = &Rec::RunsSlct, .nBlok = B, .nWord = 4, .eCdec = C::Word},
    {.pMmbr = &Rec::Word5, .nBlok = B, .nWord = 5, .eCdec = C::WordU},
    {.pMmbr = &Rec::Word6, .nBlok = B, .nWord = 6, .eCdec = C::WordU},
};
} // namespace PrvgStatMap

namespace PrvgMsupMap {
using Rec = PrvgMsupRec;
using C = RegCdec;
using R = RegRule;
// One table serves two meters: the line meter's setup starts at 62410 and the other's PrvgMsupStrd
// = 60 registers later, at 62470. The second ends at 62529, right before the acceptance block, so
// the setup can't grow without moving that block.
constexpr int8_t B = PrvgBlokMsup;
// The last rows leave no slack: ten characters from word 25 fill words 25 to 29, and the
// identification rule takes 30 to 59, the end of the block. Words 11 and 24 have no row.
const RegFld<Rec> aFld[] = {
    // Meter number in the low byte, stream number in the high byte.
    {.nBlok = B, .nWord = 0, .eCdec = C::Rule, .eRule = R::PrvgMetr, .nSize = 1},
    {.pMmbr = &Rec::Opts, .nBlok = B, .nWord = 1, .eCdec = C::WordU},
    // The classification first: the units follow its device.
    {.nBlok = B, .nWord = 2, .eCdec = C::Rule, .eRule = R::MetrClss, .nSize = 2},
    {.nBlok = B, .nWord = 4, .eCdec = C::Rule, .eRule = R::UnitPrvg, .nSize = 7},
    {.pMmbr = &Rec::Tag, .nBlok = B, .nWord = 12, .eCdec = C::TextTrim, .nChar = 16},
    {.pMmbr = &Rec::Flot20, .nBlok = B, .nWord = 20, .eCdec = C::Flot},
    {.pMmbr = &Rec::Flot22, .nBlok = B, .nWord = 22, .eCdec = C::Flot},
    {.pMmbr = &Rec::Text25, .nBlok = B, .nWord = 25, .eCdec = C::TextTrim, .nChar = 10},
    {.nBlok = B, .nWord = 30, .eCdec = C::Rule, .eRule = R::Dvid, .nSize = 30},
};
} // namespace PrvgMsupMap

namespace PrvgAcptMap {
using Rec = PrvgAcptRec;
using C = RegCdec;
using R = RegRule;
// 46 registers from 62530 to 62575; the prover configuration follows directly at 62576.
constexpr int8_t B = PrvgBlokAcpt;
// The rows cover the block without a gap, so lengthening one field would overlap the next: 32
// characters fill words 2 to 17, ten more fill 18 to 22, and the report number is word 23. The
// three date-time rows share a rule and differ by nIndx, which tells it which of the dates to
// handle. The accumulator row relies on a different record, so the line meter's setup must be
// known before these words can be decoded correctly.
const RegFld<Rec> aFld[] = {
    {.pMmbr = &Rec::Opts, .nBlok = B, .nWord = 0, .eCdec = C::WordU},
    {.pMmbr = &Rec::CrvePoin, .nBlok = B, .nWord = 1, .eCdec = C::Word},
    {.pMmbr = &Rec::Oprt, .nBlok = B, .nWord = 2, .eCdec = C::TextTrim, .nChar = 32},
    {.pMmbr = &Rec::Prod, .nBlok = B, .nWord = 18, .eCdec = C::TextTrim, .nChar = 10},
    {.pMmbr = &Rec::RprtNmbr, .nBlok = B, .nWord = 23, .eCdec = C::WordU},
    // Packed date-times, blank when 0: the two of the prove, then the acceptance's.
    {.nBlok = B, .nWord = 24, .eCdec = C::Rule, .eRule = R::Dttm, .nIndx = 0, .nSize = 2},
    {.nBlok = B, .nWord = 26, .eCdec = C::Rule, .eRule = R::Dttm, .nIndx = 1, .nSize = 2},
    {.nBlok = B, .nWord = 28, .eCdec = C::Rule, .eRule = R::Dttm, .nIndx = 2, .nSize = 2},
    // Six accumulators, split-double by the line meter's setup options.
    {.nBlok = B, .nWord = 30, .eCdec = C::Rule, .eRule = R::Acum, .nSize = 12},
    {.pMmbr = REG_ELEM(FctrAppl[0]), .nBlok = B, .nWord = 42, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(FctrAppl[1]), .nBlok = B, .nWord = 43, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(FctrAppl[2]), .nBlok = B, .nWord = 44, .eCdec = C::Word},
    {.pMmbr = REG_ELEM(FctrAppl[3]), .nBlok = B, .nWord = 45, .eCdec = C::Word},
};
} // namespace PrvgAcptMap

namespace PrvgPcfgMap {
using Rec = PrvgPcfgRec;
using C = RegCdec;
using R = RegRule;
// 80 registers from 62576, so a two-word float can start no later than word 78.
constexpr int8_t B = PrvgBlokPcfg;
// Vlmt[k] stands at word 32 + 2 * k: element 0 at 32, element 22 at 76 and 77. A further element
// would use the block's last two words, 78 and 79, and another after that would run into the
// global calculations at 62656. Words 2, 11, 30 and 31 have no row.
const RegFld<Rec> aFld[] = {
    {.nBlok = B, .nWord = 0, .eCdec = C::Rule, .eRule = R::PrvrClss, .nSize = 2},
    {.pMmbr = &Rec::Opts, .nBlok = B, .nWord = 3, .eCdec = C::WordU},
    {.pMmbr = &Rec::RunsTotl, .nBlok = B, .nWord = 4, .eCdec = C::Word},
    {.pMmbr = &Rec::RunsSlct, .nBlok = B, .nWord = 5, .eCdec = C::Word},
    {.pMmbr = &Rec::RunsMaxm, .nBlok = B, .nWord = 6, .eCdec = C::WordU},
    {.pMmbr = &Rec::Pass, .nBlok = B, .nWord = 7, .eCdec = C::Word},
    {.pMmbr = &Rec::MinPuls, .nBlok = B, .nWord = 8, .eCdec = C::WordU},
    {.pMmbr = &Rec::MaxTime, .nBlok = B, .nWord = 9, .eCdec = C::WordU},
    {.nBlok = B, .nWord = 10, .eCdec = C::Rule, .eRule = R::Vszu, .nSize = 1},
    {.pMmbr = &Rec::Flot12, .nBlok = B, .nWord = 12, .eCdec = C::Flot},
    {.pMmbr = &Rec::Flot14, .nBlok = B, .nWord = 14, .eCdec = C::Flot},
    {.pMmbr = &Rec::IntpRato, .nBlok = B, .nWord = 16, .eCdec = C::Flot},
    {.pMmbr = &Rec::TubeCoef, .nBlok = B, .nWord = 18, .eCdec = C::Flot},
    {.pMmbr = &Rec::SbarCoef, .nBlok = B, .nWord = 20, .eCdec = C::Flot},
    {.pMmbr = &Rec::BaseVlum, .nBlok = B, .nWord = 22, .eCdec = C::Flot},
    {.pMmbr = &Rec::InsdDiam, .nBlok = B, .nWord = 24, .eCdec = C::Flot},
    {.pMmbr = &Rec::WallThck, .nBlok = B, .nWord = 26, .eCdec = C::Flot},
    {.pMmbr = &Rec::ElstModl, .nBlok = B, .nWord = 28, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[0]), .nBlok = B, .nWord = 32, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[1]), .nBlok = B, .nWord = 34, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[2]), .nBlok = B, .nWord = 36, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[3]), .nBlok = B, .nWord = 38, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[4]), .nBlok = B, .nWord = 40, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[5]), .nBlok = B, .nWord = 42, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[6]), .nBlok = B, .nWord = 44, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[7]), .nBlok = B, .nWord = 46, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[8]), .nBlok = B, .nWord = 48, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[9]), .nBlok = B, .nWord = 50, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[10]), .nBlok = B, .nWord = 52, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[11]), .nBlok = B, .nWord = 54, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[12]), .nBlok = B, .nWord = 56, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[13]), .nBlok = B, .nWord = 58, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[14]), .nBlok = B, .nWord = 60, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[15]), .nBlok = B, .nWord = 62, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[16]), .nBlok = B, .nWord = 64, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[17]), .nBlok = B, .nWord = 66, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[18]), .nBlok = B, .nWord = 68, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[19]), .nBlok = B, .nWord = 70, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[20]), .nBlok = B, .nWord = 72, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[21]), .nBlok = B, .nWord = 74, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Vlmt[22]), .nBlok = B, .nWord = 76, .eCdec = C::Flot},
};
} // namespace PrvgPcfgMap

namespace PrvgGlblMap {
using Rec = PrvgGlblRec;
using C = RegCdec;
// Ten registers from 62656, directly before run 0's calculations at 62666.
constexpr int8_t B = PrvgBlokGlbl;
// Five two-word values fill the block exactly, hence the even offsets. A row at an odd word would
// join halves of two different values.
const RegFld<Rec> aFld[] = {
    {.pMmbr = &Rec::Long0, .nBlok = B, .nWord = 0, .eCdec = C::Long},
    {.pMmbr = &Rec::Long2, .nBlok = B, .nWord = 2, .eCdec = C::Long},
    {.pMmbr = &Rec::MfChng, .nBlok = B, .nWord = 4, .eCdec = C::Flot},
    {.pMmbr = &Rec::MfChngFrac, .nBlok = B, .nWord = 6, .eCdec = C::Flot},
    {.pMmbr = &Rec::Rptb, .nBlok = B, .nWord = 8, .eCdec = C::Flot},
};
} // namespace PrvgGlblMap

namespace PrvgRunMap {
using Rec = PrvgRunRec;
using C = RegCdec;
using R = RegRule;
// A run's record is filled from two blocks, so here the block differs by row. Their 62 and 54
// words lie end to end and add up to PrvgRunStrd = 116.
constexpr int8_t BC = PrvgBlokCalc, BR = PrvgBlokRdng;
// The offset of Calc[i] is not one formula, because each factor rule stands for four values but
// covers only four words, the room of two floats. It is 2 + 2 * i up to Calc[3], 2 * i - 2 from
// Calc[8] to Calc[24], and 2 * i - 6 from Calc[29]: 8, then 14 to 46, then 52. Rdng[k] is regular,
// at 4 + 2 * k. The pulses take 22 words from 32 and end with the block at word 53, so a larger
// PrvgPassMax would run past it.
const RegFld<Rec> aFld[] = {
    {.pMmbr = &Rec::CalcAlrm, .nBlok = BC, .nWord = 0, .eCdec = C::Long},
    // Values 1..34 but 5 to 8 and 26 to 29.
    {.pMmbr = REG_ELEM(Calc[0]), .nBlok = BC, .nWord = 2, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[1]), .nBlok = BC, .nWord = 4, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[2]), .nBlok = BC, .nWord = 6, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[3]), .nBlok = BC, .nWord = 8, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[8]), .nBlok = BC, .nWord = 14, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[9]), .nBlok = BC, .nWord = 16, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[10]), .nBlok = BC, .nWord = 18, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[11]), .nBlok = BC, .nWord = 20, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[12]), .nBlok = BC, .nWord = 22, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[13]), .nBlok = BC, .nWord = 24, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[14]), .nBlok = BC, .nWord = 26, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[15]), .nBlok = BC, .nWord = 28, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[16]), .nBlok = BC, .nWord = 30, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[17]), .nBlok = BC, .nWord = 32, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[18]), .nBlok = BC, .nWord = 34, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[19]), .nBlok = BC, .nWord = 36, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[20]), .nBlok = BC, .nWord = 38, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[21]), .nBlok = BC, .nWord = 40, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[22]), .nBlok = BC, .nWord = 42, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[23]), .nBlok = BC, .nWord = 44, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[24]), .nBlok = BC, .nWord = 46, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[29]), .nBlok = BC, .nWord = 52, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[30]), .nBlok = BC, .nWord = 54, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[31]), .nBlok = BC, .nWord = 56, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[32]), .nBlok = BC, .nWord = 58, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Calc[33]), .nBlok = BC, .nWord = 60, .eCdec = C::Flot},
    // Values 5 and 6 (the master meter's interpolated and static factors), then as 7 and 8 its
    // K-factor and meter factor in the order its setup's factor bit gives; 26 to 29 the same for
    // the line meter.
    {.nBlok = BC, .nWord = 10, .eCdec = C::Rule, .eRule = R::PrvgFctr, .nIndx = PrvgCalcMmtrKfac, .nSize = 4},
    {.nBlok = BC, .nWord = 48, .eCdec = C::Rule, .eRule = R::PrvgFctr, .nIndx = PrvgCalcMetrKfac, .nSize = 4},

    {.pMmbr = &Rec::Smpl, .nBlok = BR, .nWord = 0, .eCdec = C::Word},
    {.pMmbr = &Rec::PinpAlrm, .nBlok = BR, .nWord = 1, .eCdec = C::WordU},
    {.pMmbr = &Rec::RdngAlrm, .nBlok = BR, .nWord = 2, .eCdec = C::Long},
    {.pMmbr = REG_ELEM(Rdng[0]), .nBlok = BR, .nWord = 4, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[1]), .nBlok = BR, .nWord = 6, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[2]), .nBlok = BR, .nWord = 8, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[3]), .nBlok = BR, .nWord = 10, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[4]), .nBlok = BR, .nWord = 12, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[5]), .nBlok = BR, .nWord = 14, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[6]), .nBlok = BR, .nWord = 16, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[7]), .nBlok = BR, .nWord = 18, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[8]), .nBlok = BR, .nWord = 20, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[9]), .nBlok = BR, .nWord = 22, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[10]), .nBlok = BR, .nWord = 24, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[11]), .nBlok = BR, .nWord = 26, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[12]), .nBlok = BR, .nWord = 28, .eCdec = C::Flot},
    {.pMmbr = REG_ELEM(Rdng[13]), .nBlok = BR, .nWord = 30, .eCdec = C::Flot},
    // Eleven pulse values, as many as the prove's passes.
    {.nBlok = BR, .nWord = 32, .eCdec = C::Rule, .eRule = R::PrvgPuls, .nSize = 2 * (PrvgPassMax + 1)},
};
} // namespace PrvgRunMap

// The table has static storage, so the result stays usable after the call.
RegTabl<PrvgInstRec> PrvgInstFlds() { return PrvgInstMap::aFld; }
RegTabl<PrvgStatRec> PrvgStatFlds() { return PrvgStatMap::aFld; }
// The offsets are those of the line meter; for the second setup the caller shifts the address by
// PrvgMsupStrd, not the rows.
RegTabl<PrvgMsupRec> PrvgMsupFlds() { return PrvgMsupMap::aFld; }
RegTabl<PrvgAcptRec> PrvgAcptFlds() { return PrvgAcptMap::aFld; }
// This is the configuration reported with a prove, in input registers; the prover's own settings
// are in the blocks of PrvrFlds, from 65000.
RegTabl<PrvgPcfgRec> PrvgPcfgFlds() { return PrvgPcfgMap::aFld; }
RegTabl<PrvgGlblRec> PrvgGlblFlds() { return PrvgGlblMap::aFld; }
// For run r the caller adds PrvgRunStrd * r to both block addresses. Run 2 has its calculations at
// 62666 + 232 = 62898 and its readings at 62728 + 232 = 62960.
RegTabl<PrvgRunRec> PrvgRunFlds() { return PrvgRunMap::aFld; }
