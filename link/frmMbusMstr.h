#pragma once
// The engineer's general Modbus tool: any register or bit of the module, read or written once or
// on a timer, shown as 16-bit words and as 32-bit pairs. It keeps its own copy of the PC link
// settings and talks to the shared control directly, without the connection levels.
#include "forms/FormIntf.h"
#include "model/LinkState.h"

#include <QWidget>
#include <array>
#include <cstdint>

class PortPanl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

// Registers the window with the main window's opener, so that Communications > Modbus Master
// loads it (or brings it forward).
void MbusMstrFormReg();
// Loads the window, or brings it forward when it is open, and gives it the focus.
QWidget *MbusMstrOpen();

class frmMbusMstr : public QWidget, public FormIntf {
    Q_OBJECT
public:
    static constexpr int RowCount = 20;
    static constexpr int ValuCount = 1000;
    static constexpr int RegsMaxm = 125;    // registers a read carries
    static constexpr int BitsMaxm = 1000;   // bits the window handles in one block
    static constexpr int ScrlMaxm = RegsMaxm - RowCount;

    explicit frmMbusMstr(QWidget *pParent = nullptr);
    ~frmMbusMstr() override;

    // Called as a transaction starts: the attempts counter.
    void ocxMbus_Execute() override;

    // Word pairs of the value block. Pair word 0 is the low half of the 32-bit quantity.
    void ArryUnpk(int i, uint16_t aPair[2]) const;
    void ArryPack(int i, const uint16_t aPair[2]);
    float ArryFlotGet(int i) const;
    void ArryFlotPut(int i, float nValu);
    int32_t ArryLongGet(int i) const;
    void ArryLongPut(int i, int32_t nValu);

    // Function code of the chosen bank and direction; 0 when the bank cannot be written.
    int16_t MstrFctn() const;
    void MstrPortAply();
    void MstrPortShow();
    void MstrValuLayo();
    void MstrValuShow();
    void MstrEntrSend(QLineEdit *pBox);
    void MstrSend();

    // The window's state, for the tests and for whoever drives it.
    const PortLoclRec &Port() const { return m_port; }
    int16_t Valu(int k) const { return k >= 0 && k < ValuCount ? m_aValu[k] : int16_t(0); }
    bool Frsh(int k) const { return k >= 0 && k <= ValuCount ? m_aFrsh[k] : false; }
    int32_t Ofst() const { return m_nOfst; }
    int16_t Cont() const { return m_nCont; }
    int16_t WordOrdr() const { return m_nWord; }
    bool EntrErr() const { return m_bEntrErr; }
    QTimer *tmrAuto = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void FormLoad();
    void FormActv();
    void BankClck(int nIndx);
    void DrctClck(bool bWrit);
    void AutoClck(bool bAuto);
    void AutoTick();
    void SendClck();
    void ClosClck();
    void ValuWLost(int i);
    void ValuDLost(int d);
    void FrshClr();
    int ValuWords() const;  // data words the count covers
    int Step() const { return m_bBits ? 16 : 1; }
    int ScrlPosn() const;
    bool DsplFlot() const;
    bool DsplLong() const;

    PortPanl *m_pPanl = nullptr;  // the port lists and options, the slave and time-out boxes
    QLineEdit *txtPsta = nullptr;
    QComboBox *cboPort = nullptr;
    QComboBox *cboBaud = nullptr;
    QLineEdit *txtSlav = nullptr;
    QLineEdit *txtTmot = nullptr;
    QRadioButton *optRead = nullptr;
    QRadioButton *optWrit = nullptr;
    QComboBox *cboBank = nullptr;
    QLineEdit *txtRgad = nullptr;
    QLineEdit *txtNreg = nullptr;
    QPushButton *cmdSend = nullptr;
    std::array<QRadioButton *, 2> optAuto{};
    QLineEdit *txtAuto = nullptr;
    QPushButton *cmdClos = nullptr;
    QLabel *lblAtmp = nullptr;
    QLabel *lblMbusTime = nullptr;
    QLabel *lblMbusStat = nullptr;
    QGroupBox *fraDsp32 = nullptr;
    QRadioButton *optDspL = nullptr;
    QRadioButton *optDspF = nullptr;
    QRadioButton *optDsp0 = nullptr;
    QCheckBox *ckbDspE = nullptr;
    QRadioButton *optDspO = nullptr;
    QRadioButton *optDspX = nullptr;
    QRadioButton *optDspD = nullptr;
    QGroupBox *fraDsp8 = nullptr;
    QRadioButton *optDsp8 = nullptr;
    QRadioButton *optDspB = nullptr;
    QGroupBox *fraValu = nullptr;
    std::array<QLabel *, RowCount> lblValA{};
    std::array<QLineEdit *, RowCount> txtValW{};
    std::array<QLineEdit *, RowCount / 2> txtValD{};
    QScrollBar *sbvValu = nullptr;

    PortLoclRec m_port;
    bool m_bPortShow = false;   // the port controls hold the settings: their clicks apply them
    bool m_bWrit = false;
    bool m_bBits = false;
    int32_t m_nOfst = 0;
    int16_t m_nCont = 0;
    std::array<int16_t, ValuCount> m_aValu{};
    std::array<bool, ValuCount + 1> m_aFrsh{};
    bool m_bAuto = false;
    float m_nAutoTime = 2.0f;
    int16_t m_nWord = 1;
    bool m_bEntrErr = false;
    bool m_bEntrSend = false;
    int32_t m_nAtmp = 0;
    bool m_bSend = false;       // a transaction of this window is in flight
    bool m_bClsd = false;
    // Controls this window makes alike.
    QGroupBox *GrupMake(const char *sTitle, const QList<QWidget *> &aCtrl);
    // The constructor's parts, in the order it builds the window.
    QGroupBox *PortMake();
    QGroupBox *TranMake();
    QGroupBox *ActnMake();
    QGroupBox *RsltMake();
    QGroupBox *DsplMake();
    void ValuMake();
};
