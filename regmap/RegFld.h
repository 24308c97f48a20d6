#pragma once
// A register group declared once as a table of fields. A row names the record member, the block
// and the word offset from the block's start, the codec, the project-file keyword and the limits
// the file's reader checks, and the firmware and module type that have the field. Upload decodes,
// Download encodes and the project file reads and writes through the same rows.
//
// A field whose words or text need more than a codec (a packed word, an array, a value derived
// for the module) names its rule: the codec Rule sends the transfers to it, the check Rule the
// file's reader and writer; each keeps the rule as one routine and finds it by the name. Rows of one keyword follow each other in token order; the
// table's order is the file's.
#include "model/XferText.h"
#include "regmap/RegWord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>

enum class RegCdec : uint8_t {
    None,     // not in the module's block
    Word,     // signed word
    WordU,    // unsigned word
    WordClmp, // unsigned word; a value outside 0..65535 is written as the nearer end
    Long,
    Flot,
    Text,     // nChar characters; read back without control characters and outer blanks
    TextTrim, // nChar characters; read back without outer white space
    Rule,     // nSize words, by the group's rule
};

enum class RegChek : uint8_t {
    None,   // the file does not hold it, or its rule reads it
    Rang,   // Lo..Hi
    RangNz, // Lo..Hi, or 0
    Any,    // any number
    Pstv,   // above 0, else Hi as the default
    Nneg,   // 0 or more
    Bits,   // the bits of the mask Hi; the whole value
    Text,   // at most nChar characters; the whole value
    Whole,  // Lo..Hi; the whole value is the token
    Rule,   // by the section's rule
};

// The special rules; each lives as one routine with the code that applies it.
enum class RegRule : uint8_t {
    None,
    Port,      // a module port: four packed words; file: the port's keyword list (nIndx 0..2)
    PlcA,      // PLC table addresses: offsets in the block, 4xxxxx addresses in the project
    SiteDate,  // the project's last-change time (file only)
    SiteOpts,  // site options: the module type's mask; the barometric unit follows them
    MetrClss,  // the classification word and product group, and what they decide
    Dvid,      // device identification texts
    Iscl,      // a process input's scaling (nIndx: the input)
    Cmpt,      // the analysis components: 24 bits of a long
    Zpsa,      // the slot assignment: packed from 2.06, per stream in the file
    Unit,      // units: the packed K-factor word and nine codes; four lines of the file
    Dmtr,      // densitometer: its parameters are on the file's line only for a type
    Rkiv,      // an archive file's options and layout (nIndx: the file)
    Bprt,      // backplane-return registers (nIndx 0 analysis, 1 process values)
    StrmAnlz,  // a stream's analysis, in its own section before 2.06
    SlotAnlz,  // an analysis slot's selected components, one line (nIndx 1 fractions, 0 scaled by 10000)
    WtrDens,   // the water density: read from 2.03, written as the product group needs it
    Crvg,      // the linearization curve: five pairs of floats
    Acum,      // accumulators, split-double by the meter's control options
    PrvrClss,  // the prover's type, master meter, unit system and density unit: two packed words
    Vszu,      // the prover volume's unit: the low byte, its text from the module type
    Vlmt,      // variation limits: a line for each that differs from its default
    ActvStrm,  // the active stream (low byte + 1) and the streams in use (high byte)
    RkivType,  // an archive file's record type: the low byte read, the whole word written
    RkivItem,  // an archive file's items: a flag word and a meter-block offset each
    RmapFlag,  // a remap group's flag word: input register and write enable, four bits an address
    RmapLine,  // the remap table's file lines: one an address in use, through RmapGet and RmapSet
    PrvgStag,  // the prove's staging word: its phase and the ready and sealed bits of each leg
    PrvgMetr,  // a prove setup's meter (low byte) and stream (high byte)
    UnitPrvg,  // units in the proving layout: codes packed two to a word where a byte holds them
    Dttm,      // a packed date-time and its text, blank for 0 (nIndx: which)
    PrvgFctr,  // a run's K-factor and meter factor, in the order of the setup's factor bit
    PrvgPuls,  // a run's pulse values, as many as the prove's passes
};

