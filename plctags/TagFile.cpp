/*
 * Turns the dictionary's nodes into the text of the files, each line closed with CR LF. The type
 * file and the tag list each come from one pass over the nodes in index order; type bodies recurse
 * through DtypTypeRef, DtypMembList and DtypBody until a named type ends the descent. An RDE
 * template is walked twice by one recursion that shares an RdfCtx, first to measure the tag names
 * and then to write, because its head carries the column width. The clock text is a fixed run of
 * statements into which the variable names are set.
 */
#include "plctags/TagFile.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRawFont>

#include <algorithm>
#include <cmath>

static void Line(QIODevice &file, const QString &text)
{
    file.write(text.toUtf8() + "\r\n");
}

static QString Levl(int levl)
{
    return QString(2 * levl, QLatin1Char(' '));
}

// A named type is referred to by its name and an unnamed one is spelled out in place, so this
// function and DtypBody call each other down the nesting.
QString DtypTypeRef(const DictStore &d, int type, int levl)
{
    if (!d.At(type).Idnt.isEmpty())
        return d.At(type).Idnt;
    return DtypBody(d, type, levl);
}

QString DtypMembList(const DictStore &d, int type, int levl)
{
    QString text;
    for (const qint16 m : d.At(type).aLst) {
        const DictNode &e = d.At(m);
        // An unnamed member still gets its line, or the members after it would move up; its name
        // is built from its own offset.
        const QString name = e.Idnt.isEmpty() ? QStringLiteral("Rsvd") + NumbTwoDgit(e.Addr) : e.Idnt;
        text += Levl(levl) + name + QStringLiteral(": ") + DtypTypeRef(d, e.TyLf, levl) + QStringLiteral(";\r\n");
    }
    return text;
}

QString DtypBody(const DictStore &d, int type, int levl)
{
    const DictNode &t = d.At(type);
    switch (t.Clas) {
    case Arry:
        // The upper bound is inclusive: iLst 1 with nLst 5 gives ARRAY[1..5].
        return QStringLiteral("ARRAY[%1..%2] OF ").arg(t.iLst).arg(t.iLst + t.nLst - 1)
            + DtypTypeRef(d, t.TyLf, levl);
    case Strc:
    case Unio: {
        const QString word = t.Clas == Strc ? QStringLiteral("STRUCT") : QStringLiteral("UNION");
        // Members go one level deeper and END_ returns to the caller's level: at level 1 the
        // members are indented by four blanks, END_STRUCT by two.
        return word + QStringLiteral("\r\n") + DtypMembList(d, type, levl + 1) + Levl(levl)
            + QStringLiteral("END_") + word;
    }
    default:
        return QString();
    }
}

void DtypWrit(QIODevice &file, const DictStore &d)
{
    Line(file, QString());
    for (int i = 1; i <= d.NodeCont(); ++i) {
        const DictNode &n = d.At(i);
        // Any one of the three attribute bits keeps a node out. An unnamed type needs no entry,
        // since DtypTypeRef writes it out where it is used.
        if (n.Idnt.isEmpty() || (n.Attr & (AttrInst | AttrElem | AttrHide)) != 0)
            continue;
        Line(file, QStringLiteral("TYPE"));
        Line(file, Levl(1) + n.Idnt + QStringLiteral(": ") + DtypBody(d, i, 1) + QLatin1Char(';'));
        Line(file, QStringLiteral("END_TYPE"));
        Line(file, QString());
    }
}

void TagsWrit(QIODevice &file, const DictStore &d)
{
    for (int i = 1; i <= d.NodeCont(); ++i) {
        const DictNode &n = d.At(i);
        if (n.Clas != Datm || n.Idnt.isEmpty() || n.Addr == 0 || d.Hidden(i)
            || d.NodeIdnt(n.TyLf).isEmpty())
            continue;
        Line(file, QStringLiteral("N;%1;%2;%3;;").arg(n.Idnt, d.NodeIdnt(n.TyLf)).arg(n.Addr));
    }
}

void RdfHead(RdfCtx &c)
{
    QIODevice &f = *c.file;
    Line(f, QStringLiteral("RDE_TEMPLATE"));
    Line(f, QStringLiteral("\tCONCEPT_VERSION = \"Version 2.6 XL SR1\""));
    Line(f, QStringLiteral("\tRDE_TEMPLATE_VERSION = 1"));
    // Both figures hang on c.wdth, so the measuring walk must come first: a widest name of 200
    // pixels gives a first column of 204 and a window figure of 686.
    Line(f, QStringLiteral("\tCOLUMN_WIDTH = \"{%1,81,81,97,97,81,65,81,129}\"").arg(c.wdth + 4));
    Line(f, QStringLiteral("\tWINDOW_LOCATION = \"{100,100,%1,600}\"").arg(c.wdth + 486));
    c.cont = 0;
}

void RdfEntr(RdfCtx &c, qint32 addr, int fmat, const QString &name)
{
    // Entries past the 250th are dropped here, blank ones included, so the callers need not count.
    if (c.cont >= RdfEntrMax)
        return;
    QIODevice &f = *c.file;
    Line(f, QStringLiteral("ENTRY"));
    // An address of 400000 or less yields an entry without attributes, which is how RdfBlnk gets
    // its blank from address 0.
    if (addr > 400000) {
        Line(f, QStringLiteral("\tATTRIBUTE Tagname = ") + name);
        Line(f, QStringLiteral("\tATTRIBUTE Address = ") + QString::number(addr));
        Line(f, QStringLiteral("\tATTRIBUTE Value = \"\""));
        Line(f, QStringLiteral("\tATTRIBUTE SetValue = \"\""));
        Line(f, QStringLiteral("\tATTRIBUTE DisplayFormat = ") + QString::number(fmat));
    }
    Line(f, QStringLiteral("END_ENTRY"));
    ++c.cont;
}

