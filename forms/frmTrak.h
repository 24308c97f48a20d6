#pragma once
// Progress window of long operations: names the operation in its caption and the current step in
// one line, and offers Cancel. While it is up the main window takes no input. The line follows the
// steps at most every TrakEvry milliseconds (a project's load has some 150 steps in a few
// milliseconds); the last step shows once that time is up.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QPushButton;

// Set when the user cancelled the operation shown; cleared by TrakInit. Long operations test it
// after each step and abandon the operation at once when it is set.
inline bool TrakCncl = false;

void TrakInit(const QString &sCptn, const QString &sActn);
void TrakActn(const QString &sActn);
void TrakTerm();
// The step last given, shown or about to be; empty while the window is not up.
QString TrakStep();
inline constexpr int TrakEvry = 50;
// The progress window while it is up, else null.
class frmTrak;
frmTrak *TrakForm();

class frmTrak : public QDialog {
    Q_OBJECT
public:
    explicit frmTrak(QWidget *pParent = nullptr);
    ~frmTrak() override;

    QLabel *lblActn = nullptr;
    QPushButton *cmdCncl = nullptr;

    // The step last given, and when the line last changed.
    QString m_sStep;
    QElapsedTimer m_tShwn;
    QTimer m_tmrShow;
    // The window fits its caption and step line (set by FormFit once they are both in).
    bool m_bFit = false;
    void StepShow();

protected:
    void reject() override;      // Esc and the close box cancel like the button
    void closeEvent(QCloseEvent *e) override;

private:
    void cmdCncl_Click();
};
