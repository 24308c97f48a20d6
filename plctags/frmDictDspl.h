#pragma once
// The Modbus dictionary window: every point of the register dictionary that applies to the
// project's module type, worded for the open project or the module as last read, narrowed by
// register block and meter, with bit points on or off, a text search and the long explanation of
// the selected point. It never talks to the module.
#include "forms/FormIntf.h"
#include "model/ApplGlob.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class SpinBtn;

// The register column of entry n shown for meter m: "H-", the register right-justified in five
// characters and a three-character suffix (".L"/".H" byte, "+" 32-bit value, ".b" bit, "*" text).
QString DictRegText(int n, int16_t m);

// Searches are phrases of at most this many characters.
inline constexpr int DictSrchMax = 40;

class frmDictDspl : public QWidget, public FormIntf {
    Q_OBJECT
public:
    explicit frmDictDspl(QWidget *pParent = nullptr);
    ~frmDictDspl() override;

    void Form_SlctMetr() override;

    void DictGridFill();
    void DictRowSlct(int nRow);
    static QString DictDscrText(const QString &sDetl);
    void DictMetrStep(int nStep);

    int SlctRow() const { return m_nSlct; }
    int RowCount() const { return m_nRows; }

private:
    void SrceClick(int nIndx);
    void SctnClick();
    void BitsClick();
    void MetrLost();
    void SrchLost();
    void SrchGo();
    void SrchFind();
    void SelChange();
    void TopRowSet(int nRow);
    void NoteShow(const QString &s);

    std::array<QRadioButton *, 2> optSrce{};
    QComboBox *cboDcSc = nullptr;
    QLineEdit *txtMetr = nullptr;
    SpinBtn *spnMetr = nullptr;
    QCheckBox *ckbBits = nullptr;
    QLabel *lblSrch = nullptr;
    QLineEdit *txtSrch = nullptr;
    QPushButton *cmdSrch = nullptr;
    QTableWidget *grdDict = nullptr;
    QPlainTextEdit *txtDscr = nullptr;
    QPushButton *cmdClos = nullptr;
    QLabel *lblNote = nullptr;

    MenuLockGard m_lock;             // the menus stay locked while the window lives
    std::array<bool, 16> m_aSctn{};  // blocks with at least one applicable entry
    bool m_bLoad = false;            // refills asked for while loading are skipped
    bool m_bGard = false;            // selection guard
    bool m_bOnln = false;
    int m_nSrce = -1;
    int m_nSctn = -1;
    int m_nBits = 0;
    int m_nSlct = -1;                // selected row, -1 none
    int m_nRows = 1;                 // rows in use: the header and the listed points
    QString m_sSrch;
    bool m_bSrchEntr = false;        // the search box is being left by Enter
    // The constructor's parts, in the order it builds the window.
    QHBoxLayout *TopMake();
    QWidget *SrchMake();
    void GridMake();
    void DictLoad();
    void BindMake();
};

// The area's windows: this one and the PLC tag generator.
void DictFormReg();
