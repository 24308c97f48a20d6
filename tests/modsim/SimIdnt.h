#pragma once
// The module's identification block (holding registers 0 to 19) and its two password schemes.
// Plain: the passwords show in registers 9 (write-enable) and 19 (read-only); the program compares.
// Hard (site status bit 8): registers 9 and 19 read 0; a password written to register 18 is a
// login that opens bits 6 (read) and 7 (write) of register 18, 0 logs out; a wrong one closes them.
#include <cstdint>
#include <memory>

class ModSim;

struct SimIdntRec {
    uint16_t ProdCod1 = 1756;
    uint16_t ProdCod2 = 164;
    uint16_t FirmCode = 0x0207;
    uint16_t FirmRvsn = 3;
    uint32_t SrlNmbr = 123456;
    bool HardPswd = false;
    uint16_t Grnt = 0;      // bit 0 read, bit 1 write: granted without a password (register 18 bits 4, 5)
    uint16_t Reg7 = 0x0201; // PLC status low byte, event-log sessions high byte
    int16_t PswdWrit = 0;
    int16_t PswdRead = 0;
};

class SimIdnt {
public:
    // Fills the block and installs the module's behaviour on sim.
    static std::shared_ptr<SimIdnt> Install(ModSim &sim, const SimIdntRec &r);

    SimIdntRec Rec() const;
    uint16_t Lgin() const;  // bits 0 and 1 opened by the current login
    int LginCnt() const;    // logins tried (non-zero writes to register 18)
    int LgotCnt() const;    // logouts (0 written to register 18)

private:
    void Post(ModSim &sim);  // the block as the module shows it
    void Writ(ModSim &sim, int nStrt, int nQnty);

    SimIdntRec m_r;
    uint16_t m_nLgin = 0;
    int m_nLginCnt = 0;
    int m_nLgotCnt = 0;
};
