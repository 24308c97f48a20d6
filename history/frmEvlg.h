#pragma once
// The Event Log window: Poll, Download, Log or Print, then Commit or Abandon, the selection of the
// events and the acknowledgement method, the downloaded events in a grid, and the report.
#include "history/EvlgRpt.h"
#include "history/EvlgXchg.h"
#include "history/HistCtrl.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

void EvlgFormReg();

class frmEvlg : public HistForm, public EvlgView {
    Q_OBJECT
public:
    explicit frmEvlg(QWidget *pParent = nullptr);
    ~frmEvlg() override;

    // EvlgView
    void EvlgRowAdd(const EvlgRow &row) override;
    void EvlgStepShow(bool bChng) override;
    void EvlgRowMark() override;
    void EvlgRowUndo() override;
    void EvlgNameShow() override;

    void EvlgHeadShow();
    void EvlgSetupShow(bool bFild);
    void EvlgEvStStep(int nDelta);
    void EvlgEvEnStep(int nDelta);
    void EvlgGridReset();
    void EvlgGridAdd(const EvlgRow &row);

    EvlgXchg *Xchg = nullptr;
    EvlgRptRec EvlgRpt;

    QLineEdit *txtSnam, *txtPjct, *txtEvSt, *txtEvEn, *txtWclk, *txtEhEv, *txtEhDl, *txtDnld;
    SpinBtn *spnEvSt, *spnEvEn;
    QCheckBox *ckbEvMn;
    std::array<QRadioButton *, 3> optAckn{}; // 1 Brief, 2 Verbose
    QLabel *lblEvCt, *lblMbusStat, *lblMbusTime, *lblSnSt, *lblStep, *lblNote, *lblAckn;
    QGroupBox *pnlStup, *pnlEvhd, *pnlMbus, *pnlSave, *pnlExit;
    QPushButton *cmdPoll, *cmdDnld, *cmdLogf, *cmdPrnt, *cmdCmit, *cmdAbdn, *cmdClos;
    QTableWidget *grdEvlg;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void FormActv() override;
    void EvLost(bool bEn);
    void MnClck();
    void AcknClck(int i);
    void CmdLogf();
    void CmdPrnt();
    bool Test(QWidget *pBtn);

    int m_nRowNext = 1;
    // The grid's next row and the report when the download under way started.
    int m_nRowMark = 1;
    EvlgRptRec m_rptMark;
    bool m_bLoad = false;
    bool m_bRdsp = false;
    // The constructor's parts, in the order it builds the window.
    void PnlStupMake();
    void PnlEvhdMake();
    void PnlCmndMake();
    void LayoMake();
    void FormLoad();
    void HintMake();
    void BindMake();
};
