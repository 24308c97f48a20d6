#pragma once
// The prover record as the prover window edits it: the choices that reset the prover, each typed
// field's display form, note and entry rule (run counts kept in order, scaled coefficients and
// modulus, the rounded base temperature), the size-unit chooser, the option bits, the
// variation-limit list, the process-input rows and the PLC image blocks.
#include <QList>
#include <QString>
#include <cstdint>

struct BmapDefn;
struct IsclItemRec;
struct EnumDefn;

// The typed fields of the prover frame, in the window's order.
enum PrvrFld : int {
    PrvrFldVrnT, PrvrFldVrnS, PrvrFldVrnA, PrvrFldVpas, PrvrFldRnPl, PrvrFldRnSc, PrvrFldPvPc, PrvrFldPvIR,
    PrvrFldPvXT, PrvrFldPvXB, PrvrFldRefT, PrvrFldRefP, PrvrFldPvCv, PrvrFldPvDi, PrvrFldPvTh, PrvrFldPvEm,
    PrvrFldCount
};

enum PrvrEntrRslt { PrvrEntrOk, PrvrEntrRfsd, PrvrEntrCncl };

// Firmware 2.09 and later choose the runs that enter the result.
bool PrvrRunsSlct();
QString PrvrFldCtrl(PrvrFld f);
// The stored value in its box form (coefficients in millionths, the modulus in millions).
QString PrvrFldText(PrvrFld f);
QString PrvrFldNote(PrvrFld f);
// Takes a typed text. Refused: sMsg holds the message. The base temperature may ask whether to
// round (Cancel gives PrvrEntrCncl, nothing stored); sAskd is set when it asked.
PrvrEntrRslt PrvrFldEntr(PrvrFld f, const QString &sText, QString &sMsg, bool *pAskd = nullptr);

// Field captions that carry units or that notes quote.
QString PrvrLablVrnT();
QString PrvrLablIfMp();
QString PrvrLablPvCv();
QString PrvrLablPvXT();
QString PrvrLablPvXB();
QString PrvrLablRefT();
QString PrvrLablRefP();
QString PrvrLablPvDi();
QString PrvrLablPvTh();
QString PrvrLablPvEm();

// The choices that reset the prover to the defaults of the new choice; false when the choice
// is the current one (nothing changes).
bool PrvrTypeSet(int16_t t);
bool PrvrMsysSet(int16_t u);
bool PrvrDnsUSet(int16_t d);
bool PrvrMtr1Set(int16_t n);
// The input formats, code = list position + 1; false when unchanged.
bool PrvrFmatSet(bool bMstr, int16_t nCode);

// The size-unit chooser's definition, and the choice taken back (symbol refreshed).
void PrvrVszUDefn(EnumDefn &d);
bool PrvrVszUSet(int16_t nCode);

// The prover tag: 1 to 16 characters after trimming.
bool PrvrTagEntr(const QString &sText, QString &sMsg);
// An identification text (0 .. 4): at most its length after trimming.
int PrvrDvidMax(int i);
QString &PrvrDvid(int i);
bool PrvrDvidEntr(int i, const QString &sText, QString &sMsg);

// The option editor's definition for the record's type.
void PrvrVoptDefn(BmapDefn &d);
bool PrvrVoptSet(int32_t nOpts);

// The variation-limit types that apply to the record's type and option bits, in order.
QList<int16_t> PrvrVlmtList();
QString PrvrVlmtLabl(int16_t t);
QString PrvrVlmtNote(int16_t t);
QString PrvrVlmtMsg(int16_t t);
bool PrvrVlmtEntr(int16_t t, const QString &sText, QString &sMsg);

// The prover's process-input rows for the scaling editor, from its type and option bits.
QList<IsclItemRec> PrvrIsclRows();

struct PrvrCnfgRec;
// True when the two records hold the same prover; the valid flag aside.
bool PrvrSame(const PrvrCnfgRec &a, const PrvrCnfgRec &b);
