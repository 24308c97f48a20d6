/*
 * Keeps the platform table and loads, finds and selects module types. PtfmInit has to run first,
 * because a record is accepted only when its platform code matches a row of PtfmInfo. MdlTLoad
 * then reads the whole file into a DatFldRdr, and MdlTLine takes nine fields at a time from it,
 * appending each accepted record to MdlTInfo and its row number to the platform's list. MdlTSlct
 * merges one such row with its platform row into MdlTCurr and signals the change.
 */
#include "model/MdlType.h"

#include "model/ApplNtfy.h"
#include "model/EntrNmbr.h"
#include "model/LogCat.h"
#include "model/MsysInfo.h"
#include "model/PinpText.h"
#include "model/RptText.h"

#include <QFile>

// Running this again empties the type lists while MdlTInfo keeps its rows, so the module types
// have to be loaded again afterwards.
void PtfmInit()
{
    struct Row {
        const char *name; int16_t bit; const char *code; int16_t i420; bool sg16; int32_t ptwm;
        bool plci, anbp, plct;
    };
    static const Row rows[PtfmCnt] = {
        {"", 1, "", 0, true, 125, false, false, false},
        {"KDR46-QMX", 2, "1746", 2, true, 125, false, false, false},
        {"KDR56-QMX", 4, "1756", 1, false, 125, false, true, false},
        {"KDR69-QMX", 8, "1769", 5, false, 55, false, true, false},
        {"KDR71-QMX", 16, "1771", 3, true, 58, false, false, false},
        {"ZNL-QMX", 32, "QNTM", 4, true, 125, true, false, true},
    };
    for (int i = 0; i < PtfmCnt; ++i) {
        PtfmInfoRec &p = PtfmInfo[i];
        p.Name = QString::fromLatin1(rows[i].name);
        p.PtfmBit = rows[i].bit;
        p.PtfmCode = QString::fromLatin1(rows[i].code);
        p.I420Code = rows[i].i420;
        p.Sg16 = rows[i].sg16;
        p.PtWM = rows[i].ptwm;
        p.PtWT = QString::number(rows[i].ptwm);
        p.PlcI = rows[i].plci;
        p.AnBp = rows[i].anbp;
        p.PlcT = rows[i].plct;
        p.TypeCnt = 0;
        p.TypeList.clear();
    }
}

bool DatFldRdr::AtEnd()
{
    // A comma just read still owes a field, even at the end of the text: "a," holds two fields,
    // the second one empty.
    if (m_bAfterComma)
        return false;
    while (m_n < m_s.size() && m_s[m_n].isSpace())
        ++m_n;
    return m_n >= m_s.size();
}

bool DatFldRdr::Next(QString &sFld)
{
    auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    auto isEol = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    const qsizetype n = m_s.size();
    sFld.clear();
    if (m_bAfterComma) {
        // A comma promised a field: a line end here is an empty one.
        while (m_n < n && isBlank(m_s[m_n]))
            ++m_n;
        if (m_n >= n || isEol(m_s[m_n])) {
            // The line end stays unread. With the flag cleared, the next call skips it as white
            // space, together with any blank lines.
            m_bAfterComma = false;
            return true;
        }
    } else {
        while (m_n < n && m_s[m_n].isSpace())
            ++m_n;
        if (m_n >= n)
            return false;
    }
    m_bAfterComma = false;
    if (m_s[m_n] == QLatin1Char('"')) {
        ++m_n;
        for (;;) {
            if (m_n >= n)
                return false; // the quotes never closed
            const QChar c = m_s[m_n++];
            if (c == QLatin1Char('"')) {
                // Two quotes in a row stand for one and do not close the field: "a""b" in the file
                // gives a"b.
                if (m_n < n && m_s[m_n] == QLatin1Char('"')) {
                    sFld += c;
                    ++m_n;
                    continue;
                }
                break;
            }
            sFld += c;
        }
        // Anything between the closing quote and the delimiter is dropped.
        while (m_n < n && m_s[m_n] != QLatin1Char(',') && !isEol(m_s[m_n]))
            ++m_n;
    } else {
        // A comma found at once gives an empty field. Only unquoted text is trimmed; blanks inside
        // quotes are kept.
        const qsizetype b = m_n;
        while (m_n < n && m_s[m_n] != QLatin1Char(',') && !isEol(m_s[m_n]))
            ++m_n;
        sFld = m_s.mid(b, m_n - b).trimmed();
    }
    if (m_n < n && m_s[m_n] == QLatin1Char(',')) {
        ++m_n;
        m_bAfterComma = true;
    }
    return true;
}

