#pragma once
// Process Inputs: the current meter's inputs with their last raw and scaled values and the
// calibration bits, which Apply writes to the module.
#include "monitor/MtrdDetl.h"

class QCheckBox;

class frmPvin : public MonrDetl {
    Q_OBJECT
public:
    frmPvin();
    void Form_SlctMetr() override;

    uint32_t WorkWord() const { return m_nWork; }
    // The input index of each shown row.
    const std::array<int16_t, 5> &Rows() const { return m_aIndx; }
    int RowCount() const { return m_nRows; }

protected:
    void Rfsh(bool bFmat) override;
    void ClosClck() override;

private:
    void PvinAplyEnab();
    void chkCalb_Click(int i);
    void cmdAply_Click();

    uint32_t m_nWork = 0;
    bool m_bDiff = false;
    int m_nRows = 0;
    std::array<int16_t, 5> m_aIndx{};
    std::array<QFrame *, 5> pnlPvbl{};
    std::array<QLabel *, 5> lblPvbl{}, lblUnit{};
    std::array<QLineEdit *, 5> txtPvin{}, txtPvfp{};
    std::array<QCheckBox *, 5> chkCalb{};
    QPushButton *cmdAply = nullptr;
};
