#pragma once
// The registers of the history area, declared once: the audit scan's block and its table, the
// event log's registers and an archive file's registers. Every address is a 0-based register
// number as the Modbus control takes it.
#include "model/HistStor.h"
#include "regmap/RegFld.h"

// ---------------------------------------------------------------------------------------------
// Audit: scan n's block of input registers starts at AudtBlokFrst + AudtBlokStrd * (n - 1) and is
// read in groups, each decoded by the rows whose words it holds.

inline constexpr int32_t AudtBlokFrst = 56000;
inline constexpr int16_t AudtBlokStrd = 500;

// The capture: the meter and the number of scans are written to the holding registers from
// AudtCaptAddr (the number starts it); the poll reads from AudtPollAddr the down-counter (0: the
// capture is complete), the capture's start as year, month, day, hour, minute and second, and the
// up-counter.
inline constexpr int32_t AudtCaptAddr = 382;
inline constexpr int32_t AudtPollAddr = 383;
enum AudtPollWord : int16_t { AudtPollDown, AudtPollWclk, AudtPollUp = 8, AudtPollSize };
// The temperature and pressure base factors of a linear gas meter, two floats in group 3 of the
// scan's block.
inline constexpr int16_t AudtBaseFctrWord = 94;

// In the order a scan reads them. The analysis comes as fractions scaled by 10000 (group 1) or as
// high-precision floats (group 1 and its extension, group 1a), in read order; AudtGrupCmpt marks
// the analysis distributed by component, which no block holds.
enum AudtGrup : int8_t {
    AudtGrupAnlz,
    AudtGrupAnlzHigh,
    AudtGrupAnlzExtn,
    AudtGrupAcum,
    AudtGrupInpt,
    AudtGrupCalc,
    AudtGrupLiqd,
    AudtGrupPuls,
    AudtGrupCmpt,
};
struct AudtGrupRec {
    int16_t nOfst;     // first word in the scan's block
    int16_t nSize;
    const char *pName; // as the status line names the group
};
inline constexpr AudtGrupRec AudtGrupInfo[] = {{400, 24, "1"}, {400, 30, "1"},  {50, 18, "1a"},
                                               {440, 24, "2"}, {0, 100, "3"},  {100, 100, "4"},
                                               {222, 38, "5"}, {340, 60, "6"}, {0, 0, ""}};

// A row a slot, in slot order (row n is slot n, AudtScan::operator[]); nWord counts from the scan's
// block. The rows past the slots take the analysis as read (rule SlotAnlz: nIndx 1 floats, 0
// fractions scaled by 10000); accumulator totalizers are split-double by the meter's control
// options (rule Acum); a raw input (rule Iscl) reads under input nIndx's scaling.
RegTabl<AudtScan> AudtScanFlds();

// The text of a value of the scan (a member of s itself), as the details window and the report
// show it: empty until its group has been read, or where the table has no row for it.
QString AudtTextAt(const AudtScan &s, const void *pValu);
template <class T> QString AudtText(const AudtScan &s, const T &v) { return AudtTextAt(s, &v); }

// ---------------------------------------------------------------------------------------------
// Event log: the header and the ring of records after it are input registers; from firmware 2.06
// the module hands the events through its download window (holding registers) instead, and before
// it a word of the site's holding registers purges the events downloaded.

inline constexpr int32_t EvlgHeadAddr = 40000;
inline constexpr int32_t EvlgRingAddr = 40008;
inline constexpr int32_t EvlgWndwAddr = 65400;
inline constexpr int16_t EvlgWndwSize = 116;
inline constexpr int32_t EvlgPurgAddr = 200;

// ---------------------------------------------------------------------------------------------
// Archive files (0 daily, 1 hourly). In the meter's area (MetrAddr): the current record and the
// file's header, the hourly file's RkivFileStrd registers after the daily's, and the age register
// that selects a record for the window. In the meter's archive area (RkivLoclAddr): the local
// records, the hourly file's after the daily's local area (RkivLoclArea). The window
// (RkivWndwAddr) on the record selected: RkivFileStrd registers a file.

inline constexpr int16_t RkivCurrOfst = 1900;
inline constexpr int16_t RkivHedrOfst = 1940;
inline constexpr int16_t RkivFileStrd = 50;
inline constexpr int16_t RkivAgeOfst = 300;

struct RkivAddrRec {
    int32_t Curr = 0; // holding: the current record
    int32_t Age = 0;  // holding: the age to show in the window
    int32_t Locl = 0; // input: the first local record (age 1)
    int32_t Wndw = 0; // input: the window
};
// Meter m's (1..16) registers of file nFile (0 or 1).
RkivAddrRec RkivFileAddr(int16_t m, int16_t nFile);
