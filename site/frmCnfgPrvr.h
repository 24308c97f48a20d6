#pragma once
// "Prover Configuration": the project's prover edited in place: type, master meter, unit system,
// density unit and tag, the fields that apply to the type and options, and the dialogs for
// identification, variation limits, options, process inputs and PLC images; Read and Write
// exchange it with a module of firmware 2.07 or later.
#include "site/SiteChld.h"

#include <QHash>
#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SpinPair;

class frmCnfgPrvr : public SiteChld {
    Q_OBJECT
public:
    explicit frmCnfgPrvr(QWidget *pParent = nullptr);

    void DsplCnfg();
    void SetMtr1(int16_t n);
    void StepMtr1(int d);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FldLost(int f);
    void txtVMt1_Lost();
    void txtVszU_Click();
    void cmdRead_Click();
    void cmdWrit_Click();
    void cmdIdnt_Click();
    void cmdVopt_Click();
    void cmdIscl_Click();
    void cmdVlmt_Click();
    void cmdPlcG_Click();

    QFrame *pnlVtyp = nullptr;
    QComboBox *cboVtyp = nullptr;
    QFrame *pnlVMt1 = nullptr;
    QLineEdit *txtVMt1 = nullptr;
    SpinPair *spnVMt1 = nullptr;
    QFrame *pnlMsys = nullptr;
    std::array<QRadioButton *, 2> optMsys{};
    QFrame *pnlDnsU = nullptr;
    std::array<QRadioButton *, 3> optDnsU{};
    QWidget *pnlVtag = nullptr;
    QLineEdit *txtVtag = nullptr;
    QPushButton *cmdIdnt = nullptr;
    QPushButton *cmdVopt = nullptr;
    QPushButton *cmdIscl = nullptr;
    QPushButton *cmdVlmt = nullptr;
    QPushButton *cmdPlcG = nullptr;
    QWidget *pnlPrvr = nullptr;
    // Field panels by PrvrFld, then cboIfMp's, cboIfVp's and txtVszU's.
    QHash<QString, QFrame *> m_aPnl;
    QHash<QString, QLabel *> m_aLbl;
    std::array<QLineEdit *, 16> txtFld{};
    QComboBox *cboIfMp = nullptr;
    QComboBox *cboIfVp = nullptr;
    QLineEdit *txtVszU = nullptr;
    QPushButton *cmdRead = nullptr;
    QPushButton *cmdWrit = nullptr;
    QPushButton *cmdDone = nullptr;
    QLabel *lblMbusStat = nullptr;
    QLabel *lblMbusTime = nullptr;
    bool m_bShow = false;
    // The constructor's parts, in the order it builds the window.
    void VtypMake();
    QGroupBox *FldMake();
    void NoteBind();
    void HndlBind();
    void PrvrLoad();
};
