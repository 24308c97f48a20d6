#pragma once
// Where a record of one archive file of the current meter can be read, for an age the user picks:
// a help window that reads nothing and changes nothing.
#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class SpinBtn;

// What the archive configuration window hands the window.
struct RkivAddrParmRec {
    int16_t File = 0;        // 0 daily, 1 hourly
    int16_t RcrdType = 0;
    int16_t XsizRcrd = 0;    // extended file size, records
    int16_t ItemOfst = -1;   // word offset of the selected layout item, -1 none
    bool ItemTwoW = false;   // that item is a two-register point
};

// The addresses of meter m's file as its RkivAddrParmRec describes it.
struct RkivAddrInfo {
    int16_t m = 1;
    int32_t RcrdSize = 0;   // S
    int32_t LoclRcds = 0;   // L
    int32_t AgeMax = 0;     // A
    int32_t CurrReg = 0;    // holding register of the current record
    int32_t LoclReg = 0;    // input register of the first local record
    int32_t AgeReg = 0;     // holding register taking the age
    int32_t WndwReg = 0;    // input register of the read window
    int16_t ItemOfst = -1;  // the selected layout item, as handed over
    bool ItemTwoW = false;
};
RkivAddrInfo RkivAddrCalc(int16_t m, const RkivAddrParmRec &p);
// The text telling where the record of age N lies.
QString AddrText(const RkivAddrInfo &a, int32_t N);

class frmRkivAddr : public QDialog {
    Q_OBJECT
public:
    explicit frmRkivAddr(const RkivAddrParmRec &parm = {}, QWidget *parent = nullptr);
    int32_t Age() const { return m_nAge; }
    void AgeStep(int nDelta);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void AgeShow();

    RkivAddrParmRec m_parm;
    RkivAddrInfo m_info;
    int32_t m_nAge = 0;
    std::array<QWidget *, 4> pnlGrup{};
    QLineEdit *txtRkAg = nullptr;
    SpinBtn *spnRkAg = nullptr;
    QLabel *lblAddr = nullptr;
    QPushButton *cmdClos = nullptr;
};
