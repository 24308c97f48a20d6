#pragma once
// The shared one-of-N chooser: a code picked from a short list of labelled option buttons.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

struct EnumDefn {
    QString Cptn;
    int32_t HelpId = 0;
    int16_t FrstValu = 0;
    int16_t LastValu = 0;
    std::array<QString, 2> PnlCptn;
    std::array<std::array<QString, 28>, 2> ItemLabl;
    std::array<uint32_t, 2> NormColr{}; // &HBBGGRR
    std::array<uint32_t, 2> SlctColr{};
    std::array<int32_t, 2> DsblMask{};
    std::array<int16_t, 2> SlctValu{};
};

// What the chooser reads when it loads and where it records every selection.
inline EnumDefn EnumWork;

// The button-text colour and dark green, as the program's callers use them.
inline constexpr uint32_t EnumNormColr = 0x000000;
inline constexpr uint32_t EnumSlctColr = 0x008000;

class frmEnum : public QDialog {
    Q_OBJECT
public:
    explicit frmEnum(QWidget *parent = nullptr);
    int32_t HelpCntx() const { return EnumWork.HelpId; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Load();
    void ItemSlct(int i);
    void cmdDone_Click();

    std::array<QGroupBox *, 2> pnlItmv{};
    std::array<QRadioButton *, 58> rdbBitv{};
    std::array<QLabel *, 58> lblBitv{};
    QPushButton *cmdDone = nullptr;
};

// Shows the chooser modally on EnumWork; the chosen value is then in EnumWork.SlctValu.
void EnumShow(QWidget *parent = nullptr);