namespace {

// The text is parsed as an int first, so that 40000 is refused here instead of wrapping in the
// cast. On failure n keeps its value.
bool ToInt16(const QString &s, int16_t &n)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    if (!ok || v < INT16_MIN || v > INT16_MAX)
        return false;
    n = int16_t(v);
    return true;
}

bool ToInt32(const QString &s, int32_t &n)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    n = int32_t(v);
    return true;
}

} // namespace

// All nine fields are read before any is judged, so a refused record still leaves the reader at
// the start of the next one. Refusal answers true, since false makes MdlTLoad stop. Records are
// counted in fields, not lines: a line with eight fields takes its ninth from the line below.
bool MdlTLine(DatFldRdr &r)
{
    QString f[9];
    for (QString &s : f)
        if (!r.Next(s))
            return false;

    MdlTInfoRec t;
    t.Name = f[0];
    if (!ToInt16(f[1], t.Code1) || !ToInt16(f[2], t.Code2) || !ToInt32(f[3], t.FirmVrsn) ||
        !ToInt16(f[4], t.Mtrs) || !ToInt16(f[5], t.Strs))
        return true;
    t.PtfmCode = f[6];
    t.Desc = f[7];
    t.Mnam = f[8];

    if (t.Name.startsWith(QLatin1Char(';')))
        return true;
    if (t.FirmVrsn > MdlTVrsnMax || t.Mtrs < 1 || t.Mtrs > 16 || t.Strs < 1 || t.Strs > 4)
        return true;
    // The first row with the same code wins. An empty code therefore finds row 0, while an unknown
    // one drops the record.
    int nPtfm = -1;
    for (int i = 0; i < PtfmCnt && nPtfm < 0; ++i)
        if (PtfmInfo[i].PtfmCode == t.PtfmCode)
            nPtfm = i;
    if (nPtfm < 0)
        return true;
    // Rows and list positions are 16-bit: a table that full takes nothing more.
    PtfmInfoRec &p = PtfmInfo[nPtfm];
    if (MdlTCnt >= INT16_MAX || p.TypeCnt >= INT16_MAX)
        return true;

    t.PtfmIndx = int16_t(nPtfm);
    t.VrsnText = VrsnText(t.FirmVrsn);
    t.Mult = t.Strs > 1;
    // Platforms without AnBp lose bit 13, which leaves 0x103F.
    if (t.FirmVrsn >= 0x0205)
        t.Iopt = p.AnBp ? 0x303F : 0x303F & ~0x2000;
    else
        t.Iopt = 0x001F;
    t.SlvAddr = 244;
    const bool bOld = t.FirmVrsn < 0x0201;
    // From version 2.01 on, the beta limits become 0.025 and 0.9375; below it they are 0.1 and
    // 0.75.
    t.DiamScal = bOld ? 1.0f : 0.25f;
    t.BetaMin = 0.1f * t.DiamScal;
    t.BetaMax = 1.0f - 0.25f * t.DiamScal;
    t.DfPrMaxSi = bOld ? 125.0f : 250.0f;
    t.DfPrMaxUs = bOld ? 500.0f : 1000.0f;
    t.DfPrMaxSiText = bOld ? QStringLiteral("125") : QStringLiteral("250");
    t.DfPrMaxUsText = bOld ? QStringLiteral("500") : QStringLiteral("1000");

    // Both counters are used before they are raised: TypeCnt is the position this type takes in
    // the platform's list, and MdlTCnt is the row it takes in MdlTInfo.
    t.ListPosn = p.TypeCnt;
    p.TypeList.append(MdlTCnt);
    ++p.TypeCnt;
    MdlTInfo.append(t);
    ++MdlTCnt;
    return true;
}

