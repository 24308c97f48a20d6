#pragma once
// "Site Configuration": edits the project's site record in place, shows what the module last
// reported about itself, exchanges the site with the module, and opens the port, remap, change
// flag, prover, meter, PLC image and password windows.
#include "site/SiteChld.h"

#include <array>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCnfgSite : public SiteChld {
    Q_OBJECT
public:
    explicit frmCnfgSite(QWidget *pParent = nullptr);

    void DsplCnfg();
    void DsplStat();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void cmdPoll_Click();
    void cmdRead_Click();
    void cmdWrit_Click();
    void cmdAckC_Click();
    void cmdMetr_Click();
    void cmdPrvr_Click();
    void cmdDone_Click();
    void cmdRmot_Click(int i);
    void cmdRmap_Click();
    void cmdPswd_Click();
    void cmdPlcG_Click();
    void txtIopt_Click();
    void txtEdPt_Click();
    void txtStat_Click();
    void txtMchg_Click();

    std::array<QLineEdit *, 14> txtFld{};
    QLabel *lblBrPs = nullptr;
    QLineEdit *txtIopt = nullptr;
    QLineEdit *txtSrnr = nullptr;
    QLineEdit *txtFvrs = nullptr;
    QLineEdit *txtPlcS = nullptr;
    QLineEdit *txtStat = nullptr;
    QLineEdit *txtEdPt = nullptr;
    QLineEdit *txtMchg = nullptr;
    QFrame *pnlEdTo = nullptr;
    QFrame *pnlEdLc = nullptr;
    QFrame *pnlEdPt = nullptr;
    QPushButton *cmdPoll = nullptr;
    QPushButton *cmdRead = nullptr;
    QPushButton *cmdWrit = nullptr;
    QPushButton *cmdAckC = nullptr;
    QPushButton *cmdMetr = nullptr;
    QPushButton *cmdPrvr = nullptr;
    QPushButton *cmdDone = nullptr;
    std::array<QPushButton *, 3> cmdRmot{};
    QPushButton *cmdRmap = nullptr;
    QPushButton *cmdPswd = nullptr;
    QPushButton *cmdPlcG = nullptr;
    QLabel *lblMbusStat = nullptr;
    QLabel *lblMbusTime = nullptr;
    // Controls this window makes alike.
    QPushButton *BtnMake(const QString &sName, const char *sText);
    QFrame *PanlMake(const char *sName, QLabel *l, QLineEdit *e);
    // The constructor's parts, in the order it builds the window.
    QGridLayout *FldMake();
    QGroupBox *StatMake();
    void BtnsMake();
    QGroupBox *MbusMake();
    void NoteBind();
    void FldBind();
    void SiteLoad();
};
