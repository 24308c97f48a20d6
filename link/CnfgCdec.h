#pragma once
// Codecs between the project's sub-records and a register image (a transaction's data words come
// as one through MbusImag). None starts a transaction or reports a failure: the caller has run the
// read, or runs the write after. n is the first word; 32-bit values take two words, high half
// first.
#include "model/OnlnData.h"
#include "model/PjctData.h"
#include "regmap/RegWord.h"

#include <cstdint>

struct PrvrClas;

// Device identification: 30 words (kind 10, maker 20, model 10, serial 10, size or material 10
// characters). Reading trims blanks at both ends.
void DvidGet(DvidBlok &dvid, RegWordsC w, int n);
void DvidPut(const DvidBlok &dvid, RegWords w, int n);

// Meter classification word and product group, then the derived fields.
void MetrClasGet(MetrClss &clss, RegWordsC w, int n);
void MetrClasPut(const MetrClss &clss, RegWords w, int n);

// Prover classification: two words of two bytes each.
struct PrvrClas {
    int16_t Type = 0;
    int16_t MstrMetr = 0;
    int16_t UnitSyst = 0;
    int16_t DnsUnit = 0;
};
void PrvrClasGet(PrvrClas &clas, RegWordsC w, int n);
// The same into a record's Type, MstrMetr, UnitSyst and DnsUnit (the project's prover and the
// configuration a prove ran with).
template <class P> void PrvrClssGet(P &p, RegWordsC w, int n)
{
    PrvrClas k;
    PrvrClasGet(k, w, n);
    p.Type = k.Type;
    p.MstrMetr = k.MstrMetr;
    p.UnitSyst = k.UnitSyst;
    p.DnsUnit = k.DnsUnit;
}
// The prover volume's unit: the low byte of the word, its text from the module type.
QString PrvrVszuText(int16_t nUnit);
template <class P> void PrvrVszuGet(P &p, RegWordsC w, int n)
{
    p.SizeUnit = int16_t(RegWordGetU(w, n) & 0xFF);
    p.SizeText = PrvrVszuText(p.SizeUnit);
}

// Process-input scaling: three floats, then the raw format in the low byte of word n+6. A 4-20 mA
// input travels as the platform's own code. Get answers the format.
int16_t PvinScalGet(IsclRec &rec, RegWordsC w, int n);
void PvinScalPut(const IsclRec &rec, RegWords w, int n);
// The raw-format word's value as the project holds it, and the word for a project format.
int16_t PvinFmatDcod(int32_t nWord);
int32_t PvinFmatCode(int16_t nFmat);

// Units. The packed word holds the K-factor unit in bits 0-7 and, from module firmware 2.01, the
// primary quantity (bits 8-11) and its rate period (bits 12-15); nDevc stands in for them before.
void UnitPakdGet(UnitCnfg &unit, int16_t nDevc, int16_t nWord);
int16_t UnitPakdPut(const UnitCnfg &unit);
// Configuration layout: packed word, then codes 1..9 one a word; unit texts refreshed for type t.
void UnitCnfgGet(UnitCnfg &unit, int16_t t, int16_t nDevc, RegWordsC w, int n);
void UnitCnfgPut(const UnitCnfg &unit, RegWords w, int n);
// Proving layout: packed word, then codes 1..9 packed two to a word where they fit in a byte.
void UnitCnfgGetPrvg(UnitCnfg &unit, int16_t t, int16_t nDevc, RegWordsC w, int n);

// The 24 analysis components of a mask.
int32_t CmptMask(int32_t nMask);
// A slot's analysis: each selected component's fraction as a word (fraction x 10000) or, at high
// precision, a float; a packing module leaves out the components not selected, others hold 0.
bool AnlzHigh(const AnlzPakd &pak);
void AnlzGet(AnlzPakd &pak, RegWordsC w, bool bPckd);
void AnlzPut(const AnlzPakd &pak, RegWords w, bool bPckd);

// A reference to a register of the meter block, on its word: its offset, or -1 for none.
int16_t DictRefDcod(uint16_t nWord, const std::array<int16_t, 4> &SlotPrcs);
uint16_t DictRefCode(int16_t nOfst, const std::array<int16_t, 4> &SlotPrcs);

// Five linearization points of four words: factor, then flow rate.
void CrvgPairGet(CrvgCnfg &crvg, RegWordsC w, int n);
void CrvgPairPut(const CrvgCnfg &crvg, RegWords w, int n);

// One accumulator held on line: a 32-bit totalizer and its float residue.
// Split-double decoding follows control option bit 8 of meter m's module image.
void AcumPairGet(int16_t m, AcumPair &pair, RegWordsC w, int n);

// A module port: four words of an image.
void PortCnfgGet(PortCnfg &port, RegWordsC w, int n);
void PortCnfgPut(const PortCnfg &port, RegWords w, int n);
