#pragma once
// "QMX Port n Configuration": one of the module's three serial ports in the project, edited in
// place (every change stored at once), with a copy of the PC side's serial settings.
#include <QDialog>
#include <array>
#include <cstdint>

struct PortCnfg;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPortRmot : public QDialog {
    Q_OBJECT
public:
    // Edits module port nIndx, 0 to 2.
    explicit frmPortRmot(int16_t nIndx = 0, QWidget *pParent = nullptr);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    PortCnfg &Port() const;
    void PortShow();
    // Stores a word of the port when it differs, marking the project changed.
    void WordSet(int w, int16_t nValu);
    void cmdLocl_Click();
    void cmdDone_Click();

    QPushButton *cmdLocl = nullptr;
    QComboBox *cboBaud = nullptr;
    std::array<QRadioButton *, 3> optPrty{};
    std::array<QRadioButton *, 2> optDbts{};
    std::array<QRadioButton *, 2> optSbts{};
    std::array<QRadioButton *, 2> optMode{};
    QLineEdit *txtTmoC = nullptr;
    QLineEdit *txtDly1 = nullptr;
    QLineEdit *txtDly0 = nullptr;
    QCheckBox *ckbMstr = nullptr;
    QLineEdit *txtTmoR = nullptr;
    QLabel *lblTmoR = nullptr;
    QCheckBox *ckbNsvP = nullptr;
    QCheckBox *ckbSwpB = nullptr;
    QCheckBox *ckbSwpW = nullptr;
    QCheckBox *ckbPasT = nullptr;
    QComboBox *cboPwAu = nullptr;
    QLabel *lblPwAu = nullptr;
    QPushButton *cmdDone = nullptr;
    bool m_bShow = false;  // the controls are being set from the record
    int16_t m_nPort = 0;
    // The constructor's parts, in the order it builds the window.
    QLineEdit *NumbMake(const char *sName, const char *sLabl, QGridLayout *g, int r, QLabel **ppLabl = nullptr);
    QGroupBox *FraCommMake();
    QGroupBox *FraDlayMake();
    QGroupBox *FraOptsMake();
    void FormLoad();
    void BindMake();
};
