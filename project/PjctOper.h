#pragma once
#include "model/PjctData.h"

#include <QString>
#include <cstdint>

// Routines over the project: defaults, a new project, the caption (meter, stream and archive routines: MetrClss.h and StrmData.h;
// remap table: RmapTabl.h)

// Site
void BrPsDflt();                   // BaroUnit from Opts, BaroPres the row's standard pressure
void SiteIdntSet();                // identity fields from the current module type
void PortDfltComm(PortCnfg &port);
void PortDflt(PortCnfg &port);
void SiteDflt();

// Meter defaults (m is 1..16; anything else is ignored)
void MetrDflt(int m);

// Prover
void PrvrClassRset();
void PrvrDflt();
// Called by the prover window where a classification reset would go; deliberately does nothing.
void PrvrClassNoOp(int16_t nType, int16_t nMstrMetr, int16_t nUnitSyst, int16_t nDnsUnit);

// New project, changed state, caption
// Ends with ApplNtfy()->PjctNewDone.
void PjctNew(int nMdlT);
void PjctRset();
void PjctChng();
QString MainCptnText(const QString &sSufx);
void MainCptn(const QString &sSufx);
// The caption text goes out through ApplNtfy()->CptnChng, which the main window shows.
