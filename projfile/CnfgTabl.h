#pragma once
// The configuration script's lines of a register group, read and written through the group's
// table (RegFld.h). A rule row is read and written by the section's own routine (fRule).
#include "projfile/CnfgRead.h"
#include "projfile/CnfgText.h"
#include "regmap/RegFld.h"

#include <QStringList>
#include <cstring>

// A row the file holds for this firmware, module type and record.
template <class Rec> bool TablHas(const RegFld<Rec> &f, const Rec &c, const RegCtx &x)
{
    return f.pKywd && f.Has(x.nFirm, x.bPlc) && (!f.pWhen || f.pWhen(c));
}

// A line with at least one row the file holds.
template <class Rec> bool TablLineHas(RegTabl<Rec> t, size_t i, size_t j, const Rec &c, const RegCtx &x)
{
    for (size_t k = i; k < j; ++k)
        if (TablHas(t[k], c, x))
            return true;
    return false;
}

// The end of the rows that share row i's keyword.
template <class Rec> size_t TablLineEnd(RegTabl<Rec> t, size_t i)
{
    size_t j = i + 1;
    while (t[i].pKywd && j < t.size() && t[j].pKywd && std::strcmp(t[j].pKywd, t[i].pKywd) == 0)
        ++j;
    return j;
}

// One row from its token (sTok) or, for the kinds that take it whole, the line's value (sValu).
template <class Rec>
void TablFldRead(CnfgRdr &rdr, bool &v, Rec &c, const RegFld<Rec> &f, const RegCtx &x, const QString &sTok,
                 const QString &sValu)
{
    const double nLo = f.Lo(c, x), nHi = f.Hi(c, x);
    std::visit([&](auto p) {
        if constexpr (!std::is_same_v<decltype(p), std::monostate>) {
            auto &n = RegRef(p, c);
            using T = std::remove_reference_t<decltype(n)>;
            if constexpr (std::is_same_v<T, int16_t>) {
                if (f.eChek == RegChek::Whole) {
                    rdr.ToknSet(sValu);
                    rdr.ReadShrt(v, n, int16_t(nLo), int16_t(nHi), sValu);
                } else {
                    rdr.ReadShrt(v, n, int16_t(nLo), int16_t(nHi), sTok);
                }
            } else if constexpr (std::is_same_v<T, int32_t>) {
                if (f.eChek == RegChek::Bits)
                    rdr.ReadBits(v, n, int32_t(nHi), sValu);
                else if (f.eChek == RegChek::RangNz)
                    rdr.ReadLongNz(v, n, int32_t(nLo), int32_t(nHi), sTok);
                else
                    rdr.ReadLong(v, n, int32_t(nLo), int32_t(nHi), sTok);
            } else if constexpr (std::is_same_v<T, float>) {
                switch (f.eChek) {
                case RegChek::RangNz: rdr.ReadFlotNz(v, n, float(nLo), float(nHi), sTok); break;
                case RegChek::Any: rdr.ReadFlotAny(v, n, sTok); break;
                case RegChek::Pstv: rdr.ReadFlotPstv(v, n, float(nHi), sTok); break;
                case RegChek::Nneg: rdr.ReadFlotNneg(v, n, sTok); break;
                default: rdr.ReadFlot(v, n, float(nLo), float(nHi), sTok); break;
                }
            } else if constexpr (std::is_same_v<T, QString>) {
                rdr.ReadText(v, n, f.nChar, sValu);
            }
        }
    }, f.pMmbr);
}

// fRule(row, valid flag, record) reads a rule row's line itself.
template <class Rec, class RuleFn>
void TablRead(CnfgRdr &rdr, bool &v, Rec &c, RegTabl<Rec> t, const QString &sSect, const RegCtx &x, RuleFn fRule)
{
    for (size_t i = 0, j = 0; i < t.size(); i = j) {
        j = TablLineEnd(t, i);
        if (!TablLineHas(t, i, j, c, x))
            continue;
        if (t[i].eChek == RegChek::Rule) {
            fRule(t[i], v, c);
            continue;
        }
        const QString sValu = rdr.SectFind(sSect, QLatin1String(t[i].pKywd));
        QString s = sValu;
        for (size_t k = i; k < j; ++k) {
            const RegFld<Rec> &f = t[k];
            if (!TablHas(f, c, x))
                continue;
            const bool bWhol = f.eChek == RegChek::Text || f.eChek == RegChek::Bits || f.eChek == RegChek::Whole;
            const QString sTok = bWhol ? QString() : rdr.TokNext(s);
            if (f.bNeed && !sValu.isEmpty() && sTok.isEmpty()) {
                // Every value of such a line must be there.
                rdr.ToknHide();
                v = false;
                rdr.LoadErrr(QStringLiteral("Long integer value malformed"));
                break;
            }
            TablFldRead(rdr, v, c, f, x, sTok, sValu);
        }
    }
}

// Appends one row's value as the line carries it.
template <class Rec> void TablFldAdd(QString &sLine, const Rec &c, const RegFld<Rec> &f, const RegCtx &x)
{
    std::visit([&](auto p) {
        if constexpr (!std::is_same_v<decltype(p), std::monostate>) {
            const auto &n = RegRef(p, c);
            using T = std::remove_cvref_t<decltype(n)>;
            if constexpr (std::is_same_v<T, QString>)
                sLine += CnfgScrub(n);
            else if constexpr (std::is_same_v<T, float>)
                sLine += FlotText(n);
            else if (f.eChek == RegChek::Bits)
                sLine += BitsText(int32_t(n) & int32_t(f.Hi(c, x)));
            else
                IntTextAdd(sLine, n);
        }
    }, f.pMmbr);
}

// fRule(row, record, fLine) writes a rule row's lines; fLine takes each line.
template <class Rec, class RuleFn, class LineFn>
void TablWrit(const Rec &c, RegTabl<Rec> t, const RegCtx &x, RuleFn fRule, LineFn fLine)
{
    for (size_t i = 0, j = 0; i < t.size(); i = j) {
        j = TablLineEnd(t, i);
        if (!TablLineHas(t, i, j, c, x))
            continue;
        if (t[i].eChek == RegChek::Rule) {
            fRule(t[i], c, fLine);
            continue;
        }
        // The line is built in place: " KEY=", a blank unless the values follow tight, then the
        // values with a blank between each two.
        QString sLine = QLatin1Char(' ') + QLatin1String(t[i].pKywd);
        if (t[i].eChek == RegChek::Text || t[i].eChek == RegChek::Bits) {
            TablFldAdd(sLine, c, t[i], x);
            fLine(sLine);
            continue;
        }
        if (!t[i].bTght)
            sLine += QLatin1Char(' ');
        bool bFrst = true;
        for (size_t k = i; k < j; ++k) {
            if (!TablHas(t[k], c, x))
                continue;
            if (!bFrst)
                sLine += QLatin1Char(' ');
            bFrst = false;
            TablFldAdd(sLine, c, t[k], x);
        }
        fLine(sLine);
    }
}
