#pragma once
// The Meter Proving window: sets up, starts and steers a prove that the module runs, polls the
// prover by hand or on a timer, and shows the staging lamps, the prove's status and the readings
// and calculations of every completed run in a grid whose alarm words open a bit display.
#include "proving/PrvgGrid.h"
#include "proving/PrvgLogc.h"

#include "model/ApplGlob.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTableWidget;
class QTimer;
class frmBmap;

// Registers the proving window and its result views with the window framework's openers.
void PrvgFormReg();

class frmPrvg : public QWidget {
    Q_OBJECT
public:
    explicit frmPrvg(QWidget *pParent = nullptr);
    ~frmPrvg() override;

    // One poll; false only when a read failed.
    bool PrvgPoll(bool bDspl);
    bool PrvgInstPut(int16_t nBit, bool bSetp);
    void PrvgStatDspl(bool bFmat);
    void PrvgLayout();
    void PrvgSetpDspl();
    void PrvgCmdEnab();
    void PrvgRowsBild();
    void PrvgGridFill();
    void PrvgColsSet(int n);
    void PrvgColmFill(int r);
    void PrvgPinpAlrm(uint32_t nValu);
    void PrvgRdngAlrm(uint32_t nValu);
    void PrvgCalcAlrm(uint32_t nValu);

    const PrvgStteRec &Stte() const { return m_st; }
    const PrvgSetpRec &Setp() const { return m_setp; }
    const PrvgBitsRec &Bits() const { return m_bits; }
    // Row kind of each grid row (0 for headings and row 0), and the row of each kind (0 none).
    const std::vector<int16_t> &RowKind() const { return m_aRowKind; }
    int KindRow(int nKind) const;
    float UpdtTime() const { return m_fUpdt; }
    QTimer *tmrPoll = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void FormLoad();
    void FormActv();
    void PollTick();
    void PollOptClck(bool bAuto);
    void CmndClck(int16_t nBit, bool bSetp);
    void OptnClck(int nBit, bool bOn);
    void RqIpEnab();
    void MetrStep(int nStep);
    void CrveStep(int nStep);
    void GridClck(int nRow, int nCol);
    void AlrmShow(int nKind, uint32_t nValu);
    void SetpShow(bool bSetp, bool bAcpt);

    // Setup and acceptance
    QGroupBox *pnlEnAc = nullptr;
    QWidget *pnlEnab = nullptr, *pnlAcpt = nullptr;
    QWidget *pnlMtr1 = nullptr, *pnlVErr = nullptr, *pnlOprt = nullptr, *pnlRqIp = nullptr;
    QLineEdit *txtMtr1 = nullptr, *txtVErr = nullptr, *txtOprt = nullptr, *txtRqIp = nullptr;
    QScrollBar *spnMtr1 = nullptr, *spnRqIp = nullptr;
    QLabel *lblMtr1 = nullptr, *lblVErr = nullptr, *lblOprt = nullptr, *lblRqIp = nullptr, *lblRqIp2 = nullptr;
    std::array<QCheckBox *, 16> ckbVCtl{};
    QPushButton *cmdEnab = nullptr, *cmdAcpt = nullptr, *cmdRjct = nullptr;
    // Operation
    QPushButton *cmdCtnu = nullptr, *cmdPaus = nullptr, *cmdRunC = nullptr, *cmdRept = nullptr;
    // Staging
    QWidget *pnlMRat = nullptr, *pnlRunP = nullptr, *pnlUdir = nullptr, *pnlBdir = nullptr, *pnlMmtr = nullptr;
    QLineEdit *txtMRat = nullptr;
    QLabel *lblMRat = nullptr, *dspRunP = nullptr;
    std::array<QLabel *, 4> shpUdir{};
    std::array<QLabel *, 6> shpBdir{};
    std::array<QLabel *, 3> shpMmtr{};
    QLabel *lblBdirSlGF = nullptr, *lblBdirGtGt = nullptr, *lblBdirSlGB = nullptr;
    // Polling
    QPushButton *cmdPoll = nullptr;
    std::array<QRadioButton *, 2> optPoll{};
    QLineEdit *txtPoll = nullptr;
    // Results
    QPushButton *cmdCnct = nullptr;
    QLabel *lblVRslNone = nullptr;
    QWidget *pnlVRsl = nullptr, *pnlVSm1 = nullptr, *pnlAplCStrm = nullptr;
    QLabel *dspMMt1 = nullptr, *dspMSm1 = nullptr, *dspVSm1 = nullptr;
    QLabel *dspRCpl = nullptr, *dspRSlc = nullptr, *dspRAtm = nullptr;
    QLabel *dspTsBg = nullptr, *dspTsUp = nullptr, *dspTsAc = nullptr, *dspActv = nullptr;
    QLabel *lblAplCMain = nullptr, *dspAplCMain = nullptr;
    std::array<QLabel *, 5> dspAplCStrm{};
    QTableWidget *grdVRdC = nullptr;
    // Poll status
    QLabel *lblMbusStat = nullptr, *lblMbusTime = nullptr, *lblNote = nullptr;
    QPushButton *cmdClos = nullptr;

    PrvgStteRec m_st;
    PrvgSetpRec m_setp;
    PrvgBitsRec m_bits;
    float m_fUpdt = 4.0f;
    bool m_bAuto = false;
    bool m_bSetpOn = false, m_bAcptOn = false, m_bAcptBtns = false;
    bool m_bTick = false;       // a timer tick is running: later ticks are dropped
    bool m_bClsd = false;
    int m_nBild = 0;            // the grid is being built: its events are ignored
    std::vector<int16_t> m_aRowKind;
    std::array<int, PrvgKindMax + 1> m_aKindRow{};
    QPointer<frmBmap> loBmapValm, loBmapVAlR, loBmapVAlC;
    // The project-replacing commands stay locked while the window is loaded.
    std::optional<MenuLockGard> m_lock;
    // Controls this window makes alike.
    QScrollBar *SpinMake(const char *sName);
    QLabel *DsplMake(const char *sName);
    QLabel *LampMake(const QString &sName, const char *sText);
    // The constructor's parts, in the order it builds the window.
    void EnAcMake();
    QGroupBox *OprnMake();
    QGroupBox *StagMake();
    QGroupBox *PollMake();
    QGroupBox *RsltMake();
    QGroupBox *MbusMake();
    // The parts of FormLoad, in the order it runs them.
    void GridLoad();
    void EntrBind();
    void NoteBind();
    void BtnBind();
};
