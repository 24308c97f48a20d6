#pragma once
// The descriptive texts of the current meter that the proving reports print: type, manufacturer,
// model, serial number, size, nominal K-factor and each stream's product description. Every text
// is stored as soon as its box is left.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class frmIdntMetr : public QDialog {
    Q_OBJECT
public:
    explicit frmIdntMetr(QWidget *pParent = nullptr);
    ~frmIdntMetr() override;

private:
    struct Fld {
        QLineEdit *pBox = nullptr;
        int nMax = 10;
        QString *pText = nullptr;  // the record field, of meter m_nMetr
    };
    void FldBind(Fld &f);
    void FldLost(Fld &f);

    bool m_bUnld = false;
    int16_t m_nMetr = 1;  // the meter the dialog was opened for
    std::array<Fld, 10> m_aFld{};
    QPushButton *cmdDone = nullptr;
    QLabel *lblNote = nullptr;
};
