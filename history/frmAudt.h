#pragma once
// The Meter Audit Scan window: selects the meter and the number of scans, runs the audit, shows
// the header values the meter's kind calls for, opens the scan details, and logs or prints.
#include "history/AudtRead.h"
#include "history/AudtRpt.h"
#include "history/HistCtrl.h"

#include <QPointer>
#include <QWidget>
#include <array>

class CmndGard;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

void AudtFormReg();

class frmAudt : public HistForm, public AudtView {
    Q_OBJECT
public:
    explicit frmAudt(QWidget *pParent = nullptr);
    ~frmAudt() override;

    void Form_SlctMetr() override;
    void AudtClear();
    void AudtLabels();
    void AudtMetrStep(int nDelta);
    void AudtScanStep(int nDelta);

    // AudtView
    void AudtShow() override;
    void AudtReadFlag() override;
    void AudtScanDone(int16_t n) override;
    bool AudtStop() const override;

    AudtHeadRec AudtHead;
    AudtRptRec Rpt;
    bool ReadFlag = false;

    QLineEdit *txtMetr, *txtAscn, *txtSnam, *txtPjct, *txtMtag, *txtStmA, *txtWclk, *txtCtUp, *txtCtDn, *txtBrPs,
        *txtBnDn, *txtShrk, *txtVisc, *txtFacT, *txtFacP, *txtOrfT, *txtTubT, *txtOrfD, *txtTubD, *txtOrfA, *txtTubA;
    std::array<QLineEdit *, 6> txtFctr{}, txtRate{};
    SpinBtn *spnMetr, *spnAscn;
    QLabel *lblBrPs, *lblBnDn, *lblDfmT, *lblDfmA, *lblMbusStat, *lblMbusTime, *lblNote;
    QWidget *pnlStmA, *pnlBnDn, *pnlShrk, *pnlVisc, *pnlFacT, *pnlFacP;
    QGroupBox *pnlDfme, *pnlCrvg, *pnlMbus;
    QPushButton *cmdRead, *cmdDetl, *cmdLogf, *cmdPrnt, *cmdClos;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void FormActv() override;
    void MetrLost();
    void AscnLost();
    void CmdRead();
    void CmdDetl();
    void CmdLogf();
    void CmdPrnt();
    AudtRptName Names() const;

    QString m_sNote;
    bool m_bRead = false; // a Read is running
    bool m_bStop = false; // the running Read is to end (Esc)
    const CmndGard *m_pCmnd = nullptr; // the running Read's command
    // The constructor's parts, in the order it builds the window.
    QWidget *PairMake(const char *sKey, const QString &sLabl, QLineEdit *&pBox, QLabel **ppLabl = nullptr);
    QLayout *TopMake();
    QLayout *LeftMake();
    QLayout *RightMake();
    void FormLoad();
    void BindMake();
};

