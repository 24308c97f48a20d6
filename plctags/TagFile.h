// Writers of the files that carry the PLC data dictionary into the PLC programming package: the
// type file, the tag list, the RDE templates and the clock-setting structured text. They only
// write; the caller opens the file and reports its fate.
#pragma once

#include "plctags/DictNode.h"

#include <QIODevice>
#include <QString>
#include <QVector>

void DtypWrit(QIODevice &file, const DictStore &d);
QString DtypTypeRef(const DictStore &d, int type, int levl);
QString DtypBody(const DictStore &d, int type, int levl);
QString DtypMembList(const DictStore &d, int type, int levl);

void TagsWrit(QIODevice &file, const DictStore &d);

// One template while it is written (file set) or measured (file null).
struct RdfCtx {
    QIODevice *file = nullptr;
    int cont = 0; // entries written
    int wdth = 0; // widest tag name in pixels
};

constexpr int RdfEntrMax = 250;

void RdfHead(RdfCtx &c);
void RdfEntr(RdfCtx &c, qint32 addr, int fmat, const QString &name);
void RdfBlnk(RdfCtx &c);
void RdfWalkElmt(RdfCtx &c, const DictStore &d, int node, qint32 base, const QString &name);
void RdfWalk(RdfCtx &c, const DictStore &d, int type, qint32 addr, const QString &name);
void RdfTail(RdfCtx &c);
// A tag name's width in pixels in the templates' font, bold Liberation Sans at 9.75 points, taken
// from the font file (scripts/install-deps installs it) so that every machine writes the same
// COLUMN_WIDTH and WINDOW_LOCATION figures.
inline constexpr const char *RdfFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
int RdfTagWdth(const QString &name);

// A template's entry sequence: a variable node (0 when it was not declared) or a blank entry.
constexpr int RdfSeqBlnk = -1;
void RdfWrit(QIODevice &file, const DictStore &d, const QVector<int> &seq);

// wclk, tday, powr and setc are the variables of the wallclock, the time-of-day clock, the
// power-up flag and the set-wallclock command.
void StckWrit(QIODevice &file, const DictStore &d, int wclk, int tday, int powr, int setc);
void StckLine(QIODevice &file, const QString &wclk, const QString &tday, const QString &memb,
              const QString &sufx);
