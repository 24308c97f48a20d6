#pragma once
// Archive files of the simulated module's meters. Each meter m has a daily (f 0) and an hourly
// (f 1) file: the header (record type, record size S, local records L, extended records E) at
// holding MetrAddr(m) + 1940 + 50 f, the current record at holding MetrAddr(m) + 1900 + 50 f,
// local records of ages 1..L at input 2500 (m - 1) + 1060 f + (age - 1) S, and a one-record window
// at input 60000 + 100 (m - 1) + 50 f that a function 6 write of an age to holding
// MetrAddr(m) + 300 + f fills. Every record word comes from SimRkivWord unless a test set it.
#include <QList>
#include <cstdint>
#include <functional>
#include <memory>

class ModSim;

struct SimRkivFile {
    int nType = 3;
    int nSize = 30;
    int nLocl = 35;
    int nExtn = 0;
};

class SimRkiv {
public:
    // Installs the window's select behaviour on the simulator; no file is written yet.
    explicit SimRkiv(ModSim &sim);
    // The default word w of the record of that age.
    static uint16_t Word(int m, int f, int nAge, int w);
    // Words of records that no test set come from fn in place of Word; set it before FileSet.
    void WordFnSet(std::function<uint16_t(int m, int f, int nAge, int w)> fn);
    // Writes the header and every current and local record of the file.
    void FileSet(int m, int f, const SimRkivFile &file);
    // One word of one record, kept across FileSet; written into the banks at once.
    void WordSet(int m, int f, int nAge, int w, uint16_t nValu);
    // Two words, high first.
    void LongSet(int m, int f, int nAge, int w, uint32_t nValu);
    // The archive layout the meter poll reads (holding MetrAddr(m) + 340 + 80 f): record type and
    // the dictionary register of each record word from the header on (-1 free).
    void LayoSet(int m, int f, int nType, const QList<int> &aReg);

private:
    struct Stat;
    ModSim &m_sim;
    std::shared_ptr<Stat> m_p;
};
