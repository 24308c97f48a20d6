#pragma once
// The audit report: after each scan read, its page(s) (a main page, and for a gas meter an
// analysis page) and its column of the CSV table.
#include "history/AudtRead.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct AudtRptRec {
    std::array<QString, 17> AudtRptPage;
    QStringList AudtCsvRows;
    int16_t AudtRptDone = 0;
    // Pages the last Read built: what Log and Print hand on, whatever meter is current later.
    int16_t AudtRptPgCt = 0;
    int nLine = 0;
};

struct AudtRptName {
    QString Snam, Pjct, Mtag;
};

void AudtRptBuild(AudtRptRec &rpt, const AudtHeadRec &head, const AudtRptName &name);
void AudtRptLine(AudtRptRec &rpt, QString &sPage, const QString &sValu, const QString &sLabl);
QString AudtLogText(const AudtRptRec &rpt);
QString AudtLogCsv(const AudtRptRec &rpt);
// Prints the pages, one a sheet. False when the job failed.
bool AudtRptPrnt(const AudtRptRec &rpt);
