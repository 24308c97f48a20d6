#pragma once
// Accumulators: the current meter's accumulators, of the meter or of one stream, and the reset of
// its resettable accumulators.
#include "monitor/MtrdDetl.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QScrollBar;

class frmAcma : public MonrDetl {
    Q_OBJECT
public:
    frmAcma();
    void SlctStrm(int16_t nValu);
    void AcmaStrmStep(int nStep);

    struct Item {
        int16_t Indx = 0;  // value class, or resettable number 0-3
        bool Rset = false;
        QString Labl;
    };
    const std::vector<Item> &Rows() const { return m_aRow; }
    int16_t ShownStrm() const { return m_nStrm; }
    // The reset selection: bit 4 + r for resettable accumulator r + 1.
    uint32_t RsetMask() const { return m_nRset; }

protected:
    void Rfsh(bool bFmat) override;

private:
    void Layo();
    void ckbRset_Click(int i);
    void cmdAply_Click();

    std::vector<Item> m_aRow;
    int16_t m_nMetr = 0;
    bool m_bStrm = false;
    int16_t m_nStrm = 1;
    uint32_t m_nRset = 0;
    QGroupBox *pnlStrm = nullptr;
    QRadioButton *optStrm[2] = {};
    QLineEdit *txtStrm = nullptr;
    QScrollBar *spnStrm = nullptr;
    QPushButton *cmdActv = nullptr;
    std::array<QFrame *, 10> pnlAcum{};
    std::array<QLabel *, 10> lblAcum{};
    std::array<QLineEdit *, 10> txtTotl{}, txtRsdu{};
    std::array<QCheckBox *, 10> ckbRset{};
    QPushButton *cmdAply = nullptr;
};
