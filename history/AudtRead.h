#pragma once
// Audit scans: the module captures up to eight consecutive calculation scans of a meter; the
// exchange sets the capture up, polls until it completes, reads the header values the meter's
// kind calls for and then every scan's block into the scan store.
#include "model/HistStor.h"
#include "regmap/RegHist.h"
#include "regmap/RegWord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QWidget;

struct AudtHeadRec {
    QString StmA, Wclk, CtUp, CtDn, BrPs, OrfT, OrfD, OrfA, TubT, TubD, TubA, Visc, BnDn, Shrk, FacT, FacP;
    std::array<QString, 5> Fctr, Rate;
};

// The audit window's side of a Read.
class AudtView {
public:
    virtual ~AudtView() = default;
    // The header values changed.
    virtual void AudtShow() = 0;
    // The meter passed its synchronisation: the read flag is set, labels follow the meter.
    virtual void AudtReadFlag() = 0;
    // Scan n has been read completely.
    virtual void AudtScanDone(int16_t n) = 0;
    // True when the user asked the Read to end: it ends before its next transaction.
    virtual bool AudtStop() const { return false; }
};

int32_t AudtBase();
void AudtStorClr();
// Runs the Read of AudtStor.ScanSlct scans of the current meter; true when every scan was read.
bool AudtRead(QWidget *frmForm, AudtHeadRec &head, AudtView &view);
// The words of group g of a scan's block, as read, into the scan: its values through the table, the
// analysis as read appended to aAnlz; accumulators split-double when bSplt.
void AudtGrupDcod(AudtScan &S, AudtGrup g, RegWordsC w, bool bSplt, QList<float> &aAnlz);
// Where each of the 24 components takes its value from the analysis read: its position in read
// order, or -1 where the module sends nothing for it (the component then reads 0).
std::array<int, 24> AudtAnlzPick(int32_t nMask);
// The analysis values read, in read order, distributed into the 24 component slots.
std::array<QString, 24> AudtAnlzDist(const QStringList &aRead, int32_t nMask);
// The wallclock text of the capture's start: 2009/03/07.14:05:09.
QString AudtWclkText(const int32_t aPart[6]);
// Consecutive replies with the same non-zero down-counter after which the Read gives up.
inline constexpr int AudtSameMax = 100;
// Completion polls after which a capture of n scans gives up however its down-counter moves: each
// of the n counts (and one stale value) may hold for as long as a stuck counter is given.
constexpr int32_t AudtPollMax(int n) { return (n + 1) * (AudtSameMax + 1); }
