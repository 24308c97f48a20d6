#pragma once
// The quantity that each of the current meter's four resettable accumulators accumulates. Each
// choice is stored at once.
#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

class frmRaSl : public QDialog {
    Q_OBJECT
public:
    explicit frmRaSl(QWidget *pParent = nullptr);

private:
    void UnitShow(int k);

    int16_t m_nMetr = 1;
    std::array<QComboBox *, 4> cboCval{};
    std::array<QLabel *, 4> lblUnit{};
    QPushButton *cmdDone = nullptr;
    QLabel *lblNote = nullptr;
};
