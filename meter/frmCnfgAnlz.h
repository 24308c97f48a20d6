#pragma once
// The analysis configuration of the current meter: which components its analyses carry, the
// normalization tolerance, and (from firmware 2.06) the precision of its analysis slots and the
// slot each stream reads. A working copy, stored by OK.
#include "meter/AnlzCnfg.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmCnfgAnlz : public QDialog {
    Q_OBJECT
public:
    explicit frmCnfgAnlz(QWidget *parent = nullptr);
    const CfAzWork &Work() const { return m_work; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CmptShow(int i);
    void CmptRfsh();
    void CmapShow();
    void ZpSaRfsh();
    void CmptClck(int i);
    void cmdSlcA_Click();
    void ZprcClckUi(int16_t s, int16_t p);
    void ZsltClck(int i);
    void TabShow(int n);
    void cmdOkOk_Click();

    int16_t m_nMetr = 1;
    CfAzWork m_work;
    int32_t m_nDslc = 0;      // components whose deselection was confirmed
    bool m_bRfsh = false;
    QTabWidget *tabCfAz = nullptr;
    std::array<QWidget *, 2> pnlCfAz{};
    std::array<QCheckBox *, 24> ckbCmpt{};
    std::array<QLabel *, 24> lblCmpt{};
    QLineEdit *txtCmap = nullptr;
    QLineEdit *txtNmet = nullptr;
    QPushButton *cmdSlcA = nullptr;
    std::array<QLabel *, 5> cptZprc{};        // 1..4
    std::array<QRadioButton *, 15> optZprc{}; // 1..4 low, 11..14 high
    std::array<QFrame *, 15> shpZprc{};
    std::array<QLabel *, 5> lblAzId{};
    std::array<QLabel *, 5> cptZslt{};
    std::array<QComboBox *, 5> cboZslt{};
    std::array<QLabel *, 5> lblZslt{};
    QLabel *lblNote = nullptr;
    QPushButton *cmdOkOk = nullptr;
    QPushButton *cmdCncl = nullptr;
    // The constructor's parts, in the order it builds the window.
    void Tab0Make();
    void Tab1Make();
    void NmetBind();
    void FormLoad();
};
