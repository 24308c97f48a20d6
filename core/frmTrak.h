#pragma once
// Progress window of long operations: names the operation in its caption and the current step in
// one line, and offers Cancel. While it is up the main window takes no input.
#include <QDialog>

class QLabel;
class QPushButton;

// Set when the user cancelled the operation shown; cleared by TrakInit. Long operations test it
// after each step and abandon the operation at once when it is set.
inline bool TrakCncl = false;

void TrakInit(const QString &sCptn, const QString &sActn);
void TrakActn(const QString &sActn);
void TrakTerm();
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

protected:
    void reject() override;      // Esc and the close box cancel like the button
    void closeEvent(QCloseEvent *e) override;

private:
    void cmdCncl_Click();
};
