#pragma once
// Conversion of the project to another module type: first the warnings (nothing changes), then
// the conversion itself with what the warnings step recorded.
#include <QString>
#include <cstdint>

struct MdlTChngRec {
    int32_t MetrRset = 0; // bit m: product group becomes 2 and the meter is reset
    int32_t MetrPrd2 = 0; // product group 5 becomes 2
    int32_t MetrPrd4 = 0; // product group 6 becomes 4
    int32_t MetrPrd5 = 0; // product group 2 becomes 5
    int32_t MetrPrd6 = 0; // product group 4 becomes 6
    bool RmapWenb = false; // clear the write-enable flag of every unassigned remap entry
};

void MdlTChngClr(MdlTChngRec &chng);
// The warning lines for a change to module type t, each introduced by a line feed.
QString MdlTChngText(int16_t t, MdlTChngRec &chng);
void MdlTChngApply(int16_t t, const MdlTChngRec &chng);
// The question the main window asks before applying.
QString MdlTChngAsk(int16_t t, MdlTChngRec &chng);

QString PrdGList(int32_t nGrups, int32_t nFirm);
bool MetrDnsLite(int m);
