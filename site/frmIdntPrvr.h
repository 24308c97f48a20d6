#pragma once
// "Prover Identification": the five descriptive texts of the prover, edited in place.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmIdntPrvr : public QDialog {
    Q_OBJECT
public:
    explicit frmIdntPrvr(QWidget *pParent = nullptr);

private:
    std::array<QLineEdit *, 5> txtDvid{};
    QPushButton *cmdDone = nullptr;
    QLabel *lblNote = nullptr;
};
