#pragma once
// "Prove Variation Limits": one row for each limit type that applies to the prover, in two
// columns, each limit edited in place in PrvrCnfg.
#include <QDialog>
#include <QList>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The limit types the prover window hands over; the dialog records the row that shows each.
struct VlmtItem {
    int16_t Type = 0;
    int16_t Row = 0;  // 100..113 first column, 200..213 second
};
inline QList<VlmtItem> VlmtList;

class frmVlmt : public QDialog {
    Q_OBJECT
public:
    explicit frmVlmt(QWidget *pParent = nullptr);

private:
    std::array<QFrame *, 28> pnlVlmt{};
    std::array<QLineEdit *, 28> txtVlmt{};
    std::array<QLabel *, 28> lblVlmt{};
    QPushButton *cmdDone = nullptr;
    QLabel *lblNote = nullptr;
};
