/*
 * Reads a module's identification block and decides whether the module is accepted. MdulVrfy
 * fetches the registers and hands them to MdulVrfyRegs, which looks up the type, checks the
 * firmware and then fills the shared MdulIdnt with identity and access bits.
 */
#include "link/MdulVrfy.h"

#include "forms/EntryUtil.h"
#include "link/CommCnct.h"
#include "link/MbusUtil.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "platform/MbusCtrl.h"

int16_t MdulVrfyRegs(const uint16_t aReg[IdntRegCnt], int16_t nMdlT)
{
    const int16_t nCod1 = int16_t(aReg[0]);
    const int16_t nCod2 = int16_t(aReg[1]);
    const uint32_t nFirm = aReg[2];
    // The exact firmware is tried first. A match found only with -1 in its place still names the
    // type, but leaves bFirmKnown false and ends in MdulVrfyFirm.
    int16_t t = MdlTFind(nCod1, nCod2, int32_t(nFirm));
    bool bFirmKnown = t != 0;
    if (!bFirmKnown)
        t = MdlTFind(nCod1, nCod2, -1);
    if (nMdlT != 0 && t != nMdlT)
        t = 0;
    if (t <= 0 || t >= MdlTInfo.size())
        return MdulVrfyType;
    if (!bFirmKnown || nFirm >= 0x208) {
        MdulIdnt.MdlName = MdlTInfo[t].Mnam;
        MdulIdnt.VrsnText = VrsnText(int32_t(nFirm));
        return MdulVrfyFirm;
    }

    MdulIdntRec &m = MdulIdnt;
    m.MdlTIndx = t;
    m.IdntFlag = -1;
    m.ProdCod1 = nCod1;
    m.ProdCod2 = nCod2;
    m.FirmCode = nFirm;
    m.FirmRvsn = aReg[3];
    m.FirmText = VrsnRvsnText(int32_t(m.FirmCode), int32_t(m.FirmRvsn));
    m.SrlNmbr = PairLong(aReg[4], aReg[5]);
    m.SiteStat = aReg[6];
    m.PlcStat = int16_t(aReg[7] & 0xFF);
    // Register 7 holds two values: 0x0312 gives PlcStat 0x12 and EvlgSesn 3.
    m.EvlgSesn = int16_t(aReg[7] / 256);
    m.Word8 = int16_t(aReg[8]);
    m.PswdStat = int16_t(aReg[18]);
    m.PswdWrit = int16_t(aReg[9]);
    m.PswdRead = int16_t(aReg[19]);

    // Bits 4 and 5 of register 18: read and write granted without a password.
    uint16_t g = (aReg[18] >> 4) & 3;
    m.GrntBits = g;
    if (m.SiteStat & SiteStatHardPswd) {
        // The module checks passwords itself; bits 6 and 7 are what a login has opened.
        m.AcssBits |= ((aReg[18] >> 6) & 3) | g;
        return MdulVrfyOk;
    }
    // The module shows both passwords; one that guards access granted anyway does not count.
    if (g & AcssRead)
        m.PswdRead = 0;
    if (g & AcssWrit)
        m.PswdWrit = 0;
    // A read password alone also stands in for the write password: read 5 and write 0 become 5 and
    // 5, and grant nothing more. Read 0 and write 5 grant reading.
    if (m.PswdWrit == 0)
        m.PswdWrit = m.PswdRead;
    if (m.PswdWrit == 0 && m.PswdRead == 0)
        g |= AcssRead | AcssWrit;
    else if (m.PswdRead == 0)
        g |= AcssRead;
    // AcssBits only gains bits here, so access it already held stays.
    m.AcssBits |= g;
    m.GrntBits = g;
    return MdulVrfyOk;
}

int16_t MdulVrfy(QWidget *frmForm, MbusCtrl *pOcx, int16_t nMdlT)
{
    if (!pOcx)
        return MdulVrfyRead;
    MbusTranSet(pOcx, 3, 0, IdntRegCnt);
    MbusRfshWait(frmForm, pOcx, QStringLiteral("Verifying module connection"));
    if (pOcx->Result() != 0)
        return MdulVrfyRead;
    uint16_t aReg[IdntRegCnt];
    for (int i = 0; i < IdntRegCnt; ++i)
        aReg[i] = uint16_t(MbusWordGetU(pOcx, int16_t(i)));
    return MdulVrfyRegs(aReg, nMdlT);
}
