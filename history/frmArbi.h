#pragma once
// The value interpretation window: one archived 32-bit value whose meaning the dictionary leaves
// open, in six readings. Modeless; while it is loaded the archive window opens no other.
#include "forms/FormIntf.h"
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

// The six readings as texts: float, long, high and low word signed, high and low word unsigned.
std::array<QString, 6> ArbiText(int32_t nValu);

class frmArbi : public QWidget, public FormIntf {
    Q_OBJECT
public:
    explicit frmArbi(QWidget *pParent = nullptr);
    ~frmArbi() override;
    // The value to interpret, handed over by the archive window.
    void ValuSet(int32_t nValu);
    void ShowData();
    void Form_Rfsh(bool bFmat) override;

    std::array<QLabel *, 6> lblArbi{};
    std::array<QLineEdit *, 6> txtArbi{};
    QPushButton *cmdDone = nullptr;

private:
    int32_t m_nValu = 0;
};
