/*
 * Converts between registers held by the transfer control and the records for device identity,
 * meter and prover class, input scaling, units and accumulators. n is the register where a record
 * starts, and the fields lie at fixed distances from it. No transaction is run here: a Get needs
 * the registers read beforehand, and a Put leaves sending to the caller.
 */
#include "CdecStub.h"

#include "LinkState.h"
#include "MbusUtil.h"
#include "MdlType.h"
#include "MetrClss.h"
#include "MetrSync.h"
#include "UnitUtil.h"

// Lengths are in characters, two to a register: 10 characters take 5 registers and 20 take 10, so
// the block spans 30. DvidPut must keep the same offsets.
void DvidGet(DvidBlok &dvid, MbusCtrl *pOcx, int16_t n)
{
    dvid.Kind = MbusStrgGet(pOcx, n, 10).trimmed();
    dvid.Makr = MbusStrgGet(pOcx, int16_t(n + 5), 20).trimmed();
    dvid.Modl = MbusStrgGet(pOcx, int16_t(n + 15), 10).trimmed();
    dvid.Srln = MbusStrgGet(pOcx, int16_t(n + 20), 10).trimmed();
    dvid.SizeMtrl = MbusStrgGet(pOcx, int16_t(n + 25), 10).trimmed();
}

void DvidPut(const DvidBlok &dvid, MbusCtrl *pOcx, int16_t n)
{
    MbusStrgPut(pOcx, n, dvid.Kind, 10);
    MbusStrgPut(pOcx, int16_t(n + 5), dvid.Makr, 20);
    MbusStrgPut(pOcx, int16_t(n + 15), dvid.Modl, 10);
    MbusStrgPut(pOcx, int16_t(n + 20), dvid.Srln, 10);
    MbusStrgPut(pOcx, int16_t(n + 25), dvid.SizeMtrl, 10);
}

void MetrClasGet(MetrClss &clss, MbusCtrl *pOcx, int16_t n)
{
    clss.ClssWord = MbusWordGet(pOcx, n);
    clss.PrdGrup = MbusWordGet(pOcx, int16_t(n + 1));
    // Comes last, once both words are in the record.
    ClassDcod(clss);
}

// Each word packs two values, the first in the low byte: 0x0302 gives type 2 and master meter 3.
void PrvrClasGet(int16_t &nType, int16_t &nMstrMetr, int16_t &nUnitSyst, int16_t &nDnsUnit, MbusCtrl *pOcx,
                 int16_t n)
{
    const int16_t w0 = MbusWordGet(pOcx, n), w1 = MbusWordGet(pOcx, int16_t(n + 1));
    nType = int16_t(w0 & 255);
    nMstrMetr = int16_t(w0 / 256);
    nUnitSyst = int16_t(w1 & 255);
    nDnsUnit = int16_t(w1 / 256);
}

int16_t PvinScalGet(IsclRec &iscl, MbusCtrl *pOcx, int16_t n)
{
    iscl.ZeroScal = MbusFlotGet(pOcx, n);
    iscl.FullScal = MbusFlotGet(pOcx, int16_t(n + 2));
    iscl.Dflt = MbusFlotGet(pOcx, int16_t(n + 4));
    // The low byte is read as signed and reduced to its sign: 0xFF gives -1, 3 gives 1.
    const int16_t f = int8_t(MbusWordGetU(pOcx, int16_t(n + 6)) & 0xFF);
    iscl.RawFmat = f > 1 ? 1 : f < -1 ? -1 : f;
    return iscl.RawFmat;
}

void PvinScalPut(const IsclRec &iscl, MbusCtrl *pOcx, int16_t n)
{
    MbusFlotPut(pOcx, n, iscl.ZeroScal);
    MbusFlotPut(pOcx, int16_t(n + 2), iscl.FullScal);
    MbusFlotPut(pOcx, int16_t(n + 4), iscl.Dflt);
    // A positive format goes out as the model's own code, not as 1.
    MbusWordPut(pOcx, int16_t(n + 6), iscl.RawFmat > 0 ? MdlTCurr.I420Code : iscl.RawFmat);
}

void UnitCnfgGetPrvg(UnitCnfg &unit, int16_t nMdlT, int16_t nDevc, MbusCtrl *pOcx, int16_t n)
{
    const int16_t w = MbusWordGet(pOcx, n);
    unit.UnitCode[0] = int16_t(w & 255);
    if (SiteImage.FirmCode >= 0x0201) {
        const int16_t h = int16_t(w / 256);
        // The high byte holds two nibbles: 0x21 gives quantity 1 and period 2. Older firmware gets
        // fixed values, chosen by nDevc.
        unit.PrmQnty = int16_t(h & 15);
        unit.PrmPerd = int16_t(h / 16);
    } else if (nDevc != 0) {
        unit.PrmQnty = 2;
        unit.PrmPerd = 0;
    } else {
        unit.PrmQnty = 0;
        unit.PrmPerd = 2;
    }
    // Codes 1 to 9 come in threes over two registers: high byte, low byte, then a full word.
    const auto Hi = [&](int k) { return int16_t(MbusWordGetU(pOcx, int16_t(n + k)) >> 8); };
    const auto Lo = [&](int k) { return int16_t(MbusWordGetU(pOcx, int16_t(n + k)) & 0xFF); };
    unit.UnitCode[1] = Hi(1);
    unit.UnitCode[2] = Lo(1);
    unit.UnitCode[3] = MbusWordGet(pOcx, int16_t(n + 2));
    unit.UnitCode[4] = Hi(3);
    unit.UnitCode[5] = Lo(3);
    unit.UnitCode[6] = MbusWordGet(pOcx, int16_t(n + 4));
    unit.UnitCode[7] = Hi(5);
    unit.UnitCode[8] = Lo(5);
    unit.UnitCode[9] = MbusWordGet(pOcx, int16_t(n + 6));
    // Runs after the codes are set, so that the texts match them.
    UnitTextRfsh(unit, nMdlT, nDevc);
}

void AcumPairGet(int16_t m, AcumPair &pair, MbusCtrl *pOcx, int16_t n)
{
    // The range test guards the MetrOnln index; a meter number outside it is read as not split.
    const bool bSplt = m >= 1 && m <= MetrMax && (MetrOnln[m - 1].CtrlOpts & 0x100) != 0;
    pair.Acum = MbusAcumGet(pOcx, n, bSplt);
    pair.Rsdu = MbusFlotGet(pOcx, int16_t(n + 2));
}

// The stream number is ignored, since the split option belongs to the meter.
void AcumPairGetStrm(int16_t m, int16_t, AcumPair &pair, MbusCtrl *pOcx, int16_t n)
{
    AcumPairGet(m, pair, pOcx, n);
}
