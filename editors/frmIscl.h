#pragma once
// The process-input scaling editor: zero scale, full scale, default and raw-input format of the
// rows the caller put into IsclItem, written at once into the owner's scaling records (IsclOwnr).
// The meter and the prover configuration windows open it.
#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmIscl : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowMax = 8;
    explicit frmIscl(QWidget *parent = nullptr);

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Load();
    void BoxBind(int i, int f);
    void MdidClck(int i, int nIndx);
    void cmdDone_Click();
    // False when the user goes back to an inconsistent row.
    bool UnloadOk();

    int16_t m_nMetr = 0;   // the meter whose records the rows edit
    int m_nRows = 0;
    std::array<QWidget *, RowMax> pnlIscl{};
    std::array<QLabel *, RowMax> lblIscl{};
    // Per row: [0] txtRngL zero scale, [1] txtRngH full scale, [2] txtDflt default.
    std::array<std::array<QLineEdit *, 3>, RowMax> txtBox{};
    std::array<QComboBox *, RowMax> cboMdid{};
    QLabel *lblNote = nullptr;
    QPushButton *cmdDone = nullptr;
};

// Shows the editor modally over pOwnr on the rows of IsclItem.
void IsclShow(QWidget *pOwnr);