// The firmware and module type a transfer or a file works for; the block a transfer works on and
// the block's word that the image's word 0 holds (a write may start inside a block); the meter that
// owns a stream or an analysis, for the limits that follow the meter's units.
struct MetrCnfgRec;
struct RegCtx {
    uint32_t nFirm = 0;
    bool bPlc = false;
    int8_t nBlok = 0;
    int16_t nFrom = 0;
    const MetrCnfgRec *pMetr = nullptr;
};

// The record's member: a member pointer, or for an element of an array or a nested record an
// accessor, written REG_ELEM(Anlz[1].MolFlot[3]) where the table's record type is Rec.
template <class Rec>
using RegMmbr = std::variant<std::monostate, int16_t Rec::*, int32_t Rec::*, uint32_t Rec::*, float Rec::*,
                             QString Rec::*, int16_t &(*)(Rec &), int32_t &(*)(Rec &), uint32_t &(*)(Rec &),
                             float &(*)(Rec &), QString &(*)(Rec &)>;
#define REG_ELEM(m) (+[](Rec &r) -> auto & { return r.m; })

template <class Rec, class T> T &RegRef(T Rec::*p, Rec &r) { return r.*p; }
template <class Rec, class T> T &RegRef(T &(*p)(Rec &), Rec &r) { return p(r); }
template <class Rec, class T> const T &RegRef(T Rec::*p, const Rec &r) { return r.*p; }
template <class Rec, class T> const T &RegRef(T &(*p)(Rec &), const Rec &r) { return p(const_cast<Rec &>(r)); }

// What a field is to the user, for the windows and the printed page. A window's note reads
// "A number between <Lo> and <Hi>[ <Unit>][, rounded to the nearest <1/Step> <Unit>]; default is
// <Dflt>." (the tail on a line of its own); its entry check takes the row's limits as floats (0
// besides them where the row's check is RangNz) and refuses with "Value must lie between <Lo> and
// <Hi>[ <Unit>].". A row without words leaves its check to the window.
//
// Words that follow the meter's units or kind come from pText, given the meter (RegCtx::pMetr):
// it starts from the fixed words and changes what follows. Where the box's entry limits differ
// from the file's (a wider file check, a value shown scaled), it names the entry's own.
struct RegText {
    QString sLo{}, sHi{}, sUnit{}, sDflt{}, sCapt{}, sLabl{};
    QString sNote{}, sRfse{};                   // whole texts where the words above do not make them
    std::optional<double> nEntrLo{}, nEntrHi{}; // as the box shows the value
    float nStep = 0.0f;                         // the entry rounds to 1 / nStep, after asking
};

struct RegShow {
    const char *pLo = nullptr;    // the limits as the user reads them: "0", "1.0e+6"
    const char *pHi = nullptr;
    const char *pUnit = nullptr;  // "cp"
    const char *pDflt = nullptr;  // the default as the note words it
    const char *pTail = nullptr;  // a line the note adds
    const char *pCapt = nullptr;  // the caption beside the window's box; nullptr: the label
    const char *pLabl = nullptr;  // the label on the printed page
    void (*pText)(RegText &, const RegCtx &) = nullptr;
    float nScal = 1.0f;           // the box shows the value times this (millionths: 1000000)
};

// The words of a row for the meter x.pMetr, and the texts made of them.
RegText RegShowText(const RegShow &s, const RegCtx &x = {});
QString RegShowNote(const RegShow &s, const RegCtx &x = {}, bool bZero = false);
QString RegShowRfse(const RegShow &s, const RegCtx &x = {}, bool bZero = false);
QString RegShowCapt(const RegShow &s, const RegCtx &x = {});
QString RegShowLabl(const RegShow &s, const RegCtx &x = {});

