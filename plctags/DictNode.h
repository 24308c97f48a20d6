// The PLC data dictionary that the tag generator declares, lays out and writes for one Generate
// command. It is a store of its own, unrelated to the register dictionary (dict).
#pragma once

#include <QIODevice>
#include <QString>
#include <QVector>

#include <array>

enum DictClas : qint16 {
    ClasNone = 0,
    Glbl = 1,
    Atom = 2,
    Arry = 3,
    Strc = 4,
    Unio = 5,
    Alia = 6,
    Elmt = 7,
    Datm = 8,
};

enum DictAttr : qint16 {
    AttrType = 1,
    AttrInst = 2,
    AttrElem = 4,
    AttrHide = 8,
};

struct DictNode {
    qint16 Clas = 0;
    qint16 Attr = 0;
    QString Idnt;
    qint16 TyRt = 0;
    qint32 Addr = 0;
    qint16 iLst = 0;
    qint16 nLst = 0;
    QVector<qint16> aLst; // 0-based here; position p of the model is aLst[p - 1]
    qint16 TyLf = 0;
    qint32 Size = 0;
    qint16 Fmat = 0;
};

constexpr int QntmIndxSize = 256;
constexpr int QntmMetrCont = 16;
constexpr int QntmMetrEntr = 24;

class DictStore {
public:
    // Index 0 stands for no node; nodes are 1-based and never move while the store lives.
    QVector<DictNode> Node;
    std::array<qint16, QntmIndxSize> QntmIndx {};
    std::array<std::array<qint16, QntmMetrEntr>, QntmMetrCont + 1> QntmMetrIndx {};
    QString TagPfix;
    qint16 GlblNode = 0; // the global node, owner of every variable

    DictStore();

    int NodeCont() const { return int(Node.size()) - 1; }
    const DictNode &At(int n) const { return Node[n]; }
    DictNode &At(int n) { return Node[n]; }

    int NodeNew(qint16 clas, const QString &name, bool inst);
    int NodeGlbl();
    int NodeAtom(qint32 size, qint16 fmat, const QString &name);
    int NodeArry(int elem, int lowb, int cont, const QString &name);
    int NodeStrc(const QString &name);
    int NodeUnio(const QString &name);
    int NodeElmt(int ownr, int type, int cont, const QString &name);
    int NodeAlia(int type, QString path);
    int NodeDatm(int type, qint32 addr, int cont, const QString &name);
    int NodeDatmAlia(int alia, int datm, const QString &name);
    void NodeAttrSet(int node, qint16 bits);
    QString NodeIdnt(int node) const;
    void NodeDump(QIODevice &file) const;

    QString TagPfixName(const QString &name) const;
    void ClerQntmDict();

    bool Hidden(int node) const { return node > 0 && (Node[node].Attr & AttrHide) != 0; }
};

QString NumbTwoDgit(int n);
QString PathTakeChar(QString &path, const QString &set);

// Meter groups: a meter's classification turned into the index and identifier of its group.
qint16 IndxMetrFlui(qint16 ePrdG);
qint16 IndxMetrMtyp(qint16 eDvce, qint16 ePrmI);
qint16 IndxMetrMgrp(qint16 eDvce, qint16 ePrmI, qint16 ePrdG);
qint16 IndxMetrPvin(qint16 eDvce, qint16 ePrmI, qint16 ePrdG);
qint16 IndxMetrRkvd(qint16 eDvce, qint16 ePrmI, qint16 ePrdG);
qint16 IndxMetrBprV(qint16 ePrdG);
QString IdntMetrFlui(qint16 bNstc, qint16 iFlui);
QString IdntMetrMtyp(qint16 bNstc, qint16 iMtyp);
QString IdntMetrMgrp(qint16 bNstc, qint16 iMgrp);
QString IdntMetrPvin(qint16 bNstc, qint16 iPvin);
QString IdntMetrRkvd(qint16 bNstc, qint16 iRkvd);
QString IdntMetrBprV(qint16 bNstc, qint16 iBprV);
