/*
 * Builds a PLC data dictionary as one flat list of nodes that refer to each other by index, with 0
 * standing for no node. Types are appended bottom up: atoms first, then arrays, structures and
 * unions, whose size grows as NodeElmt adds members. NodeAlia turns a member path into an offset
 * within a type, and NodeDatm and NodeDatmAlia place variables at addresses under the global node.
 * A type has to be complete before it is used, because its size is copied at that moment. The
 * functions at the end turn a meter's classification into a group number and that number into a
 * name.
 */
#include "plctags/DictNode.h"

#include <QTextStream>

#include <algorithm>

DictStore::DictStore()
{
    ClerQntmDict();
}

void DictStore::ClerQntmDict()
{
    QntmIndx.fill(0);
    for (auto &row : QntmMetrIndx)
        row.fill(0);
    Node.clear();
    Node.append(DictNode {}); // index 0: no node
    GlblNode = 0;
}

int DictStore::NodeNew(qint16 clas, const QString &name, bool inst)
{
    DictNode n;
    n.Clas = clas;
    n.Attr = inst ? AttrInst : AttrType;
    n.Idnt = name;
    Node.append(n);
    // Index 0 is the placeholder, so the count of real nodes is also the index of the node just
    // appended.
    return NodeCont();
}

int DictStore::NodeGlbl()
{
    const int n = NodeNew(Glbl, QString(), false);
    Node[n].Size = 65536;
    GlblNode = qint16(n);
    return n;
}

int DictStore::NodeAtom(qint32 size, qint16 fmat, const QString &name)
{
    const int n = NodeNew(Atom, name, false);
    Node[n].Attr |= AttrElem;
    Node[n].Size = size;
    Node[n].Fmat = fmat;
    return n;
}

int DictStore::NodeArry(int elem, int lowb, int cont, const QString &name)
{
    if (lowb < 0 || cont < 1)
        return 0;
    const int n = NodeNew(Arry, TagPfixName(name), false);
    // Taken after NodeNew, because its append may reallocate the vector and leave an earlier
    // reference dangling.
    DictNode &a = Node[n];
    a.Attr |= Node[elem].Attr & AttrHide;
    a.iLst = qint16(lowb);
    a.nLst = qint16(cont);
    a.TyLf = qint16(elem);
    a.Size = cont * Node[elem].Size;
    return n;
}

int DictStore::NodeStrc(const QString &name)
{
    return NodeNew(Strc, TagPfixName(name), false);
}

int DictStore::NodeUnio(const QString &name)
{
    const int n = NodeNew(Unio, TagPfixName(name), false);
    // A union is hidden from the start, and NodeElmt passes the mark on to a structure that takes
    // it in as a member.
    Node[n].Attr |= AttrHide;
    return n;
}

// Answers 0 if an index is not above 0 or the array cannot be made. With cont above 0 an unnamed
// array type is made first and becomes the member's type. In a structure members follow without
// gaps: a UINT, a REAL and a UINT of 1, 2 and 1 words get offsets 0, 1 and 3 and a total of 4. In
// a union they start at 0 together and the largest sets the size.
int DictStore::NodeElmt(int ownr, int type, int cont, const QString &name)
{
    if (ownr <= 0 || type <= 0)
        return 0;
    if (cont > 0)
        type = NodeArry(type, 0, cont, QString());
    if (type == 0)
        return 0;
    const int m = NodeNew(Elmt, name, true);
    Node[m].TyRt = qint16(ownr);
    const qint16 hide = Node[type].Attr & AttrHide;
    const qint32 size = Node[type].Size;
    DictNode &o = Node[ownr];
    o.Attr |= hide;
    qint32 offs = 0;
    bool list = true;
    switch (o.Clas) {
    case Strc:
        offs = o.Size;
        o.Size += size;
        break;
    case Unio:
        o.Size = std::max(o.Size, size);
        break;
    case Glbl:
        break;
    default:
        list = false;
        break;
    }
    if (list) {
        o.aLst.append(qint16(m));
        o.nLst = qint16(o.aLst.size());
        Node[m].iLst = o.nLst;
    }
    DictNode &e = Node[m];
    e.Attr |= hide;
    e.Addr = offs;
    e.TyLf = qint16(type);
    e.Size = size;
    return m;
}