template <class Rec> struct RegFld {
    RegMmbr<Rec> pMmbr{};
    int8_t nBlok = 0;             // the group's block (groups of several blocks number them)
    int16_t nWord = -1;           // offset from the block's start
    RegCdec eCdec = RegCdec::None;
    const char *pKywd = nullptr;  // with its '='; nullptr: not in the file
    RegChek eChek = RegChek::None;
    double nLo = 0.0;
    double nHi = 0.0;
    int16_t nChar = 0;            // characters of a text
    uint16_t nFirm = 0;           // present from this firmware on
    bool bPlc = false;            // present only on module types with a PLC interface
    bool bNeed = false;           // the file's line must carry this token once it is there
    bool bNoPut = false;          // read from the module, never written to it
    bool bTght = false;           // the file's line has no blank after its equals sign
    RegRule eRule = RegRule::None;
    int16_t nIndx = 0;            // the element the rule works on
    int16_t nSize = 0;            // words of a rule's field
    double (*pLo)(const Rec &, const RegCtx &) = nullptr; // a limit that follows the units
    double (*pHi)(const Rec &, const RegCtx &) = nullptr;
    bool (*pWhen)(const Rec &) = nullptr; // the file holds the field only where the record says so
    // The value a new record takes, or the default that follows the units; neither: the record's
    // initial value, or the routine that makes the record's default sets it.
    std::optional<double> nDflt{};
    double (*pDflt)(const Rec &, const RegCtx &) = nullptr;
    RegShow Show{};

    double Lo(const Rec &r, const RegCtx &x) const { return pLo ? pLo(r, x) : nLo; }
    double Hi(const Rec &r, const RegCtx &x) const { return pHi ? pHi(r, x) : nHi; }
    bool Has(uint32_t nFirmCurr, bool bPlcCurr) const { return nFirmCurr >= nFirm && (!bPlc || bPlcCurr); }
    int16_t Size() const
    {
        switch (eCdec) {
        case RegCdec::None: return 0;
        case RegCdec::Long:
        case RegCdec::Flot: return 2;
        case RegCdec::Text:
        case RegCdec::TextTrim: return int16_t((nChar + 1) / 2);
        case RegCdec::Rule: return nSize;
        default: return 1;
        }
    }
};

template <class Rec> using RegTabl = std::span<const RegFld<Rec>>;

// The limits a window's entry takes, as its box shows the value: the row's, or the entry's own.
template <class Rec> std::pair<double, double> RegEntr(const RegFld<Rec> &f, const Rec &r, const RegCtx &x)
{
    const RegText t = RegShowText(f.Show, x);
    return {t.nEntrLo.value_or(f.Lo(r, x)), t.nEntrHi.value_or(f.Hi(r, x))};
}

// The row whose member is the object v of the record r (an element of an array too); nullptr
// when no row has it.
template <class Rec, class T> const RegFld<Rec> *RegRowOf(RegTabl<Rec> t, const Rec &r, const T &v)
{
    for (const RegFld<Rec> &f : t) {
        bool bHit = false;
        std::visit([&](auto p) {
            if constexpr (!std::is_same_v<decltype(p), std::monostate>)
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(RegRef(p, r))>, T>)
                    bHit = &RegRef(p, r) == &v;
        }, f.pMmbr);
        if (bHit)
            return &f;
    }
    return nullptr;
}

// The row of a member; nullptr when no row has it.
template <class Rec, class T> const RegFld<Rec> *RegRowOf(RegTabl<Rec> t, T Rec::*p)
{
    for (const RegFld<Rec> &f : t)
        if (const auto *q = std::get_if<T Rec::*>(&f.pMmbr); q && *q == p)
            return &f;
    return nullptr;
}

