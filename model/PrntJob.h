#pragma once
// The print job in progress, which every area's reports share through the report page framework,
// and the maker's texts on the footer and the cover. Cleared by ApplStateReset.
#include "platform/PrntSink.h"

#include <QString>
#include <memory>

struct PrntJobRec {
    std::unique_ptr<PrntSink> Sink; // the chosen printer or file, while a job runs
    QString Date;                   // the report date: the same on every page of one report
    QString HeadLast;               // the header of the page in progress: a page that fills starts the next with it
    bool PageOpen = false;          // a page has been started in the current job
    bool InFoot = false;            // the footer is being written: no page break inside it
    QString FailWhy;                // why the last job could not be sent, when it could not
};
inline PrntJobRec PrntJob;

// The maker's texts on the footer and the cover: settings.
struct PrntMakrRec {
    QString Name = QStringLiteral("Tavrel Technology, Inc.");
    QString Note = QStringLiteral("Configuration report prepared with software by");
    QString Addr1 = QStringLiteral("1200 Commerce Drive, Suite 300");
    QString Addr2 = QStringLiteral("Springfield, IL 62701  USA");
    QString Tel = QStringLiteral("+1 217 555 0140");
    QString Fax = QStringLiteral("+1 217 555 0141");
    QString Web = QStringLiteral("www.tavrel.example");
};
inline PrntMakrRec PrntMakr;
