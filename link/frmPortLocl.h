#pragma once
// "Local Port Settings": the PC side of the serial link (PortLocl), applied to the serial control
// as each setting changes. No Cancel: closing keeps what was changed.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PortPanl;

class frmPortLocl : public QDialog {
    Q_OBJECT
public:
    explicit frmPortLocl(QWidget *pParent = nullptr);
    ~frmPortLocl() override;

    QComboBox *cboPort = nullptr;
    QComboBox *cboBaud = nullptr;
    QLineEdit *txtSlav = nullptr;
    QLineEdit *txtTmot = nullptr;
    QLabel *lblMbusStat = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdDone = nullptr;
    // Option groups, the button ids being the codes of PortLocl. All but optPort are the shared
    // port panel's.
    QButtonGroup *optPort = nullptr;
    QButtonGroup *optPrty = nullptr;
    QButtonGroup *optDbts = nullptr;
    QButtonGroup *optSbts = nullptr;
    QButtonGroup *optMode = nullptr;

    void done(int r) override;

private:
    void FormLoad();
    void PortShow();
    void PortAply();
    void cmdCopy_Click();
    void cmdDone_Click();
    PortPanl *m_pPanl = nullptr;
};
