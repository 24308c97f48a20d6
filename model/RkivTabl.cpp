/*
 * Answers questions about archive files and record types from constant tables and switches, and
 * keeps no state. The record functions find their row through RkTpFind and turn a missing row into
 * 0. RkivLoclRcds joins both sides by dividing a file's area by a record's size.
 */
#include "model/RkivTabl.h"

namespace {
// Per record type 1..4: header words, fixed items, configurable words.
struct RkTpRow { int16_t nHedr, nFixd, nData; };
const RkTpRow aRkTp[4] = {{2, 1, 8}, {6, 5, 14}, {10, 7, 20}, {10, 7, 30}};

const RkTpRow *RkTpFind(int16_t nType)
{
    return (nType >= 1 && nType <= 4) ? &aRkTp[nType - 1] : nullptr;
}
} // namespace

QString RkivPerdName(int16_t nFile)
{
    switch (nFile) {
    case 0: return QStringLiteral("Daily");
    case 1: return QStringLiteral("Hourly");
    default: return QStringLiteral("<unk>");
    }
}

QString RkivPerdLetr(int16_t nFile)
{
    switch (nFile) {
    case 0: return QStringLiteral("D");
    case 1: return QStringLiteral("H");
    default: return QStringLiteral(" ");
    }
}

int16_t RkivXsizMax(int16_t nFile, int32_t nFirmVrsn)
{
    // From 0x205 on the limit no longer depends on the file, so even an unknown file number gets
    // 1440.
    if (nFirmVrsn >= 0x205)
        return 1440;
    switch (nFile) {
    case 0: return 350;
    case 1: return 1260;
    default: return 0;
    }
}

int16_t RkivLoclArea(int16_t nFile)
{
    switch (nFile) {
    case 0: return 1060;
    case 1: return 1440;
    default: return 0;
    }
}

int16_t RkTpHedrSize(int16_t nType)
{
    const RkTpRow *p = RkTpFind(nType);
    return p ? p->nHedr : 0;
}

int16_t RkTpFixdItms(int16_t nType)
{
    const RkTpRow *p = RkTpFind(nType);
    return p ? p->nFixd : 0;
}

int16_t RkTpDataSize(int16_t nType)
{
    const RkTpRow *p = RkTpFind(nType);
    return p ? p->nData : 0;
}

int16_t RkTpRcrdSize(int16_t nType)
{
    const RkTpRow *p = RkTpFind(nType);
    return p ? int16_t(p->nHedr + p->nData) : 0;
}

int16_t RkivLoclRcds(int16_t nFile, int16_t nType)
{
    const int16_t nSize = RkTpRcrdSize(nType);
    // The test keeps an unknown type from dividing by 0. Only whole records count: type 4 takes 10
    // + 30 = 40, so the daily area holds 1060 / 40 = 26.
    return nSize ? int16_t(RkivLoclArea(nFile) / nSize) : 0;
}
