#pragma once
// Print Configuration: the sections of the configuration report to print. Its only result is
// Mask(): the selection on Print, 0 on Cancel.
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;

class frmPrnt : public QDialog {
    Q_OBJECT
public:
    explicit frmPrnt(QWidget *pParent = nullptr);

    void PrntMaskShow(int32_t nValu);
    int32_t Mask() const { return m_nMask; }

    // Esc and the window's close box cancel as the Cancel button does.
    void reject() override;

private:
    void Form_Load();
    void ckbPrnt_Click(int nIndx);
    void cmdCler_Click();
    void cmdSlct_Click();
    void cmdCncl_Click();
    void cmdDone_Click();

    std::array<QCheckBox *, 20> m_ckbPrnt{};
    int32_t m_nMask = 0;
};