// Walks the path down from type, adding up offsets, and makes no node if a step does not fit. On
// MODBUS_GATEWAY, .Data[03] takes the fifth member at word 4 and then element 3, so the alias has
// offset 7 and steps 5 and 3.
int DictStore::NodeAlia(int type, QString path)
{
    int curs = type;
    qint32 offs = 0;
    QVector<qint16> step;
    qint32 size = 0;
    for (;;) {
        if (curs <= 0 || curs > NodeCont())
            return 0;
        const DictNode &c = Node[curs];
        size = c.Size;
        if (path.isEmpty())
            break;
        if (c.Clas == Strc || c.Clas == Unio) {
            if (PathTakeChar(path, QStringLiteral(".")).isEmpty())
                return 0;
            int best = 0;
            // The longest fitting name wins, as one name can begin another: .AnalysisHiStream also
            // fits AnalysisHi, which would leave Stream unread and fail. Unnamed members are
            // passed over.
            for (const qint16 m : c.aLst) {
                const QString &id = Node[m].Idnt;
                if (!id.isEmpty() && path.startsWith(id)
                    && (best == 0 || id.size() > Node[best].Idnt.size()))
                    best = m;
            }
            if (best == 0)
                return 0;
            path.remove(0, Node[best].Idnt.size());
            step.append(Node[best].iLst);
            offs += Node[best].Addr;
            curs = Node[best].TyLf;
        } else if (c.Clas == Arry) {
            if (PathTakeChar(path, QStringLiteral("[")).isEmpty())
                return 0;
            int valu = 0;
            for (;;) {
                const QString dgit = PathTakeChar(path, QStringLiteral("0123456789"));
                if (dgit.isEmpty())
                    break;
                const int next = valu * 10 + dgit.toInt();
                if (next > 32767)
                    break; // the digit is consumed and ends the number
                valu = next;
            }
            if (valu < c.iLst || valu > c.iLst + c.nLst - 1)
                return 0;
            if (PathTakeChar(path, QStringLiteral("]")).isEmpty())
                return 0;
            step.append(qint16(valu));
            offs += (valu - c.iLst) * Node[c.TyLf].Size;
            curs = c.TyLf;
        } else {
            return 0;
        }
    }
    const int n = NodeNew(Alia, QString(), false);
    DictNode &a = Node[n];
    a.TyRt = qint16(type);
    a.Addr = offs;
    a.nLst = qint16(step.size());
    a.aLst = step;
    a.TyLf = qint16(curs);
    a.Size = size;
    return n;
}

int DictStore::NodeDatm(int type, qint32 addr, int cont, const QString &name)
{
    // The 0 answered here also makes NodeDatmAlia refuse the variables inside this block.
    if (addr == 0)
        return 0;
    if (type > 0 && Node[type].Clas == Alia) {
        addr += Node[type].Addr;
        type = Node[type].TyLf;
    }
    if (GlblNode == 0)
        NodeGlbl();
    const int n = NodeElmt(GlblNode, type, cont, TagPfixName(name));
    Node[n].Clas = Datm;
    Node[n].Addr = addr;
    return n;
}

int DictStore::NodeDatmAlia(int alia, int datm, const QString &name)
{
    if (alia == 0 || datm == 0 || Node[datm].Clas != Datm)
        return 0;
    // The alias offset is added to the block's address: a block at 1000 and an offset of 2 give
    // 1002. The hide mark comes from the member's type, not from the block.
    return NodeDatm(Node[alia].TyLf, Node[datm].Addr + Node[alia].Addr, 0, name);
}

void DictStore::NodeAttrSet(int node, qint16 bits)
{
    if (node > 0)
        Node[node].Attr |= bits;
}

QString DictStore::NodeIdnt(int node) const
{
    return node > 0 && node <= NodeCont() ? Node[node].Idnt : QString();
}

static QString ClasName(qint16 clas)
{
    static const char *const name[] = {"None", "Glbl", "Atom", "Arry", "Strc",
                                       "Unio", "Alia", "Elmt", "Datm"};
    return clas >= 0 && clas <= 8 ? QString::fromLatin1(name[clas]) : QStringLiteral("<?" "?>");
}

