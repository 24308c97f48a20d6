#pragma once
// The geometry of a differential meter: its orifice (or cone or wedge) and its meter tube, each
// with a reference temperature, a diameter and a thermal expansion coefficient. Every value is
// stored as its box is left; closing checks the diameters against each other and the module
// type's limits.
#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class frmDfme : public QDialog {
    Q_OBJECT
public:
    explicit frmDfme(QWidget *pParent = nullptr);
    ~frmDfme() override;
    void done(int r) override;

private:
    struct Fld {
        QLineEdit *pBox = nullptr;
        float *pValu = nullptr;   // the record field of meter m_nMetr
        int nKind = 0;            // 0 temperature, 1 diameter, 2 coefficient
        bool bTube = false;
    };
    QString FldText(const Fld &f) const;
    void FldLost(Fld &f);

    bool m_bUnld = false;
    int16_t m_nMetr = 1;
    std::array<Fld, 6> m_aFld{};
    QPushButton *cmdDone = nullptr;
};
