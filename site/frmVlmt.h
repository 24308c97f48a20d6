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

// A limit type the dialog shows, and the row that shows it.
struct VlmtItem {
    int16_t Type = 0;
    int16_t Row = 0;  // 100..113 first column, 200..213 second
};

class frmVlmt : public QDialog {
    Q_OBJECT
public:
    // The limit types that apply to the prover, in order.
    explicit frmVlmt(const QList<int16_t> &aType = {}, QWidget *pParent = nullptr);
    const QList<VlmtItem> &Items() const { return m_aItem; }

private:
    QList<VlmtItem> m_aItem;
    std::array<QFrame *, 28> pnlVlmt{};
    std::array<QLineEdit *, 28> txtVlmt{};
    std::array<QLabel *, 28> lblVlmt{};
    QPushButton *cmdDone = nullptr;
    QLabel *lblNote = nullptr;
};