bool MdlTLoad(const QString &sPath)
{
    // The table is emptied before the file is opened, so a failed load leaves no module types at
    // all.
    MdlTInfo.clear();
    MdlTCnt = 0;
    // A second load must not leave rows of the first in the platforms' lists.
    for (PtfmInfoRec &p : PtfmInfo) {
        p.TypeCnt = 0;
        p.TypeList.clear();
    }

    QFile f(sPath);
    const QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        qCInfo(lcCore).noquote() << "cannot read the module types from" << sPath;
        return false;
    }
    f.close();

    QString sText = QString::fromUtf8(b);
    // A byte order mark is not white space, so it would become part of the first field and hide a
    // quote that opens it.
    if (sText.startsWith(QChar(0xFEFF)))
        sText.remove(0, 1);
    DatFldRdr r(sText);
    while (!r.AtEnd())
        if (!MdlTLine(r))
            break;
    qCInfo(lcCore).noquote() << "module types loaded from" << sPath << ":" << MdlTCnt - 1;
    // Row 0 stands for no particular module, so at least one more row is needed.
    return MdlTCnt >= 2;
}

// With a negative nVrsn, the version that comes first in the file wins. The 0 for "none" is also a
// row that MdlTSlct accepts, so the caller has to test for it.
int16_t MdlTFind(int16_t nCode1, int16_t nCode2, int32_t nVrsn)
{
    for (int16_t i = 1; i < MdlTCnt; ++i) {
        const MdlTInfoRec &t = MdlTInfo[i];
        if (t.Code1 == nCode1 && t.Code2 == nCode2 && (nVrsn < 0 || t.FirmVrsn == nVrsn))
            return i;
    }
    return 0;
}

bool MdlTSlct(int16_t t)
{
    if (t < 0 || t >= MdlTCnt)
        return false;
    const MdlTInfoRec &m = MdlTInfo[t];
    const PtfmInfoRec &p = PtfmInfo[m.PtfmIndx];
    MdlTCurrRec &c = MdlTCurr;
    c.MdlTIndx = t;
    c.Code1 = m.Code1;
    c.Code2 = m.Code2;
    // The global FirmVrsn is a reference to this field and changes with it.
    c.FirmVrsn = m.FirmVrsn;
    c.Mtrs = m.Mtrs;
    c.Strs = m.Strs;
    c.PtfmCode = m.PtfmCode;
    c.PtfmIndx = m.PtfmIndx;
    c.ListPosn = m.ListPosn;
    c.Desc = m.Desc;
    c.Mnam = m.Mnam;
    c.VrsnText = m.VrsnText;
    c.Mult = m.Mult;
    c.I420Code = p.I420Code;
    c.Sg16 = p.Sg16;
    c.PtWM = p.PtWM;
    c.PtWT = p.PtWT;
    c.PlcI = p.PlcI;
    c.AnBp = p.AnBp;
    c.PlcT = p.PlcT;
    c.Iopt = m.Iopt;
    c.SlvAddr = m.SlvAddr;
    c.DiamScal = m.DiamScal;
    c.BetaMin = m.BetaMin;
    c.BetaMax = m.BetaMax;

    // The DP limits are stored before the signal goes out, so that directly connected receivers
    // already find the new ones.
    MsysInfo[0].DfPrMax = m.DfPrMaxSi;
    MsysInfo[0].DfPrMaxText = m.DfPrMaxSiText;
    MsysInfo[1].DfPrMax = m.DfPrMaxUs;
    MsysInfo[1].DfPrMaxText = m.DfPrMaxUsText;

    emit ApplNtfy()->MdlTSlctd(t);
    return true;
}
