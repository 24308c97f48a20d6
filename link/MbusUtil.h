#pragma once
// The thin layer every transfer uses around the serial Modbus control: one transaction's shape,
// the codecs between the control's 16-bit data words and the program's values, the application
// and release of the PC link settings, the wait for a transaction's end, and the result texts.
// Every routine takes the control first and keeps no state of its own.
#include "regmap/RegWord.h"

#include <QString>
#include <cstdint>
#include <vector>

class MbusCtrl;
struct PortLoclRec;

// The one control, hosted by the main window; tests set their own.
MbusCtrl *ocxMbus();
void ocxMbusSet(MbusCtrl *pOcx);

// One transaction (`MbusTran`) lives in the control's properties: function code, start register
// as decimal text, quantity.
void MbusTranSet(MbusCtrl *pOcx, int16_t nFctn, int32_t nStrt, int16_t nQnty);
// Data words 0 .. nQnty-1 := 0, so that the gaps of a block are written as 0.
void MbusTranClr(MbusCtrl *pOcx, int16_t nQnty);

// The transaction's data words (MemQty of them) as a register image, and an image put back into
// the data words from word 0.
std::vector<uint16_t> MbusImag(MbusCtrl *pOcx);
void MbusImagSet(MbusCtrl *pOcx, RegWordsC w);

// Codecs over DataWord(n), the register-image codecs (RegWord.h) on the control's data words.
// 32-bit values take words n (high half) and n+1 (low half).
int16_t MbusWordGet(MbusCtrl *pOcx, int16_t n);
int32_t MbusWordGetU(MbusCtrl *pOcx, int16_t n);
int16_t MbusWordPut(MbusCtrl *pOcx, int16_t n, int16_t nValu);
int32_t MbusWordPutU(MbusCtrl *pOcx, int16_t n, int32_t nValu);
int32_t MbusLongGet(MbusCtrl *pOcx, int16_t n);
int32_t MbusLongPut(MbusCtrl *pOcx, int16_t n, int32_t nValu);
float MbusFlotGet(MbusCtrl *pOcx, int16_t n);
float MbusFlotPut(MbusCtrl *pOcx, int16_t n, float nValu);
// Text: two characters a register, (nLen + 1) / 2 registers.
QString MbusStrgGet(MbusCtrl *pOcx, int16_t n, int16_t nLen);
QString MbusStrgPut(MbusCtrl *pOcx, int16_t n, const QString &sText, int16_t nLen);
uint32_t MbusAcumGet(MbusCtrl *pOcx, int16_t n, bool bSplt);
// Packed date-time: 0 reads "<clock not set>" here and "" in MbusDttmBlnk.
QString MbusDttmText(MbusCtrl *pOcx, int16_t n);
QString MbusDttmBlnk(MbusCtrl *pOcx, int16_t n, int32_t *pRaw = nullptr);

// The serial settings text of the link's codes: baud 300 * 2^nBaud, parity "NOE"[nPrty],
// 8 - nDbts data bits, nSbts + 1 stop bits, e.g. "9600,N,8,1".
QString MbusCommText(int16_t nBaud, int16_t nPrty, int16_t nDbts, int16_t nSbts);

// Applies the PC link settings to the control, waiting (yielding) until a port given up is let go;
// answers MbusPortOk.
bool MbusPortCnfg(MbusCtrl *pOcx, const PortLoclRec &p);
// The same settings onto the control without waiting or yielding: a change of port gives up the
// old one inside the control, ahead of the next transaction. For handlers that must not yield.
void MbusPortPut(MbusCtrl *pOcx, const PortLoclRec &p);
bool MbusPortOk(MbusCtrl *pOcx);
// Parks the control on adapter 255, giving up the COM port.
void MbusPortRlse(MbusCtrl *pOcx);
// Yields to the user interface until the control is no longer busy, then once more.
void MbusWait(MbusCtrl *pOcx);

// The text of a result code; a port that cannot be opened gets a second line naming the COM
// number, its device and the system's reason, when that was the current control's last result.
QString MbusErrText(int16_t nRslt);
