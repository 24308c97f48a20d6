// The content of the PLC data dictionary: the module's PLC block layouts by firmware, and one
// variable for every block whose PLC image address the project sets.
#pragma once

#include "plctags/DictNode.h"

#include <QIODevice>

#include <array>
#include <functional>

struct QntmMetr {
    qint16 ePrdG = 0; // product group
    qint16 eDvce = 0; // linear meter (classification bit 0)
    qint16 ePrmI = 0; // primary input (classification bit 4)
    // process input, calculations, archive fetch, analysis configuration, 32-bit analysis
    std::array<qint32, 5> PlcAddr {};
};

struct QntmPjct {
    qint32 FirmVrsn = 0x207;
    int Strs = 4;
    int Mtrs = 16;
    // supervisory output, supervisory input, wallclock, Modbus gateway, Modbus pass-thru,
    // Modbus master, time-of-day clock
    std::array<qint32, 7> SitePlc {};
    // commands and input from the PLC; status and configuration to the PLC
    std::array<qint32, 2> PrvrPlc {};
    std::array<QntmMetr, QntmMetrCont> Metr {};
};

// Meter variables in their row of QntmMetrIndx.
enum QntmMetrSlot {
    MtCmdEnable, MtStatus, MtOutput, MtCmdDisable, MtVariables, MtAnalysisLo, MtSignals,
    MtAnalysisLoStream, MtArchiveFetch, MtInput, MtScanCountInput, MtScanCountCalc, MtAlarms,
    MtResults, MtAnalysisReturn, MtArchiveBlok, MtArchiveFetchError, MtArchiveData, MtAnalysisCfg,
    MtAnalysisPrecision, MtAnalysisByStream, MtAnalysisHigh, MtAnalysisHiStream, MtAnalysisHi,
};

bool MakeQntmDict(DictStore &d, const QntmPjct &p);
// The declared variable of that name (with the tag prefix added), the visible one first.
int QntmDatm(const DictStore &d, const QString &name, bool hidn = false);

// The files of one Generate in their order, by name without the tag prefix; each writes itself
// from the dictionary, which must outlive the list.
struct QntmFile {
    QString name;
    std::function<void(QIODevice &)> writ;
};
QVector<QntmFile> QntmFileList(const DictStore &d, int mtrs);