// Every member whose row names a default takes it.
template <class Rec> void RegDfltSet(RegTabl<Rec> t, Rec &r, const RegCtx &x)
{
    for (const RegFld<Rec> &f : t) {
        if (!f.nDflt && !f.pDflt)
            continue;
        const double d = f.pDflt ? f.pDflt(r, x) : *f.nDflt;
        std::visit([&](auto p) {
            if constexpr (!std::is_same_v<decltype(p), std::monostate>) {
                auto &v = RegRef(p, r);
                using T = std::remove_reference_t<decltype(v)>;
                if constexpr (!std::is_same_v<T, QString>)
                    v = T(d);
            }
        }, f.pMmbr);
    }
}

// The word offset of a member's row; -1 when no row has it.
template <class Rec, class T> int16_t RegWordOf(RegTabl<Rec> t, T Rec::*p)
{
    const RegFld<Rec> *f = RegRowOf(t, p);
    return f ? f->nWord : -1;
}

// The image index of a row's first word, or -1 when the row is absent or outside the image.
template <class Rec> int RegIndx(const RegFld<Rec> &f, const RegCtx &x, size_t nImag)
{
    if (f.eCdec == RegCdec::None || f.nBlok != x.nBlok || !f.Has(x.nFirm, x.bPlc))
        return -1;
    const int i = f.nWord - x.nFrom;
    return i >= 0 && size_t(i + f.Size()) <= nImag ? i : -1;
}

// Every row present in the image into the record; rule rows go to fRule(row, record, image, index).
template <class Rec, class RuleFn> void RegDcod(RegTabl<Rec> t, Rec &r, RegWordsC w, const RegCtx &x, RuleFn fRule)
{
    for (const RegFld<Rec> &f : t) {
        const int i = RegIndx(f, x, w.size());
        if (i < 0)
            continue;
        if (f.eCdec == RegCdec::Rule) {
            fRule(f, r, w, i);
            continue;
        }
        std::visit([&](auto p) {
            if constexpr (!std::is_same_v<decltype(p), std::monostate>) {
                auto &v = RegRef(p, r);
                using T = std::remove_reference_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int16_t>)
                    v = f.eCdec == RegCdec::Word ? RegWordGet(w, i) : int16_t(RegWordGetU(w, i));
                else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>)
                    v = T(f.eCdec == RegCdec::Long ? RegLongGet(w, i)
                          : f.eCdec == RegCdec::Word ? int32_t(RegWordGet(w, i)) : RegWordGetU(w, i));
                else if constexpr (std::is_same_v<T, float>)
                    v = RegFlotGet(w, i);
                else if (f.eCdec == RegCdec::TextTrim)
                    v = RegStrgGet(w, i, f.nChar).trimmed();
                else
                    v = XferText(RegStrgGet(w, i, f.nChar));
            }
        }, f.pMmbr);
    }
}

template <class Rec, class RuleFn> void RegEncd(RegTabl<Rec> t, const Rec &r, RegWords w, const RegCtx &x, RuleFn fRule)
{
    for (const RegFld<Rec> &f : t) {
        const int i = f.bNoPut ? -1 : RegIndx(f, x, w.size());
        if (i < 0)
            continue;
        if (f.eCdec == RegCdec::Rule) {
            fRule(f, r, w, i);
            continue;
        }
        std::visit([&](auto p) {
            if constexpr (std::is_same_v<decltype(p), std::monostate>)
                return;
            else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(RegRef(p, r))>, QString>) {
                RegStrgPut(w, i, RegRef(p, r), f.nChar);
            } else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(RegRef(p, r))>, float>) {
                RegFlotPut(w, i, RegRef(p, r));
            } else {
                const int32_t n = int32_t(RegRef(p, r));
                if (f.eCdec == RegCdec::Long)
                    RegLongPut(w, i, n);
                else if (f.eCdec == RegCdec::Flot)
                    RegFlotPut(w, i, float(n));
                else
                    RegWordPut(w, i, f.eCdec == RegCdec::WordClmp ? (n < 0 ? 0 : n > 65535 ? 65535 : n) : n);
            }
        }, f.pMmbr);
    }
}
