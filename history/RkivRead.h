#pragma once
// Archive records of the current meter: the store (RkivStor, model) laid out, read and decoded. The
// archive window mirrors the store in its grid through the RkivView it hands to each routine.
#include "model/HistStor.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class MbusCtrl;
class QWidget;

// The archive window, told of every change so that its grid follows the store.
class RkivView {
public:
    virtual ~RkivView() = default;
    // Row layout, descriptive column, name boxes and the disabled mark.
    virtual void RkivLayoShow() = 0;
    // Column count changed to RkivStor.ColmCnt, a new column standing at p (0: none new).
    virtual void RkivColmIns(int16_t p) = 0;
    // Column c's texts and colours changed.
    virtual void RkivColmShow(int16_t c) = 0;
    // Columns from first on moved or went: show first..RkivStor.ColmCnt again and drop the rest.
    virtual void RkivColmFrom(int16_t nFrst) = 0;
    // The age range of the file changed (RkivStor.AgeMax and its caption).
    virtual void RkivRangeShow(const QString &sCptn) = 0;
};

// Rebuilds the row layout of RkivStor.File for CurrMetr from the module-side image.
void RkivGridInit(RkivView *pView = nullptr);
// n > 0: the store keeps columns 1..min(old, n); 0: empty.
void RkivColmResize(int16_t n);
// Sets RkivStor.AgeMax and answers the range text ("Daily file: 0 current, 1 to 35 local."); a header
// whose counts the registers cannot hold offers the current record alone and answers its fault.
QString RkivRangeCptn();
// The fault of the header the module reported for the file: empty when its record counts fit the
// registers (no negative count, the local records within the file's local area, every age within
// 16 bits).
QString RkivHedrFalt(int16_t m, int16_t nFile);
// Raises the link and synchronises the meter; then the layout and the age range follow what the
// module reported.
bool RkivCnct(QWidget *frmForm, MbusCtrl *pOcx, RkivView *pView = nullptr);
// Reads the record of that age into its column; false when a transaction failed, the record size
// or (for an archived age) the record counts are not valid, or the table was reshaped while the
// read waited.
bool RkivRead(int16_t nAge, bool bUpdt, QWidget *frmForm, MbusCtrl *pOcx, RkivView *pView = nullptr);
// Decodes a record of nWord words (the record size) into the column: header, fixed items, data
// rows. Words past nWord stay empty.
void RkivDcod(RkivColmRec &colm, const uint16_t *pWord, int nWord);
// Removes the columns whose age lies in nFrom..nTo.
void RkivRmov(int16_t nFrom, int16_t nTo, RkivView *pView = nullptr);
// Every column gone, the layout rebuilt.
void RkivStorClr(RkivView *pView = nullptr);

// The status text of a record size that cannot be read.
QString RkivSizeText(int nSize);
