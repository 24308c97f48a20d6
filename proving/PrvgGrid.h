#pragma once
// The readings grid of the proving window as data: which rows the prover in use has, what each
// cell of a run's column shows and in which colour, which alarm bits apply to the prover, and the
// option-bit editor records that show an alarm word.
#include <QString>
#include <cstdint>
#include <vector>

struct BmapDefn;

// Row kinds: 0 a heading, 1..54 a quantity.
inline constexpr int PrvgKindMax = 54;

struct PrvgRowRec {
    int16_t Styl = 0;        // 1 heading, 2 value, 3 alarm word or count
    int16_t Kind = 0;        // PrvgRowKind
    QString Text;
};
// The rows of the prover configuration in use (without the heading row 0).
std::vector<PrvgRowRec> PrvgRowsMake();

// The alarm bits that apply to the prover configuration in use.
struct PrvgBitsRec {
    uint32_t Pinp = 0;       // PrvgPinpBits
    uint32_t Rdng = 0;       // PrvgRdngBits
    uint32_t Calc = 0;       // PrvgCalcBits
};
PrvgBitsRec PrvgBitsMake();

// One cell of a run's column: its text and what colours it.
enum class PrvgCellColr { Grey, Value, Alarm };
struct PrvgCellRec {
    QString Text;
    PrvgCellColr Colr = PrvgCellColr::Grey;
};
// The cell of row kind nKind in the column of record r (0 the average).
PrvgCellRec PrvgCellMake(int nKind, int r);

// Which alarm word a row shows: 2 process input, 3 readings, 22 calculation; other kinds none.
enum PrvgAlrmKind { PrvgAlrmPinp = 2, PrvgAlrmRdng = 3, PrvgAlrmCalc = 22 };
// Fills the view-only editor record of an alarm word, labels masked by the prover's bits.
void PrvgAlrmDefn(BmapDefn &d, int nKind, uint32_t nValu, const PrvgBitsRec &bits);
