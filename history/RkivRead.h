#pragma once
// Archive records of the current meter: the row layout of the selected file, the column store of
// the records read (one column per age, ascending), and the reading and decoding of one record.
// There is one archive window, so the store is program-wide; the window mirrors it in its grid
// through RkivView.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class MbusCtrl;
class QWidget;

inline constexpr int RkivRowMax = 42;

// One grid row below the header: where its value starts in the record and how it reads.
struct RkivRowDefRec {
    int16_t Ofst = 0;   // record word of the value
    int16_t Entr = 0;   // dictionary entry, 0 when none applies to the meter
    int16_t TwoReg = 0; // 1: the value takes two record words
    int16_t Alrm = 0;   // 1: the meter's alarm word
    int16_t Mult = 0;   // -1: an arbitrary 32-bit value, read on request
};

// A decoded value: empty, a float, or an integer. Integers are held wide so that an unsigned
// 32-bit count keeps its value.
struct RkivValu {
    enum Kind : int8_t { None, Flot, Intg };
    Kind eKind = None;
    float fFlot = 0.0f;
    int64_t nIntg = 0;
    double Dbl() const { return eKind == Flot ? double(fFlot) : double(nIntg); }
    // The value as the 32 bits the module archived.
    int32_t Lng() const;
};

// Colours as 0x00BBGGRR; RkivColrGrid leaves the grid's own colour.
inline constexpr uint32_t RkivColrGrid = 0xFFFFFFFF;
inline constexpr uint32_t RkivColrRed = 0x0000FF;
inline constexpr uint32_t RkivColrYelw = 0x00FFFF;
inline constexpr uint32_t RkivColrBlue = 0xFF0000;
inline constexpr uint32_t RkivColrBlck = 0x000000;

struct RkivCell {
    QString Text;
    uint32_t Fore = RkivColrGrid;
    uint32_t Back = RkivColrGrid;
};

// One record of one age as read and decoded; Cell[0] is the header ("Current" or the age).
struct RkivColmRec {
    int16_t Age = 0;
    int32_t Alrm = 0;   // cumulative meter alarms, 0 when the record type has none
    int32_t Stat = 0;   // cumulative meter status
    std::array<RkivValu, RkivRowMax + 1> Valu{};
    std::array<RkivCell, RkivRowMax + 1> Cell{};
};

// -1 until the window's first activation selects the daily file.
inline int16_t RkivFile = -1;
inline std::array<RkivRowDefRec, RkivRowMax + 1> RkivRowDef{};
inline int16_t RkivRowFrst = 1;
inline int16_t RkivRowCnt = 1;
// Element 0 is never used; columns 1..RkivColmCnt in ascending age.
inline std::vector<RkivColmRec> RkivColm(1);
inline int16_t RkivColmCnt = 0;
inline int16_t RkivDepth = 0;
inline int16_t RkivAgeMax = 0;
// The descriptive column: Desc[r] for rows 1..RkivRowCnt - 1; the grid is hidden for an
// unconfigured file.
inline std::array<RkivCell, RkivRowMax + 1> RkivDesc{};
inline bool RkivGridVisi = false;
// Raised by everything that reshapes the table (layout, clear, remove); a read that finds it
// changed after its wait stores nothing.
inline uint32_t RkivGnrt = 0;

// The archive window, told of every change so that its grid follows the store.
class RkivView {
public:
    virtual ~RkivView() = default;
    // Row layout, descriptive column, name boxes and the disabled mark.
    virtual void RkivLayoShow() = 0;
    // Column count changed to RkivColmCnt, a new column standing at p (0: none new).
    virtual void RkivColmIns(int16_t p) = 0;
    // Column c's texts and colours changed.
    virtual void RkivColmShow(int16_t c) = 0;
    // Columns from first on moved or went: show first..RkivColmCnt again and drop the rest.
    virtual void RkivColmFrom(int16_t nFrst) = 0;
    // The age range of the file changed (RkivAgeMax and its caption).
    virtual void RkivRangeShow(const QString &sCptn) = 0;
};
inline RkivView *RkivViewCurr = nullptr;

// Rebuilds the row layout of RkivFile for CurrMetr from the module-side image.
void RkivGridInit();
// n > 0: the store keeps columns 1..min(old, n); 0: empty.
void RkivColmResize(int16_t n);
// Sets RkivAgeMax and answers the range text ("Daily file: 0 current, 1 to 35 local."); a header
// whose counts the registers cannot hold offers the current record alone and answers its fault.
QString RkivRangeCptn();
// The fault of the header the module reported for the file: empty when its record counts fit the
// registers (no negative count, the local records within the file's local area, every age within
// 16 bits).
QString RkivHedrFalt(int16_t m, int16_t nFile);
// Raises the link and synchronises the meter; then the layout and the age range follow what the
// module reported.
bool RkivCnct(QWidget *frmForm, MbusCtrl *pOcx);
// Reads the record of that age into its column; false when a transaction failed, the record size
// or (for an archived age) the record counts are not valid, or the table was reshaped while the
// read waited.
bool RkivRead(int16_t nAge, bool bUpdt, QWidget *frmForm, MbusCtrl *pOcx);
// Decodes a record of nWord words (the record size) into the column: header, fixed items, data
// rows. Words past nWord stay empty.
void RkivDcod(RkivColmRec &colm, const uint16_t *pWord, int nWord);
// Removes the columns whose age lies in nFrom..nTo.
void RkivRmov(int16_t nFrom, int16_t nTo);
// Every column gone, the layout rebuilt.
void RkivStorClr();

// The status text of a record size that cannot be read.
QString RkivSizeText(int nSize);
