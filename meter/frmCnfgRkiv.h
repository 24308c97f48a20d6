#pragma once
// The layouts of the daily and hourly archive files of the current meter, edited in working copies
// and stored by OK after a warning when a change would restart a running archive.
#include "meter/RkivWork.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class frmCnfgRkiv : public QDialog {
    Q_OBJECT
public:
    explicit frmCnfgRkiv(QWidget *parent = nullptr);
    const RkivWork &Work(int f) const { return m_work[f]; }
    int16_t LayoSlct(int f) const { return m_nSlct[f]; }

private:
    void DictFill(int nPosn);
    void RkCfGrid(int f, int16_t nSlct);
    void GridRowSlct(QTableWidget *g, int16_t &nKept, int nRow);
    void ButnRule();
    void TabShow(int f);
    void RkTpClck(int f, int nPosn);
    void LayoClck(int f, int nRow);
    void DictClck(int nRow);
    void cmdInsI_Click();
    void cmdRmvI_Click();
    void Move(bool bUp);
    void cmdRkOp_Click(int f);
    void cmdAcmK_Click(int f);
    void cmdAddr_Click(int f);
    void cmdOkOk_Click();
    QString ItemDesc(int16_t d) const;
    QString ItemReg(int16_t d) const;

    int16_t m_nMetr = 1;
    int m_nFile = 0;
    std::array<RkivWork, 2> m_work{};
    std::array<int16_t, 2> m_nGridType{-1, -1};
    std::array<int16_t, 2> m_nSlct{-1, -1};
    int16_t m_nDictSlct = -1;
    int m_nDcSc = -2;
    std::array<bool, 16> m_bBlok{};
    QTabWidget *tabRkFi = nullptr;
    std::array<QWidget *, 2> pnlRkFi{};
    std::array<QComboBox *, 2> cboRkTp{};
    std::array<QLineEdit *, 2> txtXsiz{};
    std::array<QPushButton *, 2> cmdRkOp{};
    std::array<QPushButton *, 2> cmdAcmK{};
    std::array<QPushButton *, 2> cmdAddr{};
    std::array<QTableWidget *, 2> grdRkCf{};
    QTableWidget *grdDict = nullptr;
    QComboBox *cboDcSc = nullptr;
    QPushButton *cmdInsI = nullptr;
    QPushButton *cmdRmvI = nullptr;
    QPushButton *cmdMvUp = nullptr;
    QPushButton *cmdMvDn = nullptr;
    QPushButton *cmdOkOk = nullptr;
    QPushButton *cmdCncl = nullptr;
    // The constructor's parts, in the order it builds the window.
    QGroupBox *PnlRkCfMake();
    QLayout *DictMake();
    void BindMake();
    void FormLoad();
};
