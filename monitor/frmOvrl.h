#pragma once
// The overall monitor: every meter of the connected module polled once or in Auto, shown two
// columns at a time, each poll's report and growing CSV left in the program's log texts for Print
// and Log.
#include "forms/FormIntf.h"
#include "model/ApplGlob.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <array>
#include <cstdint>

class MonrPoll;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class MbusCtrl;

// Registers the window by name, so that On-line > Overall Monitor opens it.
void OvrlFormReg();

class frmOvrl : public QWidget, public FormIntf {
    Q_OBJECT
public:
    // The value rows of a meter column, top to bottom, as OvrlRowTabl lists them.
    enum Row { AcmG, AcmS, AcmV, AcmE, AcmM, RatG, RatS, RatV, RatE, RatM, Temp, Pres, DifP, DFlw, Watr, RowCount };

    explicit frmOvrl(QWidget *pParent = nullptr);
    ~frmOvrl() override;

    void Form_SlctMetr() override;

    void OvrlShow(bool bForce);
    void OvrlPnlsArng();
    void OvrlMetrCount();
    void OvrlMetrStep(int nStep);
    void OvrlPoll();

    // For the tests and whoever drives the window.
    int16_t LeftMetr() const { return m_nLeft; }
    uint32_t PollMask() const { return m_nMask; }
    MonrPoll *Poll() const { return m_poll; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    struct Colm {
        QGroupBox *pnlPvbl = nullptr;
        QLineEdit *txtMtag = nullptr;
        QLineEdit *txtStmA = nullptr;
        std::array<QFrame *, RowCount> pnl{};
        std::array<QLineEdit *, RowCount> txt{};
        std::array<QLabel *, RowCount> lblUn{};
        int nLook = -1; // the tag's style as last set
    };
    void Layo(int i);
    void FormActv();
    void Unload();
    void cmdPoll_Click();
    void cmdLogf_Click();
    void cmdPrnt_Click();
    void cmdClos_Click();

    int16_t m_nLeft = 1;
    int16_t m_nArng = 0;
    std::array<int16_t, 16> m_aSeen{};
    uint32_t m_nMask = 0;
    bool m_bClsd = false;
    // The commands that replace the project stay locked while the window is loaded.
    std::optional<MenuLockGard> m_lock;
    bool m_bWclkSet = false, m_bWclkRed = false;
    MbusCtrl *m_pOcx = nullptr;
    MonrPoll *m_poll = nullptr;

    QGroupBox *pnlMetr = nullptr;
    QLineEdit *txtMetr = nullptr;
    QScrollBar *spnMetr = nullptr;
    QLineEdit *txtSnam = nullptr;
    QLineEdit *txtPjct = nullptr;
    QLineEdit *txtWclk = nullptr;
    QLabel *lblMtag = nullptr;
    std::array<Colm, 17> m_col{}; // 1..16
    QPushButton *cmdLogf = nullptr;
    QPushButton *cmdPrnt = nullptr;
    QPushButton *cmdClos = nullptr;
    QLabel *lblNote = nullptr;
    // The constructor's parts, in the order it builds the window.
    void MetrPnlMake();
    QGridLayout *NamePnlMake();
    QHBoxLayout *ColsMake();
    QGroupBox *MbusPnlMake();
    void HndlBind();
    void OvrlLoad();
};