void RdfBlnk(RdfCtx &c)
{
    RdfEntr(c, 0, 0, QString());
}

void RdfTail(RdfCtx &c)
{
    // Each blank raises cont by one until the maximum is reached: after 100 entries, 150 blanks
    // follow.
    while (c.cont < RdfEntrMax)
        RdfBlnk(c);
    Line(*c.file, QStringLiteral("END_RDE_TEMPLATE"));
}

int RdfTagWdth(const QString &name)
{
    // The font file itself, at 13 pixels (9.75 points at 96 dpi), unhinted and kerned: neither the
    // fonts a machine happens to have nor its hinting settings enter the figures.
    static const QRawFont raw(QString::fromLatin1(RdfFontFile), 13, QFont::PreferNoHinting);
    if (raw.isValid()) {
        const QList<QPointF> adv = raw.advancesForGlyphIndexes(raw.glyphIndexesForString(name), QRawFont::KernedAdvances);
        double x = 0;
        for (const QPointF &p : adv)
            x += p.x();
        // Rounded once over the sum; rounding glyph by glyph would let the errors add up over a
        // long name.
        return int(std::lround(x));
    }
    // Without the file: the same face by name, as near as this machine comes.
    static QImage *const devc = [] {
        // 3780 dots per metre are 96 dpi, where 9.75 points come to the same 13 pixels. The image
        // is made once and kept for the life of the program.
        auto *img = new QImage(1, 1, QImage::Format_RGB32);
        img->setDotsPerMeterX(3780);
        img->setDotsPerMeterY(3780);
        return img;
    }();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return QFontMetrics(font, devc).horizontalAdvance(name);
}

// Adds the node's own offset and name to those of its parent. A variable starts from base 0, so
// its Addr counts as the full address.
void RdfWalkElmt(RdfCtx &c, const DictStore &d, int node, qint32 base, const QString &name)
{
    if (node <= 0 || d.At(node).Idnt.isEmpty() || d.Hidden(node))
        return;
    const DictNode &e = d.At(node);
    RdfWalk(c, d, e.TyLf, base + e.Addr, name + e.Idnt);
}

void RdfWalk(RdfCtx &c, const DictStore &d, int type, qint32 addr, const QString &name)
{
    if (type <= 0 || d.Hidden(type))
        return;
    const DictNode &t = d.At(type);
    switch (t.Clas) {
    case Atom:
        // With no file set the walk only measures; both passes share this code and so see the same
        // names.
        if (c.file)
            RdfEntr(c, addr, t.Fmat, name);
        else
            c.wdth = std::max(c.wdth, RdfTagWdth(name));
        break;
    case Arry: {
        const qint32 size = d.At(t.TyLf).Size;
        // Indices start at iLst but offsets at 0: with iLst 1 and an element size of 2, element
        // [3] lies 4 past the array's address.
        for (int i = t.iLst; i < t.iLst + t.nLst; ++i)
            RdfWalk(c, d, t.TyLf, addr + (i - t.iLst) * size,
                    name + QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
        break;
    }
    case Strc:
    case Unio:
        for (const qint16 m : t.aLst)
            RdfWalkElmt(c, d, m, addr, name + QLatin1Char('.'));
        break;
    default:
        break;
    }
}

void RdfWrit(QIODevice &file, const DictStore &d, const QVector<int> &seq)
{
    RdfCtx c;
    for (const int v : seq)
        if (v > 0)
            RdfWalkElmt(c, d, v, 0, QString());
    c.file = &file;
    RdfHead(c);
    // A 0 in the sequence leaves no gap, unlike RdfSeqBlnk, which takes up an entry.
    for (const int v : seq) {
        if (v == RdfSeqBlnk)
            RdfBlnk(c);
        else if (v > 0)
            RdfWalkElmt(c, d, v, 0, QString());
    }
    RdfTail(c);
}

void StckLine(QIODevice &file, const QString &wclk, const QString &tday, const QString &memb,
              const QString &sufx)
{
    Line(file, QStringLiteral("  ") + wclk + QLatin1Char('.') + memb + QStringLiteral(" := ") + tday
                   + QLatin1Char('.') + memb + sufx + QStringLiteral(" ;"));
}

void StckWrit(QIODevice &file, const DictStore &d, int wclk, int tday, int powr, int setc)
{
    const QString w = d.NodeIdnt(wclk), t = d.NodeIdnt(tday);
    Line(file, QStringLiteral("(* Structured Text section \"SetClock\" *)"));
    Line(file, QStringLiteral("IF ") + d.NodeIdnt(powr) + QStringLiteral(" <> 0 THEN"));
    // The source year lacks its century: 24 is set as 2024.
    StckLine(file, w, t, QStringLiteral("Year"), QStringLiteral(" + 2000"));
    for (const char *memb : {"Month", "Day", "Hour", "Minute", "Second"})
        StckLine(file, w, t, QString::fromLatin1(memb), QString());
    // The command comes after all six members, so that it is not raised on a half-copied clock.
    Line(file, QStringLiteral("  ") + d.NodeIdnt(setc) + QStringLiteral(" := 1 ;"));
    Line(file, QStringLiteral("END_IF ;"));
}
