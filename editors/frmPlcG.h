#pragma once
// The PLC address-block editor: where the module's data blocks lie in the PLC's holding-register
// image, and optionally the prefix of generated PLC tags. It edits only PlcgParm; the caller copies
// the result back when PlcgParm.OkRslt is set. The meter, site and prover windows open it.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmPlcG : public QDialog {
    Q_OBJECT
public:
    explicit frmPlcG(QWidget *parent = nullptr);

    void done(int r) override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Load();
    void AddrBind(int i);
    void PfixBind();
    void cmdOkOk_Click();
    void cmdCncl_Click();

    QWidget *pnlPfix = nullptr;
    QLineEdit *txtPfix = nullptr;
    std::array<QWidget *, 8> pnlPlcA{};
    std::array<QLabel *, 8> lblPlcA{};
    std::array<QLineEdit *, 8> txtAddr{};
    std::array<QLineEdit *, 8> txtSize{};
    QLabel *lblNote = nullptr;
    QPushButton *cmdCncl = nullptr;
    QPushButton *cmdOkOk = nullptr;
};

// Shows the editor modally over pOwnr on PlcgParm.
void PlcgShow(QWidget *pOwnr);
