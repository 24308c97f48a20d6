#pragma once
// "Measurement Configuration Changed": the module's configuration-changed words as grids of bits,
// the base words (prover, site, meters) or one stream of every meter, with the name of the bit
// under the selected cell. Reads SiteImage; changes nothing.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class SpinPair;

// Names of the 16 bits of each row kind: 0 prover, 1 site, 2 meter, 3 stream. bPrvr: the prover
// row is shown (module firmware 2.07 or later); otherwise the prover's names stay empty.
using CnfgChngTabl = std::array<std::array<QString, 16>, 4>;
CnfgChngTabl CnfgChngBits(bool bPrvr);

class frmMchg : public QDialog {
    Q_OBJECT
public:
    explicit frmMchg(QWidget *pParent = nullptr);

    // Shows stream nValu in the stream grid.
    void SetStrm(int16_t nValu);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void GridHead(QTableWidget *g, const QString &sText, int n);
    void GridRow(QTableWidget *g, int r, const QString &sName, int16_t nWord);
    void MchgBaseShow();
    void MchgStrmShow();
    void MchgBitNote(QTableWidget *g);
    void StrmStep(int d);
    void txtStrm_Lost();

    QTableWidget *grdBase = nullptr;
    QTableWidget *grdStrm = nullptr;
    QRadioButton *optBase = nullptr;
    QRadioButton *optStrm = nullptr;
    QLineEdit *txtStrm = nullptr;
    SpinPair *spnStrm = nullptr;
    QPushButton *cmdClos = nullptr;
    QLabel *lblNote = nullptr;
    CnfgChngTabl m_aBits;
    bool m_bPrvr = false;
    int16_t m_nStrm = 1;
    bool m_bFill = false;
};