void DictStore::NodeDump(QIODevice &file) const
{
    QTextStream out(&file);
    out << "Indx\tClas\tAttr\tIdnt\tTyRt\tAddr\tiLst\tnLst\tTyLf\tSize\tFmat\taLst\r\n";
    for (int i = 1; i <= NodeCont(); ++i) {
        const DictNode &n = Node[i];
        out << i << '\t' << ClasName(n.Clas) << '\t' << n.Attr << '\t' << n.Idnt << '\t' << n.TyRt
            << '\t' << n.Addr << '\t' << n.iLst << '\t' << n.nLst << '\t' << n.TyLf << '\t'
            << n.Size << '\t' << n.Fmat << '\t';
        for (int k = 0; k < n.aLst.size(); ++k)
            out << (k ? " " : "") << n.aLst[k];
        out << "\r\n";
    }
}

QString DictStore::TagPfixName(const QString &name) const
{
    // An empty name stays empty, so the unnamed arrays that NodeElmt makes are not called by the
    // bare prefix.
    if (TagPfix.isEmpty() || name.isEmpty())
        return name;
    return TagPfix + QLatin1Char('_') + name;
}

QString NumbTwoDgit(int n)
{
    return (QStringLiteral("0") + QString::number(n)).right(2);
}

QString PathTakeChar(QString &path, const QString &set)
{
    if (path.isEmpty() || !set.contains(path.front()))
        return QString();
    const QString c = path.left(1);
    path.remove(0, 1);
    return c;
}

qint16 IndxMetrFlui(qint16 ePrdG)
{
    return ePrdG == 0 ? 0 : 1;
}

qint16 IndxMetrMtyp(qint16 eDvce, qint16 ePrmI)
{
    return qint16((eDvce ? 1 : 0) + 2 * (ePrmI ? 1 : 0));
}

qint16 IndxMetrMgrp(qint16 eDvce, qint16 ePrmI, qint16 ePrdG)
{
    // Device, ePrmI and product weigh 1, 2 and 4: values of 1, 0 and 2 give 1 + 0 + 4 = 5.
    return qint16(IndxMetrMtyp(eDvce, ePrmI) + 4 * IndxMetrFlui(ePrdG));
}

qint16 IndxMetrPvin(qint16 eDvce, qint16 ePrmI, qint16 ePrdG)
{
    return IndxMetrMgrp(eDvce, ePrmI, ePrdG);
}

qint16 IndxMetrRkvd(qint16 eDvce, qint16 ePrmI, qint16 ePrdG)
{
    return IndxMetrMgrp(eDvce, ePrmI, ePrdG);
}

qint16 IndxMetrBprV(qint16 ePrdG)
{
    return IndxMetrFlui(ePrdG);
}

static QString IdntForm(qint16 bNstc, const char *word)
{
    const QString w = QString::fromLatin1(word);
    if (bNstc)
        return w;
    return QLatin1Char('_') + w.toUpper();
}

QString IdntMetrFlui(qint16 bNstc, qint16 iFlui)
{
    static const char *const word[] = {"Gas", "Liq"};
    return IdntForm(bNstc, iFlui >= 0 && iFlui < 2 ? word[iFlui] : "");
}

QString IdntMetrMtyp(qint16 bNstc, qint16 iMtyp)
{
    static const char *const word[] = {"DifPrs", "PlsCnt", "FlrNtg", "FrqNtg"};
    return IdntForm(bNstc, iMtyp >= 0 && iMtyp < 4 ? word[iMtyp] : "");
}

QString IdntMetrMgrp(qint16 bNstc, qint16 iMgrp)
{
    // Undoes IndxMetrMgrp: 5 / 4 = 1 and 5 % 4 = 1 give LiqPlsCnt, or _LIQ_PLSCNT when bNstc is 0.
    return IdntMetrFlui(bNstc, qint16(iMgrp / 4)) + IdntMetrMtyp(bNstc, qint16(iMgrp % 4));
}

QString IdntMetrPvin(qint16 bNstc, qint16 iPvin)
{
    return IdntMetrMgrp(bNstc, iPvin);
}

QString IdntMetrRkvd(qint16 bNstc, qint16 iRkvd)
{
    return IdntMetrMgrp(bNstc, iRkvd);
}

QString IdntMetrBprV(qint16 bNstc, qint16 iBprV)
{
    return IdntMetrFlui(bNstc, iBprV);
}
