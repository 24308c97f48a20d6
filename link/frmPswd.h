#pragma once
// The "Password" window: verifies a password for the access a request needs, or changes one of
// the module's two passwords. Entries are masked and never shown, stored or logged.
#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Shows the window modal, as PswdParm asks.
void PswdShow();

class frmPswd : public QDialog {
    Q_OBJECT
public:
    explicit frmPswd(QWidget *pParent = nullptr);
    ~frmPswd() override;

    QFrame *fraSlct = nullptr;
    QFrame *fraPswd = nullptr;
    QRadioButton *optSlct[3] = {};   // 1 read-only, 2 write-enable
    QLabel *lblSlct = nullptr;
    QLabel *lblPswd = nullptr;
    QLineEdit *txtPswd = nullptr;
    QPushButton *cmdDone = nullptr;
    QPushButton *cmdCncl = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormLoad();
    void FormActv();
    bool PswdTake();   // the entry box's leaving check
    void cmdDone_Click();
    void PswdLgin();
    void PswdWrit();
    // One write of a single register; true when it succeeded, else its message has been shown.
    bool RegWrit(int16_t nReg, int16_t nValu, const QString &sFail);

    int16_t m_nStep = 0;
    int16_t m_nValu = 0;
    int16_t m_nNew = 0;
    bool m_bFcsd = false;
};
