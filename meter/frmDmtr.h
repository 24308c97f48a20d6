#pragma once
// The densitometer of the meter that is current when it opens: its type and the calibration
// parameters that type uses, written into the meter at once.
#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmDmtr : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowCount = 11;
    explicit frmDmtr(QWidget *parent = nullptr);
    void DmtrRfsh();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void BoxBind(int i);
    void TypeClck(int nType);
    void cmdDone_Click();

    int16_t m_nMetr = 1;
    QComboBox *cboDmtT = nullptr;
    std::array<QWidget *, RowCount> pnlDmtC{};
    std::array<QLineEdit *, RowCount> txtDmtC{};
    std::array<QLabel *, RowCount> lblDmtC{};
    QLabel *lblNote = nullptr;
    QPushButton *cmdDone = nullptr;
};
